#include "Instrument/Arpeggiator/Arpeggiator.h"

#include "Common/Math/FloatVector.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ZeloraDSP
{
namespace
{
// Jumps, offsets and gaps beyond this only make the index arithmetic overflow;
// the product's range is -8..8.
constexpr int kMaxIndexMove = 1 << 16;
// Longest step in samples: about eight years at 192 kHz, and far from the
// limits of the integer counters.
constexpr double kMaxSamplesPerStep = 5.0e13;

int limitMove(int value)
{
    return std::clamp(value, -kMaxIndexMove, kMaxIndexMove);
}

int shiftPitch(int pitch, int64_t octaves)
{
    return pitch
           + static_cast<int>(12 * std::clamp(octaves, -Arpeggiator::kMaxOctaveShift, Arpeggiator::kMaxOctaveShift));
}

// A value read per sample from a buffer when one is given, else the constant.
float valueAt(const float* buffer, double constant, unsigned long time)
{
    if (buffer == nullptr)
        return static_cast<float>(constant);
    return buffer[std::min(time, ProcessBlock::kMaxFrames - 1)];
}

// A float made safe for the integer conversions of the velocity arithmetic.
float saneVelocityTerm(float value)
{
    return std::isfinite(value) ? std::clamp(value, -1000.0f, 1000.0f) : 0.0f;
}

ArpeggiatorPlayModeList builtInModes(bool basicModes)
{
    using P = ArpeggiatorPlayModes;
    if (basicModes)
        return {P::Normal, P::Up, P::Down, P::UpAndDown, P::Random};
    return {P::Normal, P::Up,      P::Down,        P::UpAndDown, P::DownAndUp,  P::Walk,
            P::Climb,  P::Trance3, P::Converge,    P::Diverge,   P::ConDiverge, P::Pinky,
            P::Thumb,  P::Random,  P::RandomOther, P::RandomOnce};
}
} // namespace

Arpeggiator::Random::Random()
{
    std::random_device device;
    state = (static_cast<uint64_t>(device()) << 32) ^ device();
}

Arpeggiator::Random::result_type Arpeggiator::Random::operator()()
{
    // splitmix64
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<result_type>(z >> 33);
}

Arpeggiator::Arpeggiator(ArpeggiatorPlayModeList modes) : playModes(std::move(modes))
{
    reserveStorage();
}

Arpeggiator::Arpeggiator(bool basicModes) : Arpeggiator(builtInModes(basicModes))
{
}

void Arpeggiator::reserveStorage()
{
    const std::size_t maxGroups = kMaxGroups;
    std::size_t maxOrder = ArpeggiatorPlayModes::Normal.maxStepOrderLength(maxGroups);
    for (const ArpeggiatorPlayMode& mode : playModes)
        maxOrder = std::max(maxOrder, mode.maxStepOrderLength(maxGroups));

    heldNotes.reserve(kMaxHeldNotes);
    groupNotes.reserve(maxGroups);
    groupSpans.reserve(maxGroups);
    order.reserve(maxOrder);
    bassGroup.reserve(1);
    // A step holds at most every group once (polyphony) or one chord, plus the bass.
    stepNotes.reserve(maxGroups + 1);
    // Sounding notes never share pitch and channel, so this is ample.
    soundingNotes.reserve(2 * (maxGroups + 1));
    // Note-ons and note-offs of one block: room for dozens of steps of
    // chords; only extreme rates with huge chords grow past it.
    outputNotes.notes.reserve(kReservedOutputNotes);

    // The output notes shape generated notes like the held ones; forwarding
    // to the input's function avoids copying a std::function on every change.
    outputNotes.valueFunction = [this](int count) {
        return inputNotes != nullptr && inputNotes->valueFunction ? inputNotes->valueFunction(count) : 0.0f;
    };
}

const ArpeggiatorPlayMode& Arpeggiator::currentPlayMode() const
{
    // An index beyond the list plays the nearest mode rather than throwing on
    // the audio thread.
    if (playModes.empty())
        return ArpeggiatorPlayModes::Normal;
    const int last = static_cast<int>(playModes.size()) - 1;
    return playModes[static_cast<std::size_t>(std::clamp(playMode, 0, last))];
}

void Arpeggiator::setNotesState(NotesState* notes)
{
    inputNotes = notes;
    if (notes != nullptr)
    {
        outputNotes.keyTrackingCurve = notes->keyTrackingCurve;
        outputNotes.valueCurve = notes->valueCurve;
    }
    computeArpNotes();
}

void Arpeggiator::computeArpNotes()
{
    order.clear();
    groupSpans.clear();
    groupNotes.clear();
    if (inputNotes == nullptr || inputNotes->notes.empty())
    {
        bassGroup.clear();
        return;
    }

    const ArpeggiatorPlayMode& mode = currentPlayMode();
    const std::vector<Note>& input = inputNotes->notes;
    heldNotes.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min(input.size(), kMaxHeldNotes)));

    auto byPitch = [](const Note& a, const Note& b) {
        return a.pitch != b.pitch ? a.pitch < b.pitch : a.arrival < b.arrival;
    };

    bassGroup.clear();
    if (bassMode != 0)
    {
        Note bass = *std::min_element(heldNotes.begin(), heldNotes.end(), byPitch);
        bass.pitch = shiftPitch(shiftPitch(bass.pitch, -static_cast<int64_t>(bassMode)), octaveOffset);
        bassGroup.push_back(bass);
    }

    if (mode.mode != ArpeggiatorPlayMode::kAsPlayed)
        std::sort(heldNotes.begin(), heldNotes.end(), byPitch);
    if (mode.mode == ArpeggiatorPlayMode::kRandomOther || mode.mode == ArpeggiatorPlayMode::kRandomOnce)
        std::shuffle(heldNotes.begin(), heldNotes.end(), random);

    // The base list, then one copy of it per added octave.
    const int64_t range = std::clamp<int64_t>(octaveRange, 0, kMaxOctaveRange);
    const auto held = static_cast<uint32_t>(heldNotes.size());
    for (int64_t k = 0; k <= range; ++k)
    {
        if (chordMode)
            groupSpans.push_back({static_cast<uint32_t>(groupNotes.size()), held});
        for (const Note& note : heldNotes)
        {
            if (!chordMode)
                groupSpans.push_back({static_cast<uint32_t>(groupNotes.size()), 1});
            Note copy = note;
            if (k > 0)
            {
                copy.pitch = shiftPitch(copy.pitch, k);
                copy.offset = 0;
                copy.arrival = 0;
                copy.released = false;
            }
            copy.pitch = shiftPitch(copy.pitch, octaveOffset);
            groupNotes.push_back(copy);
        }
    }

    mode.buildStepOrder(static_cast<int>(groupSpans.size()), reversed, forwardAndBackward, order);
}

