// The performance view without a window: strip and keyboard layout, key
// colours, marked keys, keys drawn whole by partial repaints, the
// processor's reports (also from a worker thread), wheels that show input
// without sending it back, and what the view releases when it is destroyed.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gui/Performance/PerformanceRig.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/RepaintCounter.h"

namespace
{
using PerformanceTest::describe;
using PerformanceTest::Recorder;
using PerformanceTest::Sent;
using TestSupport::pixelNear;

// The strip at the editor's default, smallest and largest keyboard heights
// (a window of 590, 295 and 708 pixels).
struct StripSize
{
    const char* name;
    int width;
    int height;
};
constexpr StripSize kDefault{"default", 1400, 82};
constexpr StripSize kSmallest{"smallest", 700, 41};
constexpr StripSize kLargest{"largest", 1680, 98};

const juce::Colour kTrack = Zelora::background.overlaidWith(Zelora::blue.withAlpha(0.2f));
const juce::Colour kThumb = Zelora::blue.darker(0.1f);

// A point well inside the key, clear of the black keys over a white key.
juce::Point<int> insideKey(const KeyboardView& keyboard, int note)
{
    const auto* key = keyboard.keys[(size_t)note];
    const auto b = key->getBounds();
    const int y = key->isAccidental ? b.getHeight() / 2 : (int)(0.85 * keyboard.getHeight());
    return keyboard.getPosition() + juce::Point<int>(b.getCentreX(), y);
}

// The colour at the middle of a wheel at `proportion` of its height from the top.
juce::Point<int> inWheel(const WheelView& wheel, float proportion)
{
    const auto b = wheel.getBounds();
    return {b.getCentreX(), b.getY() + (int)(proportion * (float)b.getHeight())};
}

class PerformanceViewTest : public ::testing::Test
{
public: // the destruction table's steps reach in
    void makeView(StripSize size = kDefault)
    {
        view = std::make_unique<PerformanceView>(&recorder, &recorder);
        view->setBounds(0, 0, size.width, size.height);
    }

    KeyboardKey& key(int note) { return *view->keyboard->keys[(size_t)note]; }
    juce::Image draw() { return TestSupport::render(*view, Zelora::background, false); }
    juce::Colour colourOf(const juce::Image& image, int note)
    {
        const auto p = insideKey(*view->keyboard, note);
        return image.getPixelAt(p.x, p.y);
    }

    void hover(int note) { key(note).mouseEnter(event(note, {})); }
    void press(int note) { key(note).mouseDown(event(note, TestSupport::leftButton())); }
    void release(int note) { key(note).mouseUp(event(note, {})); }
    juce::MouseEvent event(int note, juce::ModifierKeys buttons)
    {
        return TestSupport::mouseEvent(key(note), {2.0f, 2.0f}, buttons, clock.next());
    }

    // A move of the wheel's slider as the user's drag makes it.
    static void userMove(WheelView& wheel, double value) { wheel.slider->setValue(value, juce::sendNotificationSync); }

