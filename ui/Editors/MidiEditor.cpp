/*
 * Turns the on-screen keyboard and wheels into three-byte MIDI messages for the kernel, stamped in
 * tenths of a millisecond since construction. The performance view is built only after the base
 * editor is whole, and it becomes the processor's delegate. Teardown runs in reverse: dispatch
 * closed, delegate cleared, view deleted. The timer and layout overrides do the base editor's work
 * first, then the view's.
 */
#include "Editors/MidiEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/MidiProcessor.h"
#include "UI/Performance/PerformanceView.h"

MidiEditor::MidiEditor(MidiProcessor& p, PluginDesign* d, ContainerBuilder* b) : Editor(p, d, b), midiProcessor(&p)
{
    // Editor's constructor has already run resized while performanceView was still null, so the
    // resized() call below is what first places the view.
    performanceView = new PerformanceView(this, this);
    midiProcessor->setDelegate(performanceView);
    addAndMakeVisible(performanceView);
    resized();
    // Stamps in send are relative to this value. Example: a counter of 1000.5 ms here gives an
    // origin of 10005; a note played at 1002.3 ms is stamped 10023 - 10005 = 18.
    timeOrigin = juce::Time::getMillisecondCounterHiRes() * 10.0;
}

MidiEditor::~MidiEditor()
{
    // Must come first, so that no parameter change dispatches to this class's overrides while its
    // parts are being torn down.
    closeParameterDispatch();
    // Waits for a report in flight on the audio thread, so the view can go.
    midiProcessor->setDelegate(nullptr);
    // The view ends what it holds (a key held with the mouse, a bent pitch
    // wheel) through this editor, which is still whole here.
    delete performanceView;
    performanceView = nullptr;
}

void MidiEditor::send(uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t bytes[3] = {status, data1, data2};
    // The cast truncates to whole tenths of a millisecond.
    const auto stamp = static_cast<int64_t>(juce::Time::getMillisecondCounterHiRes() * 10.0 - timeOrigin);
    processor->getKernel()->sendMIDIEvent(bytes, 3, stamp, 0);
}

void MidiEditor::noteOnUI(int note)
{
    if (note >= 0 && note <= 127)
        send(0x90, static_cast<uint8_t>(note), 100);
}

void MidiEditor::noteOffUI(int note)
{
    if (note >= 0 && note <= 127)
        send(0x80, static_cast<uint8_t>(note), 0);
}

void MidiEditor::onWheelValueChanged(WheelViewDelegate::WheelType type, float value)
{
    // std::clamp would pass a NaN straight through, so a NaN has to be caught before it is
    // clamped.
    if (std::isnan(value))
        return;
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0);
    if (type == kModulationWheel)
        send(0xB0, 1, static_cast<uint8_t>(std::round(v * 127.0)));
    else if (type == kPitchWheel)
    {
        // The 14-bit value goes out low 7 bits first, then high 7 bits. Example: v = 0.5 gives
        // 8191.5, which rounds to 8192 and is sent as 0 then 64; v = 1 gives 16383, sent as 127
        // then 127.
        const int bend = static_cast<int>(std::round(v * 16383.0));
        send(0xE0, static_cast<uint8_t>(bend & 0x7F), static_cast<uint8_t>(bend >> 7));
    }
}

void MidiEditor::timerCallback()
{
    // The base tick runs first; the view then shows the MIDI that the processor stored from the
    // audio thread.
    Editor::timerCallback();
    performanceView->update();
}

void MidiEditor::resized()
{
    Editor::resized();
    // Editor's constructor calls resized before the view exists.
    if (performanceView == nullptr)
        return;
    // A full-width strip along the bottom edge. Example: a window 600 high with a keyboard height
    // of 120 gives y = 480.
    const float kh = CommonLookAndFeel::getKeyboardHeight();
    performanceView->setBounds(0, static_cast<int>(static_cast<float>(getHeight()) - kh), getWidth(),
                               static_cast<int>(kh));
}

void MidiEditor::setSpecialKeys(const std::vector<int>& keys)
{
    performanceView->setSpecialKeys(keys);
}

void MidiEditor::setSpecialKeys(const std::vector<std::pair<std::vector<int>, juce::Colour>>& keys)
{
    performanceView->setSpecialKeys(keys);
}