Arpeggiator::ArpNoteGroup Arpeggiator::getGroup(std::size_t index) const
{
    const GroupSpan span = groupSpans[static_cast<std::size_t>(order[index])];
    return {groupNotes.data() + span.first, span.count};
}

int Arpeggiator::clampIndex(int index, int count, bool mirror) const
{
    if (count <= 0)
        return 0;
    if (mirror && polyphonyNoteLookup == 1)
    {
        // Forwards, then backwards with both ends repeated.
        const int64_t a = std::abs(static_cast<int64_t>(index));
        const int64_t q = a / count;
        const int r = static_cast<int>(a % count);
        return (q % 2 == 1) ? count - 1 - r : r;
    }
    const int r = index % count;
    return r < 0 ? r + count : r;
}

bool Arpeggiator::testChance()
{
    const auto r = static_cast<double>(random() % 1001);
    return r <= std::round(chance * 10.0);
}

void Arpeggiator::updateContext(MusicalContextStruct context, TransportStateStruct)
{
    // A host reporting no usable tempo keeps the last one.
    if (std::isfinite(context.tempo) && context.tempo > 0.0)
        tempo = context.tempo;
}

void Arpeggiator::restart()
{
    stepIndex = 0;
    repeatCount = 0;
    sequenceFinished = false;
    noteRepeatCount = 99;
}

void Arpeggiator::process(float* trigger, unsigned long frames, unsigned long, float* reset)
{
    frames = std::min(frames, kMaxFrames);

    // The gate does not run in MIDI-trigger mode and the gate's notes wait for
    // no trigger release: notes started under the other mode would hang.
    if (midiTriggerMode != lastMidiTriggerMode)
    {
        allNotesOff(0);
        lastMidiTriggerMode = midiTriggerMode;
    }

    double steps = synced ? std::floor(60.0 / tempo * sampleRate / stepsPerBeat)
                          : std::trunc(static_cast<double>(stepPeriod / 1000.0f) * sampleRate);
    if (!(steps >= 1.0))
        steps = 1.0;
    samplesPerStep = static_cast<uint64_t>(std::min(steps, kMaxSamplesPerStep));
    // A gate that is not a number ends notes at once rather than never.
    const double gateSamples = static_cast<double>(samplesPerStep) * (std::isnan(gate) ? 0.0 : gate);

    // Samples with no trigger, no reset and no note reaching its gate change
    // nothing but the notes' elapsed counts: such runs are passed in one step.
    unsigned long nextEvent = findEvent(trigger, reset, 0, frames); // first acting sample from i on
    unsigned long i = 0;
    while (i < frames)
    {
        if (i > nextEvent)
            nextEvent = findEvent(trigger, reset, i, frames);
        if (nextEvent > i)
        {
            const unsigned long skip = midiTriggerMode ? nextEvent - i : quietSamples(nextEvent - i, gateSamples);
            if (skip > 0)
            {
                if (!midiTriggerMode)
                    for (ArpNote& note : soundingNotes)
                        if (note.active)
                            note.elapsed += skip;
                i += skip;
                continue;
            }
        }

        if (reset != nullptr && reset[i] > 0.0f)
            pendingReset = true;

        if (trigger != nullptr && trigger[i] > 0.0f)
        {
            if (testChance())
            {
                trigNextNoteOn(i, trigger[i] == kMuteValue);
            }
            else
            {
                if (muteFailedSteps)
                    trigNextNoteOn(i, true);
                trigger[i] = 0.0f;
            }
        }

        if (midiTriggerMode)
        {
            if (trigger != nullptr && trigger[i] == kNoteOffValue)
                for (ArpNote& note : soundingNotes)
                    if (note.active)
                        trigNoteOff(&note, i);
        }
        else
        {
            for (ArpNote& note : soundingNotes)
                if (note.active && static_cast<double>(++note.elapsed) >= gateSamples)
                    trigNoteOff(&note, i);
        }
        ++i;
    }

    std::erase_if(soundingNotes, [](const ArpNote& note) { return !note.active; });
}

