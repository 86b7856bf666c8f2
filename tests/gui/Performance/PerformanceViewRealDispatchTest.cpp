// The performance view played with the mouse through the framework's own
// event dispatch, in a real window. Needs a display (CI runs these under
// Xvfb); without one every test skips.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "gui/Performance/PerformanceRig.h"
#include "gui/DispatchWindow.h"

namespace
{
using PerformanceTest::describe;
using PerformanceTest::Recorder;
using PerformanceTest::Sent;

class PerformanceViewRealDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DispatchWindow::hasDisplay())
            GTEST_SKIP() << "no display: these tests need a window (run them under xvfb-run)";
        view = std::make_unique<PerformanceView>(&recorder, &recorder);
        view->setBounds(0, 0, 1000, 60);
        // The window is built around the already-sized view, and TearDown resets the window before
        // the view, the reverse of the order they were created in.
        window = std::make_unique<DispatchWindow>(*view);
        ASSERT_TRUE(window->isOpen());
    }

    void TearDown() override
    {
        window.reset();
        view.reset();
    }

    // Inside a key, clear of the black keys over a white key.
    juce::Point<float> onKey(int note)
    {
        // Key bounds are relative to the keyboard, so the keyboard's position is added to get view
        // coordinates. A black key is hit at half its height, and a white key at 85% down, below
        // the black keys that overlap it.
        const auto* key = view->keyboard->keys[(size_t)note];
        const auto b = key->getBounds() + view->keyboard->getPosition();
        const float y = key->isAccidental ? (float)b.getY() + 0.5f * (float)key->getHeight()
                                          : (float)b.getY() + 0.85f * (float)b.getHeight();
        return {(float)b.getCentreX(), y};
    }

    // In a wheel at `proportion` of its height from the top (value 1 - proportion).
    static juce::Point<float> onWheel(const WheelView& wheel, float proportion)
    {
        // The top of a wheel is value 1. A proportion of 0.25 gives a point a quarter of the way
        // down, which reads as about 0.75.
        const auto b = wheel.getBounds().toFloat();
        return {b.getCentreX(), b.getY() + proportion * b.getHeight()};
    }

    // These build expected messages with only a kind and a note, so the value is left at its
    // default.
    static Sent on(int note) { return {Sent::kNoteOn, note}; }
    static Sent off(int note) { return {Sent::kNoteOff, note}; }

    Recorder recorder;
    std::unique_ptr<PerformanceView> view;
    std::unique_ptr<DispatchWindow> window;
};

TEST_F(PerformanceViewRealDispatch, PressAndReleaseOnAKeyPlayItOnce)
{
    // The notes cover both ends of the range (0 and 127), white keys (60) and black keys (61, 70).
    // The record is cleared for each note, so each pass expects exactly one on and one off.
    for (int note : {0, 60, 61, 70, 127})
    {
        SCOPED_TRACE(note);
        recorder.sent.clear();
        window->press(onKey(note));
        EXPECT_TRUE(view->keyboard->keys[(size_t)note]->isInputOn);
        window->release(onKey(note));
        EXPECT_FALSE(view->keyboard->keys[(size_t)note]->isInputOn);
        EXPECT_EQ(recorder.sent, (std::vector<Sent>{on(note), off(note)})) << describe(recorder.sent);
    }
}

TEST_F(PerformanceViewRealDispatch, DraggingAcrossKeysPlaysNothingMore)
{
    // Dragging from key 60 across other keys plays none of them. The release lands over 72, yet it
    // ends only note 60, and no key is left marked as input.
    window->press(onKey(60));
    for (int note : {61, 62, 64, 66, 67, 72})
        window->drag(onKey(note));
    window->release(onKey(72));
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{on(60), off(60)})) << describe(recorder.sent);
    for (int note : {60, 61, 62, 64, 66, 67, 72})
        EXPECT_FALSE(view->keyboard->keys[(size_t)note]->isInputOn) << note;
}

TEST_F(PerformanceViewRealDispatch, ReleasingADraggedPitchWheelSendsTheCentre)
{
    auto& wheel = *view->pitchWheel;
    // Pressing at the middle sends nothing because the pitch wheel starts centred. The drags to
    // 0.25 and 0.75 of the height send about 0.75 and 0.25.
    window->press(onWheel(wheel, 0.5f)); // where it is: no change
    window->drag(onWheel(wheel, 0.25f));
    window->drag(onWheel(wheel, 0.75f));
    ASSERT_EQ(recorder.sent.size(), 2u) << describe(recorder.sent);
    EXPECT_NEAR(recorder.sent[0].value, 0.75f, 0.05f);
    EXPECT_NEAR(recorder.sent[1].value, 0.25f, 0.05f);
    window->release(onWheel(wheel, 0.75f));
    EXPECT_EQ(recorder.sent.size(), 2u); // the spring back is reported asynchronously
    // The message loop is pumped until a third message arrives. That message is the spring back,
    // sent as kPitch with note -1 and value 0.5.
    PerformanceTest::pumpUntil([&] { return recorder.sent.size() >= 3; });
    ASSERT_EQ(recorder.sent.size(), 3u) << describe(recorder.sent);
    EXPECT_EQ(recorder.sent[2], (Sent{Sent::kPitch, -1, 0.5f}));
    EXPECT_EQ(wheel.slider->getValue(), 0.5);
}

TEST_F(PerformanceViewRealDispatch, TheModulationWheelKeepsItsValue)
{
    auto& wheel = *view->modWheel;
    // The press at 0.9 of the height sends about 0.1, and the drag to 0.3 sends about 0.7. After
    // the release and a pump, nothing more is sent, and the slider keeps 0.7.
    window->press(onWheel(wheel, 0.9f));
    window->drag(onWheel(wheel, 0.3f));
    window->release(onWheel(wheel, 0.3f));
    PerformanceTest::pump();
    ASSERT_EQ(recorder.sent.size(), 2u) << describe(recorder.sent);
    EXPECT_EQ(recorder.sent[0].kind, Sent::kMod);
    EXPECT_NEAR(recorder.sent[0].value, 0.1f, 0.05f);
    EXPECT_NEAR(recorder.sent[1].value, 0.7f, 0.05f);
    EXPECT_FLOAT_EQ((float)wheel.slider->getValue(), recorder.sent[1].value);
}

TEST_F(PerformanceViewRealDispatch, ClosingWhileAKeyIsHeldEndsItsNote)
{
    window->press(onKey(64));
    window->drag(onKey(65));
    // With the view gone, the release at (500, 50) reaches no key. The note-off for 64 must come
    // from the view's destruction, and the drag onto 65 played nothing.
    view.reset(); // the editor closes with the button still down
    window->release({500.0f, 50.0f});
    PerformanceTest::pump();
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{on(64), off(64)})) << describe(recorder.sent);
}

TEST_F(PerformanceViewRealDispatch, ClosingWhileThePitchWheelIsBentCentresIt)
{
    // The press at 0.1 of the height sends about 0.9, and the drag sends about 0.8. Destroying the
    // view adds the centring 0.5, which makes three messages.
    window->press(onWheel(*view->pitchWheel, 0.1f));
    window->drag(onWheel(*view->pitchWheel, 0.2f));
    view.reset();
    window->release({10.0f, 10.0f});
    PerformanceTest::pump();
    ASSERT_EQ(recorder.sent.size(), 3u) << describe(recorder.sent);
    EXPECT_EQ(recorder.sent.back(), (Sent{Sent::kPitch, -1, 0.5f}));
}
} // namespace
