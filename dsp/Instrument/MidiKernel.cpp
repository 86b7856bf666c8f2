/*
 * Turns incoming channel messages into the held-note state and the per-channel expression arrays,
 * then notifies subclasses through the virtual update hooks. handleMIDIEvent validates each
 * message and dispatches it by status, with note-ons and controllers split into helpers. process
 * clears the output block and, when notes have changed since the last block, runs the note and
 * channel hooks once and resets the flag. Every entry point returns early when acceptsMidi is
 * false.
 */
#include "Instrument/MidiKernel.h"

#include <algorithm>

#include "Common/Math/SignalProcessing.h"
#include "Instrument/TensionCurve.h"

namespace ZeloraDSP
{
namespace
{
float unipolar(uint8_t d)
{
    // Maps 0..127 to 0..1, with 127 giving exactly 1.
    return static_cast<float>(d) / 127.0f;
}

// 64 is the centre; 127 reaches +1 and 0 reaches -1.
float bipolar(uint8_t d)
{
    const float centred = static_cast<float>(d) - 64.0f;
    // The two divisors make both ends exact: 96 gives 32/63 ≈ 0.51, while 32 gives -32/64 = -0.5.
    return d >= 64 ? centred / 63.0f : centred / 64.0f;
}

constexpr float kChannelBendRange = 48.0f; // semitones either way
} // namespace

MidiKernel::MidiKernel()
{
    // The note state reads the curves through these pointers, so later changes to the kernel's
    // curve fields reach new notes without rewiring.
    notes.keyTrackingCurve = &keyTrackingCurve;
    notes.valueCurve = &valueCurve;
    outputEvents.reserve(kReservedEvents);
}

void MidiKernel::setup()
{
    if (!acceptsMidi())
        return;
    notes.removeAll();
    notesChanged = true;
}

void MidiKernel::midiPanic()
{
    if (!acceptsMidi())
        return;
    notes.removeAll();
    notesChanged = true;
    clear();
}

void MidiKernel::process(unsigned long frames, unsigned long offset, long voice)
{
    DSPKernel::process(frames, offset, voice);
    // Each non-null output channel is zeroed from offset for frames samples before any hook runs.
    if (outputChannels != nullptr)
        for (int c = 0; c < channelCount; ++c)
            if (outputChannels[c] != nullptr)
                SignalProcessing::clear(outputChannels[c] + offset, frames);
    // The hooks run only for voice 0 or below and only after a change, in this order, and the flag
    // is reset afterwards.
    if (voice <= 0 && acceptsMidi() && notesChanged)
    {
        checkNotesStateUpdate();
        updateChannelPitchBendState();
        updateChannelPressureState();
        updateMPETimbreState();
        notesChanged = false;
    }
}

void MidiKernel::handleMIDIEvent(unsigned char* bytes, long long timeStamp, long long)
{
    if (!acceptsMidi())
        return;
    const uint8_t status = bytes[0];
    // Data bytes and system messages (status 0xF0 and up) are ignored.
    if (status < 0x80 || status > 0xEF)
        return;
    const int c = status & 0x0F;
    const uint8_t d1 = bytes[1];
    // Channel pressure carries one data byte; every other handled message two.
    const uint8_t d2 = (status & 0xF0) == 0xD0 ? 0 : bytes[2];
    // A data byte with its top bit set makes the message malformed.
    const bool valid = d1 < 128 && d2 < 128;

    switch (status & 0xF0)
    {
    case 0x80:
        if (!valid)
            return;
        // force is false, so while the sustain pedal is down the pitch is only marked released.
        // Notes are matched by pitch alone, not by channel.
        notes.removeNote(d1, false);
        didRemoveNote(timeStamp);
        notesChanged = true;
        noteOffVelocity[c] = unipolar(d2);
        updateNoteOffVelocity();
        break;
    case 0x90:
        handleNoteOn(c, d1, d2, valid, timeStamp);
        break;
    case 0xB0:
        if (valid)
            handleController(c, d1, d2);
        break;
    case 0xD0:
        if (!valid)
            return;
        // The value is squared: data 64 gives about 0.504² ≈ 0.254.
        pressure[c] = unipolar(d1) * unipolar(d1);
        updateChannelPressureState();
        break;
    case 0xE0:
        if (!valid)
            return;
        if (c == 0)
        {
            // Channel 1 uses only the coarse byte, read as a bipolar value.
            pitchBend = bipolar(d2);
            updatePitchBendState();
        }
        else
        {
            // The 14-bit value maps to 0..1 and then to ±48 semitones: the centre 8192 gives 0.5
            // and 0 semitones, 0 gives -48, and 16383 gives about +47.99.
            const float position = static_cast<float>(d2 * 128 + d1) / 16384.0f;
            channelPitchBend[c] = (position - 0.5f) * 2.0f * kChannelBendRange;
            updateChannelPitchBendState();
        }
        break;
    default: // polyphonic aftertouch and program change
        break;
    }
}

void MidiKernel::handleNoteOn(int c, uint8_t pitch, uint8_t velocity, bool valid, long long timeStamp)
{
    // A new note starts its channel's expression afresh, even when the
    // message itself turns out malformed.
    extraModulation[c] = 0.0f;
    updateChannelExtraModulationState();
    noteOffVelocity[c] = 0.0f;
    updateNoteOffVelocity();
    timbreReference[c] = rawTimbre[c];
    if (relativeTimbre)
        timbre[c] = 0.0f;
    updateMPETimbreState();
    if (!valid)
        return;

    // Velocity 0 takes the note-off path, so the note is released as by 0x80, but the off velocity
    // stays at the 0 set above.
    if (velocity == 0)
    {
        notes.removeNote(pitch, false);
        didRemoveNote(timeStamp);
        notesChanged = true;
        return;
    }
    float v = velocity;
    // The shaped velocity is floored at 1, so a curve can never turn a note-on into the velocity-0
    // note-off marker.
    if (velocityCurve != 0.0f)
        v = std::max(127.0f * tensionCurve(v / 127.0f, velocityCurve), 1.0f);
    notes.addNote(pitch, static_cast<uint32_t>(v), static_cast<uint32_t>(c), 0);
    didAddNote(timeStamp);
    notesChanged = true;
}

void MidiKernel::handleController(int c, uint8_t controller, uint8_t d)
{
    const float u = unipolar(d);
    switch (controller)
    {
    case 1:
        modWheel = u;
        updateModWheelState();
        break;
    case 64:
        // The 0.5 threshold splits at data 64, since 64/127 ≈ 0.504.
        notes.setSustainState(u > 0.5f);
        notesChanged = true;
        break;
    case 74:
        rawTimbre[c] = u;
        if (relativeTimbre)
            timbre[c] = std::clamp((u - timbreReference[c]) * 2.0f, -1.0f, 1.0f);
        else
            timbre[c] = std::max(std::min(u, 1.0f), 0.0f);
        updateMPETimbreState();
        break;
    case 75:
        // Without a held note on the channel the message is ignored, so extra modulation keeps the
        // 0 that the last note-on set.
        if (!notes.hasNotesForChannel(static_cast<uint32_t>(c)))
            break;
        extraModulation[c] = bipolar(d);
        updateChannelExtraModulationState();
        break;
    case 113:
        xAxis = bipolar(d);
        updateXAxisState();
        break;
    case 114:
        yAxis = bipolar(d);
        updateYAxisState();
        break;
    default:
        break;
    }
}
} // namespace ZeloraDSP