    Recorder recorder;
    std::unique_ptr<PerformanceView> view;
    TestSupport::EventClock clock;
};

TEST_F(PerformanceViewTest, StripLayout)
{
    struct Case
    {
        StripSize size;
        int wheelWidth;
    };
    for (const auto& c : {Case{kDefault, 28}, Case{kSmallest, 14}, Case{kLargest, 33}, Case{{"tiny", 60, 5}, 1}})
    {
        SCOPED_TRACE(c.size.name);
        makeView(c.size);
        const int w = c.wheelWidth;
        const int h = std::max(0, c.size.height - 6);
        EXPECT_EQ(view->wheelWidth, w);
        EXPECT_EQ(view->pitchWheel->getBounds(), juce::Rectangle<int>(2, 4, std::max(0, w - 4), h));
        EXPECT_EQ(view->modWheel->getBounds(), juce::Rectangle<int>(2 + w, 4, std::max(0, w - 4), h));
        EXPECT_EQ(view->keyboard->getBounds(), juce::Rectangle<int>(2 + 2 * w, 4, c.size.width - 2 * (2 + w), h));
        EXPECT_EQ(view->pitchWheel->slider->getBounds(), view->pitchWheel->getLocalBounds());
    }
}

TEST_F(PerformanceViewTest, KeyboardLayoutAndLook)
{
    for (auto size : {kDefault, kSmallest, kLargest})
    {
        SCOPED_TRACE(size.name);
        makeView(size);
        auto& keyboard = *view->keyboard;
        const int keyWidth = (int)(keyboard.getWidth() / 75.0);
        const int blackHeight = (int)(0.65 * keyboard.getHeight());

        ASSERT_EQ(keyboard.keys.size(), 128u);
        EXPECT_EQ(keyboard.whiteKeyCount, 75.0f);
        int white = 0, black = 0, rightmost = 0;
        for (int note = 0; note < 128; ++note)
        {
            const auto* k = keyboard.keys[(size_t)note];
            EXPECT_EQ(k->noteNumber, note);
            (k->isAccidental ? black : white)++;
            EXPECT_EQ(k->getWidth(), keyWidth) << note;
            EXPECT_EQ(k->getHeight(), k->isAccidental ? blackHeight : keyboard.getHeight()) << note;
            if (k->getRight() >= keyboard.keys[(size_t)rightmost]->getRight())
                rightmost = note;
            if (k->isAccidental)
            {
                // Centred on the border where the next white key starts.
                const int border = keyboard.keys[(size_t)note + 1]->getX();
                EXPECT_NEAR(k->getX() + keyWidth / 2.0, border, 1.0) << note;
            }
        }
        EXPECT_EQ(white, 75);
        EXPECT_EQ(black, 53);
        EXPECT_EQ(keyboard.keys[0]->getX(), 0);
        EXPECT_FALSE(keyboard.keys[0]->isAccidental);
        EXPECT_EQ(rightmost, 127);
        EXPECT_FALSE(keyboard.keys[127]->isAccidental);

        // Black keys lie over the white ones: a press between two white keys
        // near the top finds the black key.
        const auto border = keyboard.keys[2]->getPosition() + juce::Point<int>(0, 2);
        EXPECT_EQ(keyboard.getComponentAt(border), keyboard.keys[1]);

        const auto image = draw();
        for (int note = 0; note < 128; ++note)
            EXPECT_TRUE(pixelNear(image, insideKey(keyboard, note).toFloat(),
                                  keyboard.keys[(size_t)note]->isAccidental ? juce::Colours::black : Zelora::white))
                << note;
        // The wheels: pitch centred (thumb over 0.4 .. 0.6 of the height),
        // modulation at 0 (thumb over the bottom fifth).
        EXPECT_TRUE(pixelNear(image, inWheel(*view->pitchWheel, 0.5f).toFloat(), kThumb));
        EXPECT_TRUE(pixelNear(image, inWheel(*view->pitchWheel, 0.2f).toFloat(), kTrack));
        EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.9f).toFloat(), kThumb));
        EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.5f).toFloat(), kTrack));
        // Nothing is drawn between the strip's parts.
        EXPECT_TRUE(pixelNear(image, 1, size.height / 2, Zelora::background));
        EXPECT_TRUE(pixelNear(image, size.width / 2, 1, Zelora::background));
    }
}

TEST_F(PerformanceViewTest, KeyColourTable)
{
    enum Input
    {
        kNone,
        kMidi,
        kMouse
    };
    struct Case
    {
        const char* name;
        int note; // 60 white, 61 black
        bool hovered;
        std::optional<juce::Colour> special;
        Input input;
        bool output;
        juce::Colour expected;
    };
    const auto red = Zelora::red;
    const auto green = Zelora::green;
    const Case cases[] = {
        {"white", 60, false, {}, kNone, false, Zelora::white},
        {"black", 61, false, {}, kNone, false, juce::Colours::black},
        {"white hovered", 60, true, {}, kNone, false, Zelora::white.darker(0.4f)},
        {"black hovered", 61, true, {}, kNone, false, juce::Colours::black.brighter(0.4f)},
        {"marked red", 60, false, red, kNone, false, red},
        {"marked green black key", 61, false, green, kNone, false, green},
        {"marked hovered", 60, true, red, kNone, false, red.brighter(0.2f)},
        {"input", 60, false, {}, kMidi, false, Zelora::blue},
        {"input black hovered", 61, true, {}, kMidi, false, Zelora::blue},
        {"held with the mouse", 60, true, {}, kMouse, false, Zelora::blue},
        {"marked red held by MIDI", 60, false, red, kMidi, false, red.darker(0.35f)},
        {"marked red held with the mouse", 60, true, red, kMouse, false, red.brighter(0.2f).darker(0.35f)},
        {"marked green black key held by MIDI", 61, false, green, kMidi, false, green.darker(0.35f)},
        {"output", 60, false, {}, kNone, true, Zelora::orange},
        {"output black", 61, false, {}, kNone, true, Zelora::orange},
        {"output over input", 60, false, {}, kMidi, true, Zelora::orange},
        {"output over everything", 61, true, red, kMouse, true, Zelora::orange},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeView();
        if (c.special)
            view->setSpecialKeys({{{c.note}, *c.special}});
        if (c.input == kMidi)
            view->noteOnMIDI(c.note, false);
        if (c.output)
            view->noteOnMIDI(c.note, true);
        view->update();
        if (c.hovered)
            hover(c.note);
        if (c.input == kMouse)
            press(c.note);
        const auto image = draw();
        EXPECT_TRUE(pixelNear(image, insideKey(*view->keyboard, c.note).toFloat(), c.expected, 2));
        // A rounded white key leaves its bottom corners to the background.
        if (!key(c.note).isAccidental)
        {
            const auto b = key(c.note).getBounds() + view->keyboard->getPosition();
            EXPECT_TRUE(pixelNear(image, b.getX(), b.getBottom() - 1, Zelora::background));
            EXPECT_TRUE(pixelNear(image, b.getRight() - 1, b.getBottom() - 1, Zelora::background));
        }
        if (c.input == kMouse)
            release(c.note);
    }
}

