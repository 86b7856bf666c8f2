/*
 * Drives the arpeggiator note engine from a step clock or from MIDI note triggers, with a step
 * pattern gating which steps play. Discrete modes arrive through updateParameter, keyed by
 * kParameterMap. process handles each block in a fixed order: applySettings copies the block's
 * last parameter values into the Arpeggiator, applyTiming derives the step period, the clock fills
 * the trigger buffer, gate masks steps by pattern, and the Arpeggiator plays what remains. The
 * pattern position carries over between blocks, and the current pattern and step are published
 * through relaxed atomics.
 */
#include "SuperArpStage.h"

#include "ArpParameterIndex.h"

#include "Common/Math/FloatVector.h"
#include "Common/Parameters/IndexRounding.h"

#include <algorithm>
#include <cmath>

using namespace ZeloraDSP;
using namespace ArpParameterIndex;

namespace
{
// Value of a parameter at one sample; `fallback` when the list has no buffer.
float valueAt(ParameterBufferList& buffers, int index, unsigned long sample, float fallback)
{
    const float* buffer = buffers.readBuffer(0, static_cast<unsigned long>(index));
    return buffer != nullptr ? buffer[sample] : fallback;
}

// Nearest integer, halves away from zero; 0 for what no int can hold.
int roundedInt(float value)
{
    const float rounded = roundToIndex(value);
    // The test is negated so NaN and infinities also return 0; the 1e9 bound keeps the int
    // conversion defined.
    if (!(std::fabs(rounded) < 1.0e9f))
        return 0;
    return static_cast<int>(rounded);
}

// Truncated toward zero and kept inside lo..hi (NaN gives lo).
int truncatedInt(float value, int lo, int hi)
{
    const float t = std::trunc(value);
    // The test is negated so NaN falls to lo. With lo 0 and hi 100, Chance 99.9 gives 99 and -3
    // gives 0.
    if (!(t >= static_cast<float>(lo)))
        return lo;
    if (t > static_cast<float>(hi))
        return hi;
    return static_cast<int>(t);
}

// A flag from a rounded value; NaN counts as on.
bool isOn(float value)
{
    return roundToIndex(value) != 0.0f;
}

// Sets one of the note engine's step-order flags; the step list is rebuilt
// only when the flag changes.
void setOrderFlag(Arpeggiator& arp, bool current, float value, void (Arpeggiator::*set)(bool))
{
    // Comparing first avoids a computeArpNotes call on every update that repeats the current
    // value.
    if (isOn(value) == current)
        return;
    (arp.*set)(isOn(value));
    arp.computeArpNotes();
}

// x mod n taken into 0..n-1.
int wrap(int x, int n)
{
    // n must be positive: wrap(-1, 8) is 7 and wrap(9, 8) is 1.
    const int r = x % n;
    return r < 0 ? r + n : r;
}
} // namespace

// The nine parameters that updateParameter acts on, each paired with its type; an index not found
// here makes updateParameter return early.
const std::array<std::pair<uint64_t, SuperArpStage::ParameterType>, 9> SuperArpStage::kParameterMap = {{
    {kTriggerMode, kTriggerModeType},
    {kResetMode, kResetModeType},
    {kReversed, kReversedType},
    {kForwardAndBackward, kForwardAndBackwardType},
    {kUseFixedVelocity, kUseFixedVelocityType},
    {kChordMode, kChordModeType},
    {kPolyphonyNoteLookup, kPolyphonyNoteLookupType},
    {kPatternMode, kPatternModeType},
    {kTriggerSyncRateFilter, kRateFilterType},
}};

// Both tables run from longest to shortest rate; filterRate scans the straight table forward and
// the triplet table backward.
const std::array<float, 11> SuperArpStage::kStraightRates = {
    8.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f / 2.0f, 1.0f / 4.0f, 1.0f / 8.0f, 1.0f / 16.0f, 1.0f / 32.0f, 1.0f / 64.0f};
const std::array<float, 10> SuperArpStage::kTripletRates = {
    8.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f / 3.0f, 1.0f / 6.0f, 1.0f / 12.0f, 1.0f / 24.0f, 1.0f / 48.0f};

SuperArpStage::SuperArpStage(const ArpeggiatorPlayModeList& modes)
    : arpeggiator(std::make_unique<Arpeggiator>(modes)),
      triggerCopy(std::make_unique<float[]>(kBufferSize)),
      midiTriggerBuffer(std::make_unique<float[]>(kBufferSize)),
      midiResetBuffer(std::make_unique<float[]>(kBufferSize)),
      patternCount(static_cast<int>(patternList.size())),
      passedSteps(std::make_unique<uint32_t[]>(kBufferSize))
{
}