unsigned long Arpeggiator::findEvent(const float* trigger, const float* reset, unsigned long from,
                                     unsigned long frames) const
{
    // Sixteen samples at a time first: most blocks hold one event or none.
    namespace FV = FloatVector;
    const float4 zero = FV::splat(0.0f);
    const float4 off = FV::splat(kNoteOffValue);
    constexpr unsigned long kGroup = 16;
    unsigned long k = from;
    for (; k + kGroup <= frames; k += kGroup)
    {
        int4 hit = int4{0, 0, 0, 0};
        for (unsigned long j = 0; j < kGroup; j += 4)
        {
            if (reset != nullptr)
                hit |= FV::load(reset + k + j) > zero;
            if (trigger != nullptr)
            {
                const float4 t = FV::load(trigger + k + j);
                hit |= t > zero;
                if (midiTriggerMode)
                    hit |= t == off;
            }
        }
        if (FV::anyLane(hit))
            break;
    }
    for (; k < frames; ++k)
    {
        if (reset != nullptr && reset[k] > 0.0f)
            return k;
        if (trigger != nullptr && (trigger[k] > 0.0f || (midiTriggerMode && trigger[k] == kNoteOffValue)))
            return k;
    }
    return frames;
}

unsigned long Arpeggiator::quietSamples(unsigned long limit, double gateSamples) const
{
    // The most samples, up to `limit`, over which no active note's count
    // reaches the gate. Counts are whole numbers far below 2^53, so they
    // convert to double exactly and the test is monotonic in the count.
    constexpr uint64_t kExact = uint64_t(1) << 52;
    unsigned long quiet = limit;
    for (const ArpNote& note : soundingNotes)
    {
        if (!note.active)
            continue;
        if (note.elapsed >= kExact)
            return 0;
        if (static_cast<double>(note.elapsed + quiet) < gateSamples)
            continue;
        // Largest count still below the gate, then checked.
        const double below = std::ceil(gateSamples) - 1.0;
        uint64_t room = below > static_cast<double>(note.elapsed) ? static_cast<uint64_t>(below) - note.elapsed : 0;
        if (room > quiet)
            room = quiet;
        if (room > 0 && !(static_cast<double>(note.elapsed + room) < gateSamples))
            room = 0;
        quiet = static_cast<unsigned long>(room);
        if (quiet == 0)
            return 0;
    }
    return quiet;
}

