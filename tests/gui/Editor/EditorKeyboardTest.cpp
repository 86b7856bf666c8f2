// The on-screen keyboard inside the MIDI editor over the real processor and
// a host: what the host plays (blue) and what the arpeggio generates
// (orange) lights the keys at the editor's next tick and not before; wheel
// values from the host move the wheels without coming out of the plug-in a
// second time; the editor's key marks reach the keyboard.

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Performance/PerformanceView.h"
#include "gui/Editor/EditorRig.h"
#include "support/Pictures.h"

namespace
{
using TestSupport::pixelNear;

class EditorKeyboard : public ::testing::Test
{
protected:
    EditorKeyboard()
    {
        editor = std::make_unique<MidiEditor>(*host.processor, new TestSupport::EditorTestDesign(),
                                              new ContainerBuilder());
    }
    ~EditorKeyboard() override { editor.reset(); }

    PerformanceView& view() { return *editor->performanceView; }
    juce::Image draw() { return TestSupport::render(view()); }

    // A point well inside the key, clear of the black keys over a white key.
    juce::Point<int> insideKey(int note)
    {
        const auto& keyboard = *view().keyboard;
        const auto* key = keyboard.keys[static_cast<size_t>(note)];
        const auto b = key->getBounds();
        const int y = key->isAccidental ? b.getHeight() / 2 : keyboard.getHeight() * 85 / 100;
        return keyboard.getPosition() + juce::Point<int>(b.getCentreX(), y);
    }

    static juce::Colour idle(int note)
    {
        const int inOctave = note % 12;
        const bool black = inOctave == 1 || inOctave == 3 || inOctave == 6 || inOctave == 8 || inOctave == 10;
        return black ? juce::Colours::black : Zelora::white;
    }

    // The host's events of one kind (status high nibble) in the output so far.
    int outputCount(int type, int data1 = -1) const
    {
        int count = 0;
        for (const auto& e : host.output)
            count += (e.status & 0xF0) == type && (data1 < 0 || e.data1 == data1) ? 1 : 0;
        return count;
    }

    TestSupport::ScopedTestHome home;
    Editor::ScopedDisplayWidth display{1920.0f};
    ProcessorRig::Host host;
    std::unique_ptr<MidiEditor> editor;
};

TEST_F(EditorKeyboard, HostNotesAndTheArpeggioLightTheKeysAtTheNextTick)
{
    // What the keys must show: the host's held notes, and the notes the
    // plug-in's output has on, read from that output.
    std::array<bool, 128> held{};
    std::array<bool, 128> sounding{};
    size_t seen = 0;
    const auto follow = [&] {
        for (; seen < host.output.size(); ++seen)
        {
            const auto& e = host.output[seen];
            const int type = e.status & 0xF0;
            if (type == 0x90 || type == 0x80)
                sounding[static_cast<size_t>(e.data1)] = type == 0x90 && e.data2 > 0;
        }
    };

    host.noteOn(0, 60);
    host.noteOn(0, 67);
    held[60] = held[67] = true;
    host.block(512);
    EXPECT_TRUE(pixelNear(draw(), insideKey(60).toFloat(), Zelora::white, 2)) << "not before the tick";

    int blueChecks = 0;
    int orangeChecks = 0;
    for (int block = 0; block < 120; ++block)
    {
        if (block == 60)
        {
            host.noteOff(host.now, 67);
            held[67] = false;
        }
        if (block > 0)
            host.block(512);
        follow();
        editor->timerCallback();
        const auto image = draw();
        for (int note = 0; note < 128; ++note)
        {
            const size_t n = static_cast<size_t>(note);
            const auto expected = sounding[n] ? Zelora::orange : held[n] ? Zelora::blue : idle(note);
            ASSERT_TRUE(pixelNear(image, insideKey(note).toFloat(), expected, 2))
                << "note " << note << ", block " << block;
            blueChecks += expected == Zelora::blue ? 1 : 0;
            orangeChecks += expected == Zelora::orange ? 1 : 0;
        }
    }
    // The arpeggio played, and held notes showed between its steps.
    EXPECT_GT(orangeChecks, 0);
    EXPECT_GT(blueChecks, 0);
    EXPECT_GT(outputCount(0x90), 2);
}

TEST_F(EditorKeyboard, HostWheelsMoveTheWheelsAndAreNotSentBack)
{
    host.send(0, 0xE0, 0, 0);   // pitch wheel at the bottom, channel 1
    host.send(0, 0xB0, 1, 127); // modulation wheel at the top
    host.block(512);
    const int bends = outputCount(0xE0);
    const int modulation = outputCount(0xB0, 1);
    ASSERT_EQ(bends, 1) << "the kernel passes the bend through once";
    ASSERT_EQ(modulation, 1);
    EXPECT_DOUBLE_EQ(view().pitchWheel->slider->getValue(), 0.5) << "not before the tick";

    editor->timerCallback();
    EditorRig::pump();
    EXPECT_DOUBLE_EQ(view().pitchWheel->slider->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(view().modWheel->slider->getValue(), 1.0);
    host.block(512);
    host.block(512);
    EXPECT_EQ(outputCount(0xE0), bends) << "shown, not played again";
    EXPECT_EQ(outputCount(0xB0, 1), modulation);

    // A move made on screen does reach the kernel and its output.
    view().modWheel->slider->setValue(0.5, juce::sendNotificationSync);
    host.block(512);
    EXPECT_EQ(outputCount(0xB0, 1), modulation + 1);
}

TEST_F(EditorKeyboard, MarksReachTheKeyboardAtTheNextTick)
{
    const auto colourAfterTick = [&](int note) {
        editor->timerCallback();
        const auto p = insideKey(note);
        return draw().getPixelAt(p.x, p.y);
    };

    editor->setSpecialKeys(std::vector<int>{36});
    EXPECT_TRUE(pixelNear(draw(), insideKey(36).toFloat(), Zelora::white, 2)) << "not before the tick";
    EXPECT_EQ(colourAfterTick(36), Zelora::red);

    editor->setSpecialKeys({{{36}, Zelora::red}, {{36, 37}, Zelora::green}});
    EXPECT_EQ(colourAfterTick(36), Zelora::green);
    EXPECT_EQ(colourAfterTick(37), Zelora::green);

    editor->setSpecialKeys(std::vector<int>{});
    EXPECT_EQ(colourAfterTick(36), Zelora::white);
    EXPECT_EQ(colourAfterTick(37), juce::Colours::black);
}
} // namespace