TEST_F(PerformanceViewTest, MarkedKeys)
{
    makeView();
    const auto colourAfterUpdate = [this](int note) {
        view->update();
        return colourOf(draw(), note);
    };

    // Marks show at the next tick, not before.
    view->setSpecialKeys(std::vector<int>{36, 48});
    EXPECT_EQ(colourOf(draw(), 36), Zelora::white);
    EXPECT_EQ(colourAfterUpdate(36), Zelora::red);
    EXPECT_EQ(colourOf(draw(), 48), Zelora::red);

    // A later set wins on the same key; the earlier list is cleared.
    view->setSpecialKeys({{{36}, Zelora::red}, {{36, 38}, Zelora::green}});
    EXPECT_EQ(colourAfterUpdate(36), Zelora::green);
    EXPECT_EQ(colourOf(draw(), 38), Zelora::green);
    EXPECT_EQ(colourOf(draw(), 48), Zelora::white);

    // A marked key that only changes colour is redrawn.
    view->setSpecialKeys({{{36}, Zelora::mauve}});
    EXPECT_EQ(colourAfterUpdate(36), Zelora::mauve);

    // Notes off the keyboard are ignored, the others still marked.
    view->setSpecialKeys(std::vector<int>{-1, 128, 100000, 40});
    EXPECT_EQ(colourAfterUpdate(40), Zelora::red);
    EXPECT_EQ(colourOf(draw(), 36), Zelora::white);

    // An empty list clears every mark.
    view->setSpecialKeys({{{1, 40, 127}, Zelora::green}});
    view->update();
    view->setSpecialKeys(std::vector<int>{});
    view->update();
    const auto image = draw();
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE(view->keyboard->keys[(size_t)note]->isSpecialKey) << note;
    EXPECT_EQ(colourOf(image, 40), Zelora::white);
    EXPECT_EQ(colourOf(image, 1), juce::Colours::black);
}

TEST_F(PerformanceViewTest, TheTimerRepaintsOnlyWhatChanged)
{
    makeView();
    std::vector<TestSupport::RepaintCounter*> counters; // owned by the keys
    for (auto* k : view->keyboard->keys)
    {
        counters.push_back(new TestSupport::RepaintCounter());
        k->setCachedComponentImage(counters.back());
    }
    const auto repainted = [&] {
        std::vector<int> notes;
        for (int note = 0; note < 128; ++note)
            if (std::exchange(counters[(size_t)note]->count, 0) > 0)
                notes.push_back(note);
        return notes;
    };
    repainted(); // installing a counter repaints

    view->setSpecialKeys(std::vector<int>{36});
    view->noteOnMIDI(60, false);
    view->noteOnMIDI(64, true);
    EXPECT_EQ(repainted(), std::vector<int>{}); // reports and marks never paint
    view->update();
    EXPECT_EQ(repainted(), (std::vector<int>{36, 60, 64}));
    view->update();
    EXPECT_EQ(repainted(), std::vector<int>{});

    // The same marks again, and a note that goes on and off between two
    // ticks, change nothing on screen.
    view->setSpecialKeys(std::vector<int>{36});
    view->noteOnMIDI(70, false);
    view->noteOffMIDI(70, false);
    view->update();
    EXPECT_EQ(repainted(), std::vector<int>{});
}

