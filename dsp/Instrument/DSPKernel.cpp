/*
 * Holds the shared part of every DSP kernel. Construction links parameters to feedback cells,
 * modulation flags and destination targets. Parameter, MIDI, clear and panic requests go either
 * straight to the audio-thread hooks or through KernelHandOver. startRamp turns a user value into
 * what the parameter holds: it clamps and scales the value, maps it through a value table or into
 * the pitch domain, and sets it at once or over a ramp; getParameter reverses that mapping.
 * process drains handed-over items before anything else in a block, and fillModulationFeedbacks
 * publishes modulated values for the editor through relaxed atomic cells.
 */
#include "Instrument/DSPKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/IndexRounding.h"
#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/SyncRateParameter.h"

namespace ZeloraDSP
{
namespace
{
// The construction contract is checked in every build type.
void require(bool condition, const char* message)
{
    if (condition)
        return;
    // A failed condition prints the message and aborts; control never returns to the caller.
    std::fprintf(stderr, "DSPKernel: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

// clamp that takes a NaN to the upper bound.
float clampValue(float v, float lo, float hi)
{
    // std::max and std::min pass a NaN first argument through unchanged, so NaN is caught here and
    // sent to the upper bound.
    if (std::isnan(v))
        return hi;
    return std::min(std::max(v, lo), hi);
}

// Hz <-> pitch domain of Hz parameters: MIDI note numbers above 8.175799 Hz.
float hzToPitch(float hz)
{
    // Example: 440 Hz gives about 69. Zero or negative Hz map to -1500, which pitchToHz turns back
    // into 0 Hz.
    return hz > 0.0f ? 17.312339782714844f * std::log(hz * 0.12231220304965973f) : -1500.0f;
}

float pitchToHz(float pitch)
{
    if (pitch <= -1500.0f)
        return 0.0f;
    // Above 1499 a fixed large finite value is returned instead of evaluating exp.
    if (pitch > 1499.0f)
        return 3.282408017512985e38f;
    return 8.175799369812012f * std::exp(pitch * 0.0577622652053833f);
}

bool isHzDomain(const Parameter& p)
{
    // Only Hz parameters without kFlagLinearFrequency are held as pitch; linear-frequency ones are
    // scaled like any other value.
    return p.unit == kUnitHz && (p.flags & kFlagLinearFrequency) == 0;
}

// Length of a MIDI message from its status byte; 0 for what cannot be handed
// over as a short message (no status, system exclusive).
size_t messageLength(uint8_t status)
{
    // Examples: 0x93 gives 3, 0xC0 gives 2, 0xF2 gives 3 and 0xF8 gives 1; any byte below 0x80
    // gives 0.
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return 0;
    switch (status & 0xF0)
    {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        return status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
    default:
        return 3;
    }
}
} // namespace

DSPKernel::DSPKernel() = default;

DSPKernel::~DSPKernel()
{
    // The kernel owns the parameter list and every cell and flag made in allocParameters, and
    // frees them here.
    for (float* cell : feedbackCells)
        delete[] cell;
    for (bool* flag : modulationFlags)
        delete flag;
    delete parameters;
}

float DSPKernel::getFineTunedRandomize(std::map<int, float>, int, float value)
{
    return value;
}

std::string DSPKernel::destinationNameToParameter(std::string name)
{
    return name;
}

void DSPKernel::handleMIDIEvent(unsigned char*, long long, long long)
{
}

void DSPKernel::allocParameters(ParameterList* list)
{
    // Runs once; later calls keep the first list, which the kernel then owns.
    if (parametersAlloc)
        return;
    parameters = list;
    const size_t count = list->parameters.size();
    // Both tables are indexed by parameter id over the whole list, display-only entries included.
    // Every id gets a flag, but only entries with a positive feedbackSize get a zero-filled cell.
    feedbackCells.assign(count, nullptr);
    modulationFlags.resize(count);
    for (auto& flag : modulationFlags)
        flag = new bool(false);

    for (size_t id = 0; id < count; ++id)
    {
        ParameterBase* base = list->parameters[id];
        require(base != nullptr, "Parameter not setted.");
        if (base->feedbackSize > 0)
            feedbackCells[id] = new float[static_cast<size_t>(base->feedbackSize)]();

        auto* parameter = dynamic_cast<Parameter*>(base);
        if (parameter == nullptr || parameter->destinationGroup == nullptr)
            continue;
        for (auto& destination : parameter->destinationGroup->destinations)
        {
            // destinationNameToParameter is virtual; when called from the derived constructor, as
            // the contract requires, it reaches the derived override. Each destination links to
            // the first DSP parameter whose name matches; without a match it keeps what it held.
            const std::string target = destinationNameToParameter(destination.name);
            for (Parameter* candidate : list->dspParameters)
                if (candidate->name == target)
                {
                    destination.parameter = candidate;
                    break;
                }
        }
    }
    // The hand-over must know the count before any parameter item is submitted, since its overflow
    // store keeps one slot per id and drops larger indices.
    handOver.setParameterCount(count);
    parametersAlloc = true;
}

void DSPKernel::initParameters()
{
    // Runs once, and only after allocParameters has stored a list.
    if (parametersInit || parameters == nullptr)
        return;
    for (Parameter* p : parameters->dspParameters)
    {
        // Before init, rampLength is still 0, so each default applies without a ramp. Step
        // parameters also reach the derived updateParameter here, which is why this call ends the
        // derived constructor.
        startRamp(static_cast<unsigned long>(p->id), p->defaultValue, static_cast<unsigned long>(rampLength));
        p->init();
    }
    parametersInit = true;
}

void DSPKernel::init(int channels, double rate)
{
    require(parametersAlloc && parametersInit,
            "You should call allocParameters() at the beginning of child constructor and initParameters() at the "
            "end of child constructor.");
    SignalProcessing::init();
    channelCount = channels;
    // The rate is rounded to single precision, and sampleRate keeps the rounded value. nyquist and
    // its inverse are recomputed only when that value changes.
    const float singleRate = static_cast<float>(rate);
    sampleRate = singleRate;
    if (nyquist != singleRate * 0.5f)
    {
        nyquist = singleRate * 0.5f;
        inverseNyquist = 1.0f / nyquist;
    }
    // The ramp length is copied into the parameter list so that both use the same frame count.
    rampLength = ParameterList::rampLengthFor(rate);
    parameters->rampLength = static_cast<unsigned long>(rampLength);
}

void DSPKernel::process(unsigned long, unsigned long, long voice)
{
    // The first process binds its thread as the audio thread; after that, calls from other threads
    // are handed over.
    handOver.bindAudioThread();
    handOver.drain([this](const KernelHandOver::Item& item) { applyHandOver(item); });
    // The clear runs after all drained items, so several requests in one batch clear once.
    if (clearRequested)
    {
        clearRequested = false;
        clear();
    }
    // The parameters are prepared only for voice 0.
    if (voice == 0 && parameters != nullptr)
        parameters->prepareParameters();
}

void DSPKernel::applyHandOver(const KernelHandOver::Item& item)
{
    switch (item.kind)
    {
    case KernelHandOver::Kind::Midi:
    {
        // The bytes are copied into a local array because the hook takes a writable pointer to
        // three bytes.
        unsigned char bytes[3] = {item.bytes[0], item.bytes[1], item.bytes[2]};
        handleMIDIEvent(bytes, item.timeStamp, item.samplePosition);
        break;
    }
    case KernelHandOver::Kind::Parameter:
        startRamp(item.index, item.value, static_cast<unsigned long>(rampLength));
        break;
    case KernelHandOver::Kind::Clear:
        // This only marks the clear, even when requestClear runs on the audio thread; the clear
        // itself runs at the next process.
        clearRequested = true;
        break;
    case KernelHandOver::Kind::Panic:
        midiPanic();
        break;
    }
}

void DSPKernel::setParameter(unsigned long index, float value)
{
    // The index is checked against the full table, display-only slots included; such an index
    // passes here and is ignored in startRamp.
    if (parameters == nullptr || index >= parameters->parameters.size())
        throw std::out_of_range("DSPKernel::setParameter: no parameter " + std::to_string(index));
    // On the audio thread, or before one is bound, the value applies at once. Otherwise it is
    // queued or, when the queue is full, kept as the latest value for its index.
    if (handOver.isAudioThread())
    {
        startRamp(index, value, static_cast<unsigned long>(rampLength));
        return;
    }
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Parameter;
    item.index = static_cast<uint32_t>(index);
    item.value = value;
    handOver.submit(item);
}

void DSPKernel::sendMIDIEvent(const uint8_t* bytes, size_t size, long long timeStamp, long long samplePosition)
{
    if (bytes == nullptr || size == 0)
        return;
    // Example: a note-on with size 2 is dropped because its status needs 3 bytes; bytes past the
    // message length are ignored.
    const size_t length = messageLength(bytes[0]);
    if (length == 0 || size < length)
        return;
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Midi;
    std::copy(bytes, bytes + length, item.bytes);
    item.timeStamp = timeStamp;
    item.samplePosition = samplePosition;
    if (handOver.isAudioThread())
        applyHandOver(item);
    else
        handOver.submit(item);
}

void DSPKernel::sendMidiPanic()
{
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Panic;
    if (handOver.isAudioThread())
        applyHandOver(item);
    else
        handOver.submit(item);
}

void DSPKernel::requestClear()
{
    KernelHandOver::Item item;
    item.kind = KernelHandOver::Kind::Clear;
    if (handOver.isAudioThread())
        applyHandOver(item);
    else
        handOver.submit(item);
}

void DSPKernel::startRamp(unsigned long index, float v, unsigned long rampSamples)
{
    Parameter* p = parameters->getDSPParameter(static_cast<int>(index));
    if (p == nullptr)
        return; // display-only slot: nothing to set
    // f scales user units into DSP units, and the clamps use the scaled bounds.
    const float f = p->factor;

    // Step parameters are set with no ramp and are also reported to the derived kernel through
    // updateParameter.
    if (p->flags & kFlagStep)
    {
        const float lo = p->min * f;
        const float hi = p->max * f;
        p->setValue(clampValue(v * f, lo, hi), 0);
        // Handlers never see a NaN.
        const float userValue = std::isnan(v) ? p->max : v;
        // A sync-rate parameter reports the ratio of the selected rate, not its index: a 1/4 entry
        // gives 0.25. The index is rounded from the DSP value and clamped to the table. Other step
        // parameters report the user value, with NaN replaced by max but otherwise unclamped.
        if (auto* rate = dynamic_cast<SyncRateParameter*>(p); rate != nullptr && !rate->rates.empty())
        {
            const long last = static_cast<long>(rate->rates.size()) - 1;
            const long i = std::clamp(std::lround(p->getDSPValue()), 0L, last);
            const SyncRate& r = rate->rates[static_cast<size_t>(i)];
            updateParameter(index, static_cast<float>(r.numerator) / static_cast<float>(r.denominator));
        }
        else
        {
            updateParameter(index, userValue);
        }
        return;
    }

    // A ramp is never shorter than the kernel's ramp length, whatever the caller asks.
    const unsigned long frames = std::max(rampSamples, static_cast<unsigned long>(rampLength));
    float target;
    if (!p->values.empty())
    {
        // The clamped user index is stored atomically, and getParameter reads it back. The DSP
        // value is the table entry.
        std::atomic_ref<float>(p->indexValue).store(clampValue(v, 0.0f, p->max), std::memory_order_relaxed);
        // The last usable index is the smaller of trunc(max) and the table's last index, and NaN
        // selects max. With a three-entry table and max 5, any v that rounds above 2 picks entry
        // 2.
        const float lastIndex = std::min(std::trunc(p->max), static_cast<float>(p->values.size() - 1));
        const float i = clampValue(roundToIndex(std::isnan(v) ? p->max : v), 0.0f, lastIndex);
        target = p->values[static_cast<size_t>(i)];
    }
    else if (isHzDomain(*p))
    {
        // Hz parameters are held and ramped in the pitch domain, with their bounds converted too;
        // getParameter converts back to Hz.
        target = clampValue(hzToPitch(v), hzToPitch(p->min), hzToPitch(p->max));
    }
    else
    {
        target = clampValue(v * f, p->min * f, p->max * f);
    }
    p->setValue(target, frames);
}

float DSPKernel::getParameter(unsigned long index)
{
    Parameter* p = parameters->getDSPParameter(static_cast<int>(index));
    if (p == nullptr)
        return 0.0f;
    // Value-table parameters return the stored index, not the table entry.
    if (!p->values.empty())
        return std::atomic_ref<float>(p->indexValue).load(std::memory_order_relaxed);
    if (p->flags & kFlagStep)
        return p->getUIValue() / p->factor;
    if (isHzDomain(*p))
        return pitchToHz(p->getDSPValue());
    return p->getDSPValue() / p->factor;
}

void DSPKernel::reset()
{
    for (Parameter* p : parameters->dspParameters)
        p->reset();
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomize()
{
    // The clear is requested before any value is drawn; it reaches the DSP at the next process.
    requestClear();
    const std::vector<unsigned long> fixed = parameters->getUnrandomizable();
    std::vector<std::pair<Parameter*, float>> result;
    std::map<int, float> drawn;
    for (Parameter* p : parameters->dspParameters)
    {
        if (std::find(fixed.begin(), fixed.end(), static_cast<unsigned long>(p->id)) != fixed.end())
            continue;
        float value;
        if (p->unit == kUnitOnOff)
        {
            // Draws of 501 to 999 out of 0..999 give on, so on comes up 499 times in 1000.
            value = std::rand() % 1000 >= 501 ? 1.0f : 0.0f;
        }
        else
        {
            const float r = static_cast<float>(std::rand()) * 4.656612873077393e-10f; // 2^-31
            // A fromNormalised callback maps r into the parameter's range in place; otherwise r is
            // spread linearly between min and max.
            if (p->fromNormalised != nullptr)
            {
                value = r;
                p->fromNormalised(p->min, p->max, &value, 1);
            }
            else
            {
                value = p->min + r * (p->max - p->min);
            }
            if (p->unit == kUnitInteger)
                value = roundToIndex(value);
        }
        // The rule sees a copy of the values drawn earlier in this loop only, so the order of
        // dspParameters decides what it can depend on.
        value = getFineTunedRandomize(drawn, p->id, value);
        drawn[p->id] = value;
        result.emplace_back(p, value);
    }
    return result;
}

void DSPKernel::fillModulationFeedbacks(ParameterBufferList* buffers, const std::vector<ParameterElement>& modulated)
{
    // Nothing is published while the editor is closed.
    if (!editorOpen.load(std::memory_order_relaxed) || parameters == nullptr)
        return;
    const size_t count = feedbackCells.size();

    for (const ParameterElement& element : modulated)
    {
        if (element.index >= count || feedbackCells[element.index] == nullptr)
            continue;
        Parameter* p = parameters->getDSPParameter(static_cast<int>(element.index));
        if (p == nullptr)
            continue;
        writeFlag(modulationFlags[element.index], (p->flags & kFlagModulationShown) != 0);
        // Frame 0 of the modulated buffer is converted to UI units and written to the first float
        // of the cell.
        float value = p->convertValueForUI(buffers->getModulatedValue(element, 0));
        // Unless kFlagUnnormalisedFeedback is set, the value is normalised: with min 0 and max 10,
        // a value of 2.5 becomes 0.25. Equal bounds give 0.
        if ((p->flags & kFlagUnnormalisedFeedback) == 0)
        {
            if (p->toNormalised != nullptr)
                p->toNormalised(p->min, p->max, &value, 1);
            else
                value = p->max != p->min ? (value - p->min) / (p->max - p->min) : 0.0f;
        }
        writeFeedback(feedbackCells[element.index], value);
    }

    // Second pass: the parameter bound to each group's current choice has its flag raised; this
    // pass never lowers a flag.
    for (Parameter* p : parameters->dspParameters)
    {
        if (p->destinationGroup == nullptr)
            continue;
        const float choice = std::trunc(getParameter(static_cast<unsigned long>(p->id)));
        // The negated test also rejects NaN. Example: a choice of 1.7 truncates to entry 1.
        if (!(choice >= 0.0f) || choice >= static_cast<float>(p->destinationGroup->size()))
            continue;
        const Parameter* bound = (*p->destinationGroup)[static_cast<size_t>(choice)].parameter;
        if (bound != nullptr && static_cast<size_t>(bound->id) < count)
            writeFlag(modulationFlags[static_cast<size_t>(bound->id)], true);
    }
}
} // namespace ZeloraDSP