void SuperArpStage::init(double rate)
{
    SyncStage::init(rate);
    arpeggiator->ProcessBlock::init(1, rate);
}

void SuperArpStage::updateContext(MusicalContextStruct context, TransportStateStruct transport)
{
    // A host without a usable tempo keeps the last one, so periods stay finite.
    const double lastTempo = tempo;
    SyncStage::updateContext(context, transport);
    if (!(std::isfinite(tempo) && tempo > 0.0))
        tempo = lastTempo;
    arpeggiator->updateContext(context, transport);
}

void SuperArpStage::updateParameter(unsigned long index, float value)
{
    uint64_t type = 0;
    if (!findParameterType(index, type))
        return;
    Arpeggiator& arp = *arpeggiator;
    switch (type)
    {
    case kTriggerModeType:
        triggerMode = roundedInt(value);
        // Only the MIDI note trigger mode puts the arpeggiator into MIDI triggering; process picks
        // the MIDI buffer for the same mode.
        arp.setMidiTriggerMode(triggerMode == kTriggerMidiNote);
        break;
    case kResetModeType:
        resetMode = roundedInt(value);
        break;
    case kReversedType:
        setOrderFlag(arp, arp.getReversed(), value, &Arpeggiator::setReversed);
        break;
    case kForwardAndBackwardType:
        setOrderFlag(arp, arp.getForwardAndBackward(), value, &Arpeggiator::setForwardAndBackward);
        break;
    case kUseFixedVelocityType:
        arp.setUseFixedVelocity(isOn(value));
        break;
    case kChordModeType:
        setOrderFlag(arp, arp.getChordMode(), value, &Arpeggiator::setChordMode);
        break;
    case kPolyphonyNoteLookupType:
        arp.setPolyphonyNoteLookup(roundedInt(value));
        break;
    case kPatternModeType:
        patternMode = roundedInt(value);
        // Mute mode also tells the arpeggiator to mute failed steps, which matches the kMuteValue
        // that gate writes.
        arp.setMuteFailedSteps(patternMode == kPatternMute);
        break;
    case kRateFilterType:
        rateFilter = roundedInt(value);
        break;
    default:
        break;
    }
}

float SuperArpStage::filterRate(float rate, int filter)
{
    // Every straight rate is a whole number of 64ths, and triplet rates such as 1/3 are not.
    const float sixtyFourths = 64.0f * rate;
    if (filter == kNoTriplets && sixtyFourths != std::trunc(sixtyFourths))
    {
        // The descending scan picks the longest straight rate shorter than rate, so 1/3 gives 1/4.
        // A rate below every entry comes back unchanged.
        for (float r : kStraightRates)
            if (r < rate)
                return r;
    }
    else if (filter == kOnlyTriplets && rate != std::trunc(rate) && sixtyFourths == std::trunc(sixtyFourths))
    {
        // The ascending scan picks the shortest triplet entry longer than rate: 1/4 gives 1/3, and
        // 1/2 gives 1. Whole rates pass unchanged.
        for (auto it = kTripletRates.rbegin(); it != kTripletRates.rend(); ++it)
            if (*it > rate)
                return *it;
    }
    return rate;
}