// A key draws the state its last tick took, whatever repaints it: the hover
// on a black key repaints the upper parts of its white neighbours, and a note
// reported since the tick must not show there alone, leaving the white key in
// two colours until the tick.
TEST_F(PerformanceViewTest, APartialRepaintBeforeTheTickLeavesEveryKeyWhole)
{
    makeView(kLargest);
    auto& keyboard = *view->keyboard;
    keyboard.setBufferedToImage(true); // keeps its picture between repaints, as on screen
    draw();

    view->noteOnMIDI(60, false);
    hover(61); // repaints the black key's area only
    const auto blackKey = key(61).getBounds() + keyboard.getPosition();
    // Left of the black key's rounded body, inside the white key 60.
    const juce::Point<int> under(blackKey.getX(), blackKey.getCentreY());
    auto image = draw();
    EXPECT_TRUE(pixelNear(image, under.toFloat(), Zelora::white, 2)) << "the part of key 60 the hover repainted";
    EXPECT_EQ(colourOf(image, 60), Zelora::white);

    view->update();
    image = draw();
    EXPECT_TRUE(pixelNear(image, under.toFloat(), Zelora::blue, 2));
    EXPECT_EQ(colourOf(image, 60), Zelora::blue);
}

// Reports come from the audio thread: here from a worker, while the message
// thread ticks and paints. Named for the ThreadSanitizer run.
TEST_F(PerformanceViewTest, ReportsFromAWorkerThreadShowAtTheNextTick)
{
    makeView();
    const auto before = draw();
    std::thread([this] {
        view->noteOnMIDI(60, false);
        view->noteOnMIDI(64, true);
        view->pitchWheelMIDI(0.0f);
        view->modWheelMIDI(1.0f);
    }).join();
    EXPECT_TRUE(TestSupport::sameImage(draw(), before)); // nothing before the tick

    view->update();
    auto image = draw();
    EXPECT_EQ(colourOf(image, 60), Zelora::blue);
    EXPECT_EQ(colourOf(image, 64), Zelora::orange);
    EXPECT_TRUE(pixelNear(image, inWheel(*view->pitchWheel, 0.9f).toFloat(), kThumb)); // bottom
    EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.1f).toFloat(), kThumb));   // top

    // The output playing the input's note turns it orange; notes off the
    // keyboard change nothing.
    const auto settled = draw();
    std::thread([this] {
        view->noteOnMIDI(128, false);
        view->noteOnMIDI(-1, false);
        view->noteOffMIDI(1000, true);
        view->noteOnMIDI(-1, true);
    }).join();
    view->update();
    EXPECT_TRUE(TestSupport::sameImage(draw(), settled));
    std::thread([this] { view->noteOnMIDI(60, true); }).join();
    view->update();
    EXPECT_EQ(colourOf(draw(), 60), Zelora::orange);
    std::thread([this] { view->noteOffMIDI(60, true); }).join();
    view->update();
    EXPECT_EQ(colourOf(draw(), 60), Zelora::blue);

    // Both threads at full speed; the worker's last word is what shows.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 20000; ++i)
        {
            const int note = i % 128;
            view->noteOnMIDI(note, (i & 1) != 0);
            view->pitchWheelMIDI((float)(i % 100) / 100.0f);
            view->modWheelMIDI((float)(i % 7) / 7.0f);
            view->noteOffMIDI(note, (i & 1) != 0);
        }
        view->noteOnMIDI(72, false);
        view->pitchWheelMIDI(0.25f);
        view->modWheelMIDI(0.75f);
        done = true;
    });
    for (int ticks = 1; !done; ++ticks)
    {
        view->update();
        if (ticks % 16 == 0)
            draw();
    }
    worker.join();
    view->update();
    EXPECT_EQ(colourOf(draw(), 72), Zelora::blue);
    EXPECT_FLOAT_EQ((float)view->pitchWheel->slider->getValue(), 0.25f);
    EXPECT_FLOAT_EQ((float)view->modWheel->slider->getValue(), 0.75f);
    PerformanceTest::pump();
    EXPECT_TRUE(recorder.sent.empty()) << describe(recorder.sent);
}