void Arpeggiator::trigNextNoteOn(unsigned long time, bool muted)
{
    if (inputNotes == nullptr || inputNotes->notes.empty() || order.empty())
        return;

    const ArpeggiatorPlayMode& mode = currentPlayMode();
    const int n = static_cast<int>(order.size());

    bool advance = true;
    if (pendingReset)
    {
        noteRepeatCount = noteRepeat;
        repeatCount = 0;
        sequenceFinished = false;
        stepIndex = 0;
        pendingReset = false;
    }
    else if (noteRepeatCount < noteRepeat && !stepNotes.empty())
    {
        // Play the previous step again. A fresh engine has no previous step
        // and advances instead, so its first trigger sounds.
        advance = false;
    }

    if (advance)
    {
        noteRepeatCount = 0;
        const int idx = clampIndex(stepIndex, n, false);
        if (sequenceRepeats > 0 && idx != stepIndex && ++repeatCount >= sequenceRepeats)
        {
            repeatCount = 0;
            sequenceFinished = true;
        }
        stepIndex = idx;

        stepNotes.clear();
        int voices = 1;
        if (n >= 2 && polyphonyCount >= 2 && !chordMode)
            voices = std::min({n, polyphonyCount, static_cast<int>(kMaxGroups)});
        const int gap = limitMove(polyphonyGap);
        const int offset = limitMove(sequenceOffset);
        for (int v = 0; v < voices; ++v)
        {
            int group = 0;
            if (mode.mode == ArpeggiatorPlayMode::kRandom)
                group = n < 2 ? 0 : static_cast<int>(random() % static_cast<uint32_t>(n));
            else
                group = clampIndex(offset + idx + v * gap, n, v > 0);
            for (const Note& note : getGroup(static_cast<std::size_t>(group)))
                stepNotes.push_back({note, note.pitch, 0, true});
        }
        for (const Note& note : bassGroup)
            stepNotes.push_back({note, note.pitch, 0, true});

        const int jump = limitMove(stepJump);
        if (mode.mode == ArpeggiatorPlayMode::kRandomOther && (stepIndex + jump < 0 || stepIndex + jump > n - 1))
            computeArpNotes();
        stepIndex += jump;
    }

    startStepNotes(time, muted);
    ++noteRepeatCount;
}

void Arpeggiator::startStepNotes(unsigned long time, bool muted)
{
    // A pitch that sounds again is ended first, never doubled.
    std::erase_if(soundingNotes, [&](const ArpNote& sounding) {
        const bool repeated = std::any_of(stepNotes.begin(), stepNotes.end(), [&](const ArpNote& step) {
            return step.outputPitch == sounding.outputPitch;
        });
        if (repeated && sounding.active)
            emitNoteOff(sounding, time);
        return repeated;
    });

    const bool silent = muted || sequenceFinished;
    const std::size_t m = stepNotes.size();
    for (std::size_t j = 0; j < m; ++j)
    {
        const ArpNote& stepNote = stepNotes[j];
        // Drawn for every note, played or not, so silent steps use the
        // random source like sounding ones.
        const int velocity = stepVelocity(stepNote, j, m, time);
        // Silent steps and repeats of a pitch within the step start nothing,
        // so they also leave nothing to end.
        if (silent || isDuplicateInStep(j))
            continue;
        outputNotes.addNote(stepNote.outputPitch, static_cast<uint32_t>(velocity), stepNote.note.channel,
                            static_cast<long>(time));
        soundingNotes.push_back(stepNote);
    }
}

int Arpeggiator::stepVelocity(const ArpNote& stepNote, std::size_t j, std::size_t m, unsigned long time)
{
    int base = 0;
    if (useFixedVelocity)
    {
        // 0..100 % maps to 1..127.
        const float fixed = saneVelocityTerm(valueAt(fixedVelocityBuffer, fixedVelocity, time));
        base = static_cast<int>(std::trunc(fixed * 1.26f + 1.0f));
    }
    else
    {
        base = static_cast<int>(std::min<uint32_t>(stepNote.note.velocity, 1000));
    }

    int spread = 0;
    if (m >= 2)
    {
        // From +63 for the first note to -63 for the last at 100 %.
        const auto last = static_cast<float>(m - 1);
        const float position = (static_cast<float>(m - 1 - j) - last / 2.0f) / last;
        spread = static_cast<int>(std::round(saneVelocityTerm(position * polyphonyVelocitySpread * 0.01f * 126.0f)));
    }

    const float amount =
        std::round(saneVelocityTerm(valueAt(velocityRandomnessBuffer, velocityRandomness, time) * 1.27f));
    const double unit = static_cast<double>(random()) * (1.0 / 2147483648.0);
    const int jitter = static_cast<int>(std::round((unit * 2.0 - 1.0) * amount));

    return std::clamp(base + spread + jitter, 1, 127);
}

bool Arpeggiator::isDuplicateInStep(std::size_t j) const
{
    const ArpNote& note = stepNotes[j];
    for (std::size_t k = 0; k < j; ++k)
        if (stepNotes[k].outputPitch == note.outputPitch && stepNotes[k].note.channel == note.note.channel)
            return true;
    return false;
}

void Arpeggiator::emitNoteOff(const ArpNote& note, unsigned long time)
{
    outputNotes.addNoteOff(note.outputPitch, note.note.channel, static_cast<long>(time), note.note.keyTracking,
                           note.note.noteValue);
}

void Arpeggiator::trigNoteOff(ArpNote* note, unsigned long time)
{
    if (note == nullptr)
        return;
    emitNoteOff(*note, time);
    note->active = false;
}

void Arpeggiator::allNotesOff(unsigned long time)
{
    for (const ArpNote& note : soundingNotes)
        emitNoteOff(note, time);
    soundingNotes.clear();
}
} // namespace ZeloraDSP
