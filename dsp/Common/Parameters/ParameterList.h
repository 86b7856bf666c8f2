#pragma once
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBase.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/Parameters/SyncRate.h"

#include <string>
#include <vector>

namespace ZeloraDSP
{
// A kernel's parameters by id, and the value-carrying ones in the order they
// were added. Owns every record.
class ParameterList
{
public:
    explicit ParameterList(int count);
    virtual ~ParameterList();
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;

    // Ramp length in samples at a sample rate: floor(rate x 0.02) with the
    // rate and 0.02 taken in single precision (881 at 44100 Hz, not 882).
    static unsigned long rampLengthFor(double sampleRate);

    void add(unsigned long index, std::string name, float min, float max, float defaultValue, ParameterUnit unit,
             std::vector<ParameterFlags> flags, float factor);
    void addTemplate(unsigned long index, std::string name, const ParameterTemplate& t, float defaultValue,
                     unsigned long feedbackSize);
    void addTemplate(unsigned long index, std::string name, const SyncRateParameterTemplate& t, SyncRate defaultRate,
                     unsigned long feedbackSize);
    void addUI(unsigned long index, std::string name, int feedbackSize);
    // Takes ownership. A name containing ':' is a broken table: the program
    // stops. An id beyond the table throws std::out_of_range.
    void addDSPParameter(Parameter* p);

    // First slot, in id order, whose name matches exactly; null when none.
    ParameterBase* getParameter(const std::string& name);
    // Null for an empty or display-only slot; std::out_of_range beyond the table.
    Parameter* getDSPParameter(int index)
    {
        ParameterBase* slot = parameters.at(static_cast<std::size_t>(index));
        return slot != nullptr ? slot->asParameter() : nullptr;
    }

    // Start of a block, on the audio thread: starts the ramps asked for since.
    void prepareParameters();
    // Renders every ramp for the block and publishes the buffers of the
    // ramped parameters in `list`.
    void checkOutBuffers(unsigned long frames, ParameterBufferList* list);

    virtual std::vector<unsigned long> getFavourites() = 0;
    virtual std::vector<unsigned long> getUnrandomizable() { return {}; }
    virtual bool displayModulations() { return true; }

    unsigned long rampLength = 0;
    std::vector<ParameterBase*> parameters; // by id, owned
    std::vector<Parameter*> dspParameters;  // in the order added, not owned

private:
    void store(unsigned long index, ParameterBase* record);
};
} // namespace ZeloraDSP
