/*
 * Builds and owns a kernel's parameter table. The add methods construct a record, and store puts
 * it in its id slot, deleting any earlier record there; value-carrying records are also appended
 * to dspParameters. Each block, prepareParameters and then checkOutBuffers walk dspParameters in
 * the order added: the first starts ramps using rampLength on the calling thread, the second
 * publishes each rendered buffer into a ParameterBufferList.
 */
#include "Common/Parameters/ParameterList.h"

#include "Common/Parameters/SyncRateParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

namespace ZeloraDSP
{
// A negative count gives an empty table, so every later add throws std::out_of_range; each slot
// starts null.
ParameterList::ParameterList(int count) : parameters(static_cast<std::size_t>(std::max(count, 0)), nullptr)
{
    dspParameters.reserve(parameters.size());
}

ParameterList::~ParameterList()
{
    for (ParameterBase* record : parameters)
        delete record;
}

unsigned long ParameterList::rampLengthFor(double sampleRate)
{
    // Both factors are rounded to float first, and 0.02f lies just below 0.02, so a whole-number
    // product floors one lower.
    const double length = static_cast<double>(static_cast<float>(sampleRate)) * static_cast<double>(0.02f);
    // A zero, negative, NaN or infinite rate gives no ramp length at all.
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    return static_cast<unsigned long>(std::floor(length));
}

void ParameterList::add(unsigned long index, std::string name, float min, float max, float defaultValue,
                        ParameterUnit unit, std::vector<ParameterFlags> flags, float factor)
{
    addDSPParameter(new Parameter(static_cast<int>(index), std::move(name), min, max, defaultValue, unit,
                                  std::move(flags), factor));
}

void ParameterList::addTemplate(unsigned long index, std::string name, const ParameterTemplate& t, float defaultValue,
                                unsigned long feedbackSize)
{
    addDSPParameter(new Parameter(static_cast<int>(index), std::move(name), t, defaultValue, feedbackSize));
}

void ParameterList::addTemplate(unsigned long index, std::string name, const SyncRateParameterTemplate& t,
                                SyncRate defaultRate, unsigned long feedbackSize)
{
    addDSPParameter(new SyncRateParameter(static_cast<int>(index), std::move(name), t, defaultRate, feedbackSize));
}

void ParameterList::addUI(unsigned long index, std::string name, int feedbackSize)
{
    store(index, new ParameterUI(static_cast<int>(index), std::move(name), feedbackSize));
}

void ParameterList::addDSPParameter(Parameter* p)
{
    std::unique_ptr<Parameter> owned(p);
    if (p->name.find(':') != std::string::npos)
        std::abort();
    // From here store owns the record: if the id is beyond the table, store's own unique_ptr
    // deletes it before the exception leaves.
    store(static_cast<unsigned long>(p->id), owned.release());
    // Appended only after store succeeds, so a record that was never stored never reaches the DSP
    // list.
    dspParameters.push_back(p);
}

void ParameterList::store(unsigned long index, ParameterBase* record)
{
    std::unique_ptr<ParameterBase> owned(record);
    // at() throws before the slot or the DSP list is touched.
    ParameterBase*& slot = parameters.at(index);
    if (slot != nullptr)
    {
        // A table that fills a slot twice keeps the later record; the earlier
        // one must not stay behind in the DSP list.
        std::erase(dspParameters, static_cast<Parameter*>(dynamic_cast<Parameter*>(slot)));
        delete slot;
    }
    slot = owned.release();
}

ParameterBase* ParameterList::getParameter(const std::string& name)
{
    // A linear scan in id order that skips empty slots.
    for (ParameterBase* record : parameters)
    {
        if (record != nullptr && record->name == name)
            return record;
    }
    return nullptr;
}

void ParameterList::prepareParameters()
{
    const std::thread::id thread = std::this_thread::get_id();
    for (Parameter* p : dspParameters)
        p->prepare(rampLength, thread);
}

void ParameterList::checkOutBuffers(unsigned long frames, ParameterBufferList* list)
{
    for (Parameter* p : dspParameters)
    {
        bool changed = false;
        float* buffer = p->checkoutValue(frames, &changed);
        // A parameter that hands back no buffer, or a null list, publishes nothing this block.
        if (buffer != nullptr && list != nullptr)
            list->writeAt(static_cast<unsigned long>(p->id), buffer, changed, frames, p->checkedOutConstant(frames));
    }
}
} // namespace ZeloraDSP
