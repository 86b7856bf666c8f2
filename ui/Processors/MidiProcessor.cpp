/*
 * Sits between the host's MIDI and a MIDI kernel. Incoming messages go to the base class and are
 * mirrored to an on-screen delegate. The kernel's queued events are added to the block's output
 * and then cleared. The delegate pointer is atomic, and each audio-thread use is bracketed by
 * DelegateUse, which counts calls in flight so setDelegate can wait them out.
 */
#include "Processors/MidiProcessor.h"

#include <algorithm>
#include <thread>

#include "Instrument/MidiKernel.h"

MidiProcessor::MidiProcessor(ZeloraDSP::MidiKernel* k, std::string productCode, PresetManager* presetManager,
                             const BusesProperties& buses)
    : PluginProcessor(k, std::move(productCode), presetManager, buses), midiKernel(k)
{
}

MidiProcessor::~MidiProcessor()
{
    setDelegate(nullptr);
}

// The count is raised before the pointer is read. setDelegate stores first and then waits for
// zero, so it cannot return while this use still holds the old pointer.
MidiProcessor::DelegateUse::DelegateUse(MidiProcessor& p) : owner(p)
{
    owner.delegateCallsInFlight.fetch_add(1);
    current = owner.delegate.load();
}

MidiProcessor::DelegateUse::~DelegateUse()
{
    owner.delegateCallsInFlight.fetch_sub(1);
}

void MidiProcessor::setDelegate(MidiProcessorDelegate* d)
{
    delegate.store(d);
    // A call that took the old delegate may still be running: wait for it.
    while (delegateCallsInFlight.load() != 0)
        std::this_thread::yield();
}

void MidiProcessor::handleMidiMessages(juce::MidiBufferIterator begin, juce::MidiBufferIterator end, int length)
{
    // Kept for checkOutMidiEvents, which places the kernel's events within this length.
    blockLength = length;
    PluginProcessor::handleMidiMessages(begin, end, length);
    if (!hasKeyboard())
        return;
    DelegateUse target(*this);
    if (!target)
        return;
    for (auto it = begin; it != end; ++it)
        mirror(*it, *target.operator->());
}

void MidiProcessor::mirror(const juce::MidiMessageMetadata& message, MidiProcessorDelegate& target)
{
    // A two-byte message reads its missing second data byte as 0.
    if (message.numBytes < 2)
        return;
    const int status = message.data[0];
    const int type = status & 0xF0;
    const int channel = status & 0x0F;
    const int d1 = message.data[1];
    const int d2 = message.numBytes > 2 ? message.data[2] : 0;
    if (d1 > 127 || d2 > 127)
        return;
    // Maps a controller value 0..127 onto -1..1: 0 gives -1, 127 gives 1, and 64 gives about
    // 0.008.
    const auto axis = static_cast<float>(d2) / 127.0f * 2.0f - 1.0f;

    // A note-on with velocity 0 counts as a note-off. The pitch wheel is the 14-bit d1 | d2 << 7
    // over 16383, so the centre 8192 gives about 0.5. The pitch wheel and the mod wheel are
    // mirrored only on channel 0.
    if (type == 0x90 && d2 > 0)
        target.noteOnMIDI(d1, false);
    else if (type == 0x80 || type == 0x90)
        target.noteOffMIDI(d1, false);
    else if (type == 0xE0 && channel == 0)
        target.pitchWheelMIDI(static_cast<float>(d1 | (d2 << 7)) / 16383.0f);
    else if (type == 0xB0 && d1 == 1 && channel == 0)
        target.modWheelMIDI(static_cast<float>(d2) / 127.0f);
    else if (type == 0xB0 && d1 == 113)
        xAxisValueChanged(axis, 0);
    else if (type == 0xB0 && d1 == 114)
        yAxisValueChanged(axis, 0);
    else if (type == 0xB0 && d1 == 115)
        xAxisValueChanged(axis, 1);
    else if (type == 0xB0 && d1 == 116)
        yAxisValueChanged(axis, 1);
}

void MidiProcessor::process(juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t offset)
{
    if (hasAudioOutput())
    {
        // The kernel writes at `offset` into the host's channels.
        outputChannels = {};
        // At most two channels, the array's size, and never more than the bus or the buffer has.
        const int channels = std::min({getTotalNumOutputChannels(), buffer.getNumChannels(), 2});
        for (int c = 0; c < channels; ++c)
            outputChannels[static_cast<size_t>(c)] = buffer.getWritePointer(c);
        midiKernel->setBuffers(outputChannels.data());
    }
    kernel->process(static_cast<unsigned long>(frames), static_cast<unsigned long>(offset), 0);
}

void MidiProcessor::midiPanic()
{
    PluginProcessor::midiPanic();
    DelegateUse target(*this);
    if (target)
        for (int note = 0; note < 128; ++note)
            target->noteOffMIDI(note, false);
}

void MidiProcessor::checkOutMidiEvents(juce::MidiBuffer& out)
{
    for (const auto& event : midiKernel->outputEvents)
    {
        const juce::uint8 bytes[3] = {event.status, event.data1, event.data2};
        // Events whose status byte does not start a two- or three-byte message are skipped.
        const int length = juce::MidiMessage::getMessageLengthFromFirstByte(event.status);
        if (length != 2 && length != 3)
            continue;
        out.addEvent(bytes, length, positionInBlock(event.time, blockLength));
    }
    midiKernel->outputEvents.clear();

    if (!hasKeyboard())
        return;
    DelegateUse target(*this);
    if (!target)
        return;
    // Mirrors everything in the output buffer, including the kernel's events just added, marked as
    // output.
    for (const auto message : out)
    {
        if (message.numBytes < 3)
            continue;
        const int type = message.data[0] & 0xF0;
        if (type == 0x90 && message.data[2] > 0)
            target->noteOnMIDI(message.data[1], true);
        else if (type == 0x80 || type == 0x90)
            target->noteOffMIDI(message.data[1], true);
    }
}

void MidiProcessor::xAxisValueChanged(float, uint64_t)
{
}
void MidiProcessor::yAxisValueChanged(float, uint64_t)
{
}