void SuperArpStage::applySettings(ParameterBufferList& buffers, unsigned long last)
{
    Arpeggiator& arp = *arpeggiator;
    // Collected so computeArpNotes runs at most once per block, however many structural settings
    // change.
    bool rebuild = false;

    // Only modes the list holds.
    const int lastMode = std::max(static_cast<int>(arp.getPlayModes().size()) - 1, 0);
    // Values are read at the block's last sample, so a change within a block takes effect at its
    // end.
    const int playMode = std::clamp(roundedInt(valueAt(buffers, kPlayMode, last, 0.0f)), 0, lastMode);
    if (playMode != arp.getPlayMode())
    {
        arp.setPlayMode(playMode);
        rebuild = true;
    }
    const int octaveOffset = roundedInt(valueAt(buffers, kOctaveOffset, last, 0.0f));
    if (octaveOffset != arp.getOctaveOffset())
    {
        arp.setOctaveOffset(octaveOffset);
        rebuild = true;
    }
    const int octaveRange = std::clamp(roundedInt(valueAt(buffers, kOctaveRange, last, 0.0f)), 0, 5);
    if (octaveRange != arp.getOctaveRange())
    {
        arp.setOctaveRange(octaveRange);
        rebuild = true;
    }
    // At least 0.01, and 0.01 for NaN too (std::max would hand NaN on).
    const double gateValue = valueAt(buffers, kGate, last, 0.5f);
    arp.setGate(gateValue >= 0.01 ? gateValue : 0.01);
    arp.setSequenceRepeats(roundedInt(valueAt(buffers, kSequenceRepeats, last, 0.0f)));
    arp.setNoteRepeat(roundedInt(valueAt(buffers, kNoteRepeat, last, 1.0f)));
    arp.setStepJump(roundedInt(valueAt(buffers, kStepJump, last, 1.0f)));
    arp.setSequenceOffset(roundedInt(valueAt(buffers, kSequenceOffset, last, 0.0f)));
    arp.setPolyphonyCount(roundedInt(valueAt(buffers, kPolyphonyCount, last, 1.0f)));
    arp.setPolyphonyGap(roundedInt(valueAt(buffers, kPolyphonyGap, last, 1.0f)));
    arp.setChance(truncatedInt(valueAt(buffers, kChance, last, 100.0f), 0, 100));
    // The velocity buffers are handed over whole, so these two follow the block sample by sample.
    arp.setFixedVelocityBuffer(buffers.readBuffer(0, kFixedVelocity));
    arp.setVelocityRandomnessBuffer(buffers.readBuffer(0, kVelocityRandomness));
    arp.setPolyphonyVelocitySpread(
        static_cast<float>(std::clamp(roundedInt(valueAt(buffers, kPolyphonyVelocitySpread, last, 0.0f)), -100, 100)));
    const int bassMode = roundedInt(valueAt(buffers, kBassMode, last, 0.0f));
    if (bassMode != arp.getBassMode())
    {
        arp.setBassMode(bassMode);
        rebuild = true;
    }
    if (rebuild)
        arp.computeArpNotes();
}

void SuperArpStage::applyTiming(ParameterBufferList& buffers, unsigned long last)
{
    Clock& stageClock = *clock;
    // The sync and free rates are read at sample 0; the other timing values are read at the last
    // sample.
    stepRate = filterRate(valueAt(buffers, kTriggerSyncRate, 0, 0.0625f), rateFilter);
    const float multiplier = valueAt(buffers, kTriggerRateMultiplier, last, 1.0f);
    // Groove 50 gives no swing, 100 gives 1 and 0 gives -1.
    stageClock.swing = (static_cast<double>(valueAt(buffers, kTriggerGroove, last, 50.0f)) - 50.0) * 2.0 / 100.0;

    const double length = static_cast<double>(stepRate) * static_cast<double>(multiplier);
    const double freePeriod = static_cast<double>(multiplier) * valueAt(buffers, kTriggerFreeRate, 0, 250.0f);
    // Milliseconds per step. At 120 BPM with the default rate of 1/16 and a multiplier of 1, this
    // is 500 * 4 * 0.0625 = 125 ms, and stepsPerBeat is 0.25 / 0.0625 = 4.
    const double syncedPeriod = 60.0 / tempo * 1000.0 * 4.0 * length;
    bool synced = false;
    switch (triggerMode)
    {
    case kTriggerBeat:
        // Beat mode locks the clock to the host only while it is playing; Sync mode uses the tempo
        // period but leaves the clock unlocked.
        synced = playing;
        period = syncedPeriod;
        break;
    case kTriggerSync:
        period = syncedPeriod;
        break;
    default:
        // Every other mode, MIDI note included, uses the free period in ms, scaled by the
        // multiplier.
        period = freePeriod;
        break;
    }
    stepsPerBeat = 0.25 / length;

    stageClock.synced = synced;
    stageClock.stepPeriod = static_cast<float>(period);
    stageClock.stepsPerBeat = stepsPerBeat;
    arpeggiator->setSynced(synced);
    arpeggiator->setStepPeriod(static_cast<float>(period));
    arpeggiator->setStepsPerBeat(stepsPerBeat);
}