TEST_F(PerformanceViewTest, InputWheelValuesShowWithoutBeingSentBack)
{
    struct Case
    {
        const char* name;
        bool pitch;
        float input;
        double shown;
    };
    const Case cases[] = {
        {"pitch at the bottom", true, 0.0f, 0.0},   {"modulation at the top", false, 1.0f, 1.0},
        {"pitch at the top", true, 1.0f, 1.0},      {"modulation part way", false, 64.0f / 127.0f, 64.0 / 127.0},
        {"beyond the range", true, 2.0f, 1.0},      {"below the range", false, -1.0f, 0.0},
        {"not a number", true, std::nanf(""), 0.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeView();
        recorder.sent.clear();
        auto& wheel = c.pitch ? *view->pitchWheel : *view->modWheel;
        const double start = wheel.slider->getValue();
        std::invoke(c.pitch ? &PerformanceView::pitchWheelMIDI : &PerformanceView::modWheelMIDI, *view, c.input);
        EXPECT_EQ(wheel.slider->getValue(), start); // not before the tick
        view->update();
        EXPECT_NEAR(wheel.slider->getValue(), c.shown, 1e-6);
        PerformanceTest::pump();
        EXPECT_TRUE(recorder.sent.empty()) << describe(recorder.sent);
    }

    // The latest value between two ticks wins.
    makeView();
    view->pitchWheelMIDI(0.1f);
    view->pitchWheelMIDI(0.9f);
    view->update();
    EXPECT_NEAR(view->pitchWheel->slider->getValue(), 0.9, 1e-6);

    // Drawn where the look puts it: the thumb's top at (1 - value) x 0.8 of
    // the height.
    view->modWheelMIDI(0.5f);
    view->update();
    const auto image = draw();
    EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.38f).toFloat(), kTrack));
    EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.42f).toFloat(), kThumb));
    EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.58f).toFloat(), kThumb));
    EXPECT_TRUE(pixelNear(image, inWheel(*view->modWheel, 0.62f).toFloat(), kTrack));
}

TEST_F(PerformanceViewTest, PitchWheelSpringsBackUnlessTheInputOvertakesIt)
{
    makeView();
    auto& wheel = *view->pitchWheel;
    userMove(wheel, 0.2);
    wheel.sliderDragEnded(wheel.slider);
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{{Sent::kPitch, -1, 0.2f}})); // the spring back is asynchronous
    PerformanceTest::pumpUntil([&] { return recorder.sent.size() >= 2; });
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{{Sent::kPitch, -1, 0.2f}, {Sent::kPitch, -1, 0.5f}}))
        << describe(recorder.sent);

    // An input value shown between the release and the spring back's
    // notification is the newest: neither it nor the stale 0.5 is sent.
    recorder.sent.clear();
    userMove(wheel, 0.8);
    wheel.sliderDragEnded(wheel.slider);
    view->pitchWheelMIDI(0.7f);
    view->update();
    PerformanceTest::pump();
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{{Sent::kPitch, -1, 0.8f}})) << describe(recorder.sent);
    EXPECT_NEAR(wheel.slider->getValue(), 0.7, 1e-6);

    // The modulation wheel stays where it is left.
    recorder.sent.clear();
    userMove(*view->modWheel, 0.6);
    view->modWheel->sliderDragEnded(view->modWheel->slider);
    PerformanceTest::pump();
    EXPECT_EQ(recorder.sent, (std::vector<Sent>{{Sent::kMod, -1, 0.6f}})) << describe(recorder.sent);
    EXPECT_NEAR(view->modWheel->slider->getValue(), 0.6, 1e-6);
}

TEST_F(PerformanceViewTest, DestroyingTheViewReleasesWhatItHolds)
{
    struct Case
    {
        const char* name;
        std::function<void(PerformanceViewTest&)> before;
        std::vector<Sent> releasedAtDestruction;
    };
    const Case cases[] = {
        {"nothing held", [](PerformanceViewTest&) {}, {}},
        {"a key held with the mouse", [](PerformanceViewTest& t) { t.press(60); }, {{Sent::kNoteOff, 60}}},
        {"a key pressed and released",
         [](PerformanceViewTest& t) {
             t.press(60);
             t.release(60);
         },
         {}},
        {"a key held by MIDI only", [](PerformanceViewTest& t) { t.view->noteOnMIDI(62, false); }, {}},
        {"the pitch wheel held off centre",
         [](PerformanceViewTest& t) { userMove(*t.view->pitchWheel, 0.2); },
         {{Sent::kPitch, -1, 0.5f}}},
        {"the pitch wheel released, its spring back not yet delivered",
         [](PerformanceViewTest& t) {
             userMove(*t.view->pitchWheel, 0.9);
             t.view->pitchWheel->sliderDragEnded(t.view->pitchWheel->slider);
         },
         {{Sent::kPitch, -1, 0.5f}}},
        {"the pitch wheel back at the centre",
         [](PerformanceViewTest& t) {
             userMove(*t.view->pitchWheel, 0.9);
             t.view->pitchWheel->sliderDragEnded(t.view->pitchWheel->slider);
             PerformanceTest::pump();
         },
         {}},
        {"the pitch wheel bent by the input",
         [](PerformanceViewTest& t) {
             t.view->pitchWheelMIDI(0.1f);
             t.view->update();
         },
         {}},
        {"the modulation wheel moved", [](PerformanceViewTest& t) { userMove(*t.view->modWheel, 0.7); }, {}},
        {"a key and the pitch wheel held",
         [](PerformanceViewTest& t) {
             t.press(61);
             userMove(*t.view->pitchWheel, 0.3);
         },
         {{Sent::kPitch, -1, 0.5f}, {Sent::kNoteOff, 61}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeView();
        c.before(*this);
        recorder.sent.clear();
        view.reset();
        PerformanceTest::pump();
        EXPECT_EQ(recorder.sent, c.releasedAtDestruction) << describe(recorder.sent);
    }
}

TEST_F(PerformanceViewTest, KeysPlayThroughTheDelegateAndWorkWithoutOne)
{
    makeView();
    press(60);
    EXPECT_TRUE(key(60).isInputOn);
    EXPECT_EQ(colourOf(draw(), 60), Zelora::blue); // at once, not at the tick
    release(60);
    EXPECT_FALSE(key(60).isInputOn);
    release(60); // a second release ends nothing more
    key(61).mouseDown(TestSupport::mouseEvent(key(61), {1, 1}, TestSupport::rightButton(), clock.next()));
    key(61).mouseUp(TestSupport::mouseEvent(key(61), {1, 1}, {}, clock.next()));
    EXPECT_EQ(recorder.sent,
              (std::vector<Sent>{{Sent::kNoteOn, 60}, {Sent::kNoteOff, 60}, {Sent::kNoteOn, 61}, {Sent::kNoteOff, 61}}))
        << describe(recorder.sent);

    // Without delegates the keys and wheels only change the view.
    PerformanceView alone(nullptr, nullptr);
    alone.setBounds(0, 0, 1400, 82);
    auto& k = *alone.keyboard->keys[60];
    k.mouseDown(TestSupport::mouseEvent(k, {1, 1}, TestSupport::leftButton(), clock.next()));
    EXPECT_TRUE(k.isInputOn);
    userMove(*alone.pitchWheel, 0.1);
    alone.pitchWheel->sliderDragEnded(alone.pitchWheel->slider);
    PerformanceTest::pump();
    EXPECT_NEAR(alone.pitchWheel->slider->getValue(), 0.5, 1e-9);
}

// A picture of the strip as a musician sees it: an incoming chord in blue,
// the arpeggio in orange, the trigger and reset keys marked, wheels moved.
TEST_F(PerformanceViewTest, Pictures)
{
    for (auto size : {kDefault, kSmallest, kLargest})
    {
        SCOPED_TRACE(size.name);
        makeView(size);
        view->setSpecialKeys({{{36}, Zelora::red}, {{38}, Zelora::green}});
        for (int note : {60, 63, 67})
            view->noteOnMIDI(note, false);
        for (int note : {72, 75})
            view->noteOnMIDI(note, true);
        view->noteOnMIDI(36, false);
        view->pitchWheelMIDI(0.8f);
        view->modWheelMIDI(0.35f);
        view->update();
        const auto image = draw();
        EXPECT_TRUE(TestSupport::savePicture(image, juce::String("performance-view-") + size.name));
        EXPECT_EQ(colourOf(image, 60), Zelora::blue);
        EXPECT_EQ(colourOf(image, 63), Zelora::blue);
        EXPECT_EQ(colourOf(image, 72), Zelora::orange);
        EXPECT_EQ(colourOf(image, 75), Zelora::orange);
        EXPECT_TRUE(pixelNear(image, insideKey(*view->keyboard, 36).toFloat(), Zelora::red.darker(0.35f), 2));
        EXPECT_EQ(colourOf(image, 38), Zelora::green);
    }
}
} // namespace