void SuperArpStage::process(ParameterBufferList& buffers, unsigned long frames, unsigned long offset)
{
    // Clamped to the size of the stage's own buffers; an empty block leaves all state untouched.
    frames = std::min(frames, kBufferSize);
    if (frames == 0)
        return;
    const unsigned long last = frames - 1;

    applySettings(buffers, last);
    applyTiming(buffers, last);

    // Settings and timing are applied first, so the clock runs this block with the new period.
    clock->process(triggerBuffer.get(), frames, offset, resetClockInput);

    resetSignal = nullptr;
    if (resetFlag)
        resetSignal = resetMode == 1 ? midiResetBuffer.get() : resetClockInput;

    // An out-of-range pattern index is clamped into the list, and the offset is clamped into
    // -8..8.
    const int p = truncatedInt(valueAt(buffers, kPattern, last, 0.0f), 0, patternCount - 1);
    const ArpPattern& pattern = patternList[static_cast<size_t>(p)];
    currentPattern.store(&pattern, std::memory_order_relaxed);
    const int o = truncatedInt(valueAt(buffers, kPatternOffset, last, 0.0f), -8, 8);

    float* source = triggerMode == kTriggerMidiNote ? midiTriggerBuffer.get() : triggerBuffer.get();
    // Keeps the ungated triggers, because gate rewrites source in place.
    std::copy(source, source + frames, triggerCopy.get());
    gate(source, frames, resetSignal, pattern, o);
    gatedTrigger = source;

    // Gating runs even while the stage is disabled, so the pattern position keeps advancing.
    if (enabled)
        arpeggiator->process(source, frames, offset, resetSignal);

    // The chance test may have dropped some of the steps that passed the gate.
    gatedPeak = 0.0f;
    for (unsigned long k = 0; k < passedCount; ++k)
        gatedPeak = std::max(gatedPeak, source[passedSteps[k]]);
}

void SuperArpStage::gate(float* source, unsigned long frames, const float* reset, const ArpPattern& pattern,
                         int offsetSteps)
{
    const int length = static_cast<int>(pattern.size());
    passedCount = 0;
    triggerPeak = 0.0f;
    // The reset is handled before the trigger test, so a step on the reset sample plays pattern
    // step 0 plus the offset.
    auto step = [&](unsigned long i) {
        if (reset != nullptr && reset[i] != 0.0f)
            patternPosition = 0;
        const float x = source[i];
        if (!(x > 0.0f))
            return; // nothing, or a note-off: the pattern does not move
        triggerPeak = std::max(triggerPeak, x);
        const int q = wrap(patternPosition, length);
        const int s = wrap(q + offsetSteps, length);
        // In mute mode a passing trigger keeps its value and a failing one is marked with
        // kMuteValue. In the other modes a failing step is zeroed and a passing one is set to
        // kNoteOnValue.
        if (!pattern[static_cast<size_t>(s)])
            source[i] = patternMode == kPatternMute ? Arpeggiator::kMuteValue : 0.0f;
        else if (patternMode != kPatternMute)
            source[i] = Arpeggiator::kNoteOnValue;
        // Stored unwrapped and rewrapped next time. With length 4, position 3 and offset 1, q is 3
        // and s is 0; the position becomes 4 and is read as 0.
        patternPosition = q + 1;
        patternStep.store(s + 1, std::memory_order_relaxed);
        // Only samples still positive are recorded, and these feed the peak taken after the
        // arpeggiator runs.
        if (source[i] > 0.0f)
            passedSteps[passedCount++] = static_cast<uint32_t>(i);
    };
    // Samples without a reset or a step change nothing: sixteen at a time
    // are checked and passed over.
    namespace FV = FloatVector;
    const float4 zero = FV::splat(0.0f);
    constexpr unsigned long kGroup = 16;
    unsigned long i = 0;
    for (; i + kGroup <= frames; i += kGroup)
    {
        int4 hit = (FV::load(source + i) > zero) | (FV::load(source + i + 4) > zero) | (FV::load(source + i + 8) > zero)
                   | (FV::load(source + i + 12) > zero);
        if (reset != nullptr)
            hit |= (FV::load(reset + i) != zero) | (FV::load(reset + i + 4) != zero) | (FV::load(reset + i + 8) != zero)
                   | (FV::load(reset + i + 12) != zero);
        // A group is skipped only when no lane holds a positive trigger or a reset. Otherwise all
        // sixteen samples run through step, which passes over quiet samples itself.
        if (!FV::anyLane(hit))
            continue;
        for (unsigned long k = i; k < i + kGroup; ++k)
            step(k);
    }
    for (; i < frames; ++i)
        step(i);
}
