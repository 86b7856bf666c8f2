// The XY pads: the touch pad of code 8 and the performance pad of code 10
// with its HOLD toggle. What a press, a drag and a release write, what they
// record for undo, how hold springs the pad back, that opening a pad writes
// nothing, the thumb's drawing and the right click.

#include <gtest/gtest.h>

#include "UI/Controls/Pads/XYMidiContainer.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/PadsRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace PadsRig;
using ControlRig::HostCalls;
using ControlRig::RecordingDelegate;

constexpr int kSide = 200;

// A pad of 200 x 200 without title and margins, so that the view fills it.
template <typename Pad>
void place(Pad& pad)
{
    pad.setDisplayTitle(false);
    pad.setUseMargins(false, false);
    pad.setBounds(0, 0, kSide, kSide);
    pad.setMainColor(Zelora::orange);
}

class Pads : public ::testing::Test
{
protected:
    juce::MouseEvent event(juce::Component& on, juce::Point<float> at,
                           juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(on, at, buttons, clock.next());
    }
    void press(XYControlView& view, juce::Point<float> at) { view.mouseDown(event(view, at)); }
    void drag(XYControlView& view, juce::Point<float> at) { view.mouseDrag(event(view, at)); }
    void release(XYControlView& view, juce::Point<float> at) { view.mouseUp(event(view, at)); }

    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // Lines and thumbs a few pixels wide: line width 3.125.
    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    TestSupport::EventClock clock;
};

class TouchPad : public Pads
{
protected:
    TouchPad()
    {
        place(pad);
        pad.attach(rig.tree());
        rig.clearUndo();
    }

    XYControlContainer<XYControlView> pad{rig.dspParameter(kTouchX), rig.dspParameter(kTouchY), "Touch"};
};

class PerformancePad : public Pads
{
protected:
    // Hold as given, axes where the test put them, then attached.
    void open(bool hold)
    {
        rig.setValue(kHold, hold ? 1.0f : 0.0f);
        rig.clearUndo();
        place(pad);
        pad.attach(rig.tree());
    }
    XYMidiView& view() { return *pad.view; }

    XYMidiContainer pad{rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), rig.dspParameter(kHold), "XY-1"};
};

TEST_F(TouchPad, ADragFarOutsidePinsTheParametersAtTheirLimits)
{
    auto& view = *pad.view;
    press(view, {50.0f, 50.0f});
    EXPECT_FLOAT_EQ(rig.value(kTouchX), 12.5f);
    EXPECT_FLOAT_EQ(rig.value(kTouchY), 2.5f);

    struct Case
    {
        juce::Point<float> at;
        float x, y;
    };
    for (const auto& c : {Case{{900.0f, -400.0f}, 20.0f, 5.0f}, Case{{-300.0f, 700.0f}, 10.0f, -5.0f},
                          Case{{200.0f, 0.0f}, 20.0f, 5.0f}, Case{{150.0f, 100.0f}, 17.5f, 0.0f}})
    {
        drag(view, c.at);
        EXPECT_FLOAT_EQ(rig.value(kTouchX), c.x) << c.at.toString();
        EXPECT_FLOAT_EQ(rig.value(kTouchY), c.y) << c.at.toString();
        EXPECT_GE(view.xLocation.load(), 0.0f);
        EXPECT_LE(view.xLocation.load(), 1.0f);
    }
}

TEST_F(TouchPad, AReleaseWritesBothMinimumsAndEachPressIsOneUndoStep)
{
    auto& view = *pad.view;
    press(view, {150.0f, 50.0f});
    drag(view, {180.0f, 20.0f});
    release(view, {180.0f, 20.0f});
    EXPECT_FLOAT_EQ(rig.value(kTouchX), 10.0f);
    EXPECT_FLOAT_EQ(rig.value(kTouchY), -5.0f);
    EXPECT_FLOAT_EQ(view.xLocation.load(), 0.0f);
    EXPECT_FLOAT_EQ(view.yLocation.load(), 0.0f);
    EXPECT_EQ(undoSteps(), 1);

    press(view, {50.0f, 150.0f});
    EXPECT_EQ(undoSteps(), 2);
    release(view, {50.0f, 150.0f});
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kTouchX), 10.0f) << "the second press, release included, undone";
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kTouchX), 15.0f);
    EXPECT_FLOAT_EQ(rig.value(kTouchY), 0.0f);
}

TEST_F(TouchPad, DrawsItsFillAndThumbOnlyWhilePressed)
{
    const auto idle = ControlRig::Rig::paint(pad);
    EXPECT_EQ(idle.getPixelAt(100, 100).getAlpha(), 0) << "only the frame at rest";
    EXPECT_TRUE(TestSupport::pixelNear(idle, 0, 100, juce::Colours::white, 8)) << "the frame";

    press(*pad.view, {150.0f, 150.0f}); // x 0.75, y 0.25
    const auto down = ControlRig::Rig::paint(pad);
    // Orange at 0.7 x 0.75, then white at 0.7 x 0.25 over it.
    auto fill = juce::Colours::transparentBlack.overlaidWith(Zelora::orange.withAlpha(0.525f))
                    .overlaidWith(juce::Colours::white.withAlpha(0.175f));
    EXPECT_TRUE(TestSupport::pixelNear(down, 20, 20, fill, 4));
    EXPECT_TRUE(TestSupport::pixelNear(down, 150, 150, Zelora::orange, 4)) << "the thumb";
    release(*pad.view, {150.0f, 150.0f});
    EXPECT_TRUE(TestSupport::sameImage(ControlRig::Rig::paint(pad), idle));
}

// A view derived from the base pad, as the filter and time-stop displays
// derive theirs: its X axis runs from right to left, and it follows the
// kernel's modulation cells on its own ticks.
class MirroredPadView : public XYControlView
{
public:
    void update() override
    {
        for (size_t i = 0; i < 2; ++i)
        {
            const float seen = modulationCells[i].read();
            if (modulationCells[i].hasCell() && seen != lastModulationValues[i])
            {
                lastModulationValues[i] = seen;
                needsRepaint = true;
            }
        }
        XYControlView::update();
    }
    void updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings) override
    {
        XYControlView::updateValue(settings == xSettings ? 1.0f - location : location, parameter, settings);
    }
    void updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings) override
    {
        XYControlView::updateLocation(value, location, settings);
        if (settings == xSettings)
            location->store(1.0f - location->load());
    }
};

// The template binds any view derived from the base pad: the view's own
// conversions serve attach, the listener and presses, and the kernel's cells
// of X and Y reach it.
TEST_F(Pads, TheContainerTemplateServesAViewDerivedFromThePad)
{
    rig.setValue(kXAxis, 0.5f); // location 0.75, mirrored 0.25
    XYControlContainer<MirroredPadView> pad(rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), "Mirror");
    place(pad);
    pad.attach(rig.tree());
    auto& view = *pad.view;
    EXPECT_FLOAT_EQ(view.xLocation.load(), 0.25f) << "attach reads through the view's conversion";

    ASSERT_TRUE(view.modulationCells[0].hasCell());
    ASSERT_TRUE(view.modulationCells[1].hasCell());
    rig.writeCell(kXAxis, 0.3f);
    rig.writeCell(kYAxis, 0.9f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(view.lastModulationValues[0], 0.3f);
    EXPECT_FLOAT_EQ(view.lastModulationValues[1], 0.9f);

    rig.setValue(kXAxis, -1.0f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(view.xLocation.load(), 1.0f) << "the listener converts through the view";

    rig.clearUndo();
    press(view, {50.0f, 50.0f}); // a quarter from the left: X at three quarters of its range
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.5f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.5f);
    release(view, {50.0f, 50.0f});
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 1.0f) << "back to rest, (0, 0), through the view";
    EXPECT_FLOAT_EQ(rig.value(kYAxis), -1.0f);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(PerformancePad, OpeningItReadsTheAxesAndWritesNothing)
{
    rig.setValue(kXAxis, 0.5f);
    rig.setValue(kYAxis, -0.3f);
    rig.clearUndo();
    HostCalls calls(*rig.processor);
    place(pad);
    pad.attach(rig.tree()); // hold off, as by default
    ControlRig::Rig::tick(pad, 3);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.5f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), -0.3f);
    EXPECT_EQ(calls.count.load(), 0);
    EXPECT_FALSE(rig.hasUndoStep());
    EXPECT_FALSE(view().hold.load());
    EXPECT_FLOAT_EQ(view().xLocation.load(), 0.75f);
    EXPECT_FLOAT_EQ(view().yLocation.load(), 0.35f);
    const auto image = ControlRig::Rig::paint(pad);
    EXPECT_TRUE(TestSupport::pixelNear(image, 150, 130, Zelora::orange, 4)) << "the thumb where the axes stand";
}

TEST_F(PerformancePad, AReleaseCentresTheAxesWithHoldOffAndKeepsThemWithHoldOn)
{
    open(false);
    press(view(), {40.0f, 40.0f});
    drag(view(), {160.0f, 60.0f});
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.4f);
    EXPECT_EQ(undoSteps(), 1);
    release(view(), {160.0f, 60.0f});
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.0f);
    EXPECT_EQ(undoSteps(), 1) << "the spring-back belongs to the press";

    rig.setValue(kHold, 1.0f);
    ControlRig::Rig::tick(pad);
    press(view(), {160.0f, 60.0f});
    release(view(), {160.0f, 60.0f});
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.4f);
    ControlRig::Rig::tick(pad, 2);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f) << "hold keeps them";
}

TEST_F(PerformancePad, TheHoldToggleTurnedOffCentresThePadOnTheNextTick)
{
    open(true);
    ControlRig::Rig::tick(pad);
    press(view(), {160.0f, 60.0f});
    release(view(), {160.0f, 60.0f});
    rig.clearUndo();

    pad.holdToggle->button->triggerClick();
    ControlRig::Rig::pump(5);
    ASSERT_FLOAT_EQ(rig.value(kHold), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f) << "nothing moves before the tick";
    EXPECT_FLOAT_EQ(view().xLocation.load(), 0.8f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), 0.0f);
    EXPECT_FLOAT_EQ(view().xLocation.load(), 0.5f);
    EXPECT_TRUE(pad.holdToggle->button->getToggleState() == false);

    // The click and its spring-back are one undo step.
    EXPECT_EQ(undoSteps(), 1);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kHold), 1.0f);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f) << "hold back on moves nothing";

    // Off and on again before a tick: the latest state holds the pad.
    rig.setValue(kHold, 0.0f);
    rig.setValue(kHold, 1.0f);
    ControlRig::Rig::tick(pad);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.6f);
}

TEST_F(PerformancePad, WithoutHoldParameterThePadNeverSpringsBack)
{
    XYMidiContainer plain(rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), "XY-1");
    place(plain);
    plain.attach(rig.tree());
    EXPECT_EQ(plain.holdToggle, nullptr);
    EXPECT_TRUE(plain.view->hold.load());
    press(*plain.view, {20.0f, 180.0f});
    release(*plain.view, {20.0f, 180.0f});
    EXPECT_FLOAT_EQ(rig.value(kXAxis), -0.8f);
    EXPECT_FLOAT_EQ(rig.value(kYAxis), -0.8f);
}

TEST_F(PerformancePad, TheHoldToggleSitsInTheBottomRightCornerAndSaysHold)
{
    open(false);
    EXPECT_EQ(pad.holdToggle->getBounds(), juce::Rectangle<int>(180, 170, 20, 30));
    EXPECT_FALSE(pad.holdToggle->displayTitle);
    EXPECT_EQ(pad.holdToggle->lookAndFeel.onText, "HOLD");
    EXPECT_EQ(pad.holdToggle->lookAndFeel.offText, "HOLD");
    pad.setMainColor(Zelora::green);
    pad.setIsGrey(true);
    EXPECT_EQ(pad.holdToggle->lookAndFeel.mainColor, Zelora::green);
    EXPECT_TRUE(pad.holdToggle->lookAndFeel.isGrey);
    EXPECT_EQ(view().mainColor, Zelora::green);
}

// The thumb: a white disc of 12 line widths (14 while hovered) around a disc
// of 0.9 of it in the main colour, always wholly inside the pad.
TEST_F(PerformancePad, TheThumbStaysInsideAndGrowsOnHover)
{
    open(true);
    const float lw = CommonLookAndFeel::getLineWidth();
    struct Case
    {
        float x, y; // axis values
    };
    for (const auto& c : {Case{-1.0f, -1.0f}, Case{1.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{1.0f, -1.0f}, Case{0.0f, 0.0f}})
    {
        for (bool hovered : {false, true})
        {
            SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y) + (hovered ? " hovered" : ""));
            rig.setValue(kXAxis, c.x);
            rig.setValue(kYAxis, c.y);
            if (hovered)
                view().mouseEnter(event(view(), {1.0f, 1.0f}));
            else
                view().mouseExit(event(view(), {1.0f, 1.0f}));
            ControlRig::Rig::tick(pad);
            const float d = lw * (hovered ? 14.0f : 12.0f);
            const float lx = (c.x + 1.0f) / 2.0f, ly = (c.y + 1.0f) / 2.0f;
            const float cx = juce::jlimit(d / 2.0f, kSide - d / 2.0f, lx * kSide);
            const float cy = juce::jlimit(d / 2.0f, kSide - d / 2.0f, (1.0f - ly) * kSide);
            const auto image = ControlRig::Rig::paint(view());
            // Off the crosshair, on a diagonal: inside the inner disc, on the
            // white ring of a hovered thumb, and just outside a plain one.
            const float k = 0.7071f;
            EXPECT_TRUE(TestSupport::pixelNear(image, {cx + 0.3f * d * k, cy - 0.3f * d * k}, Zelora::orange, 4));
            const float ring = 0.475f * 14.0f * lw;
            // The pixel whose centre lies nearest that point.
            const int rx = (int)std::floor(cx + ring * k), ry = (int)std::floor(cy + ring * k);
            const auto onRing = image.getPixelAt(rx, ry);
            if (hovered)
                EXPECT_TRUE(TestSupport::pixelNear(image, rx, ry, juce::Colours::white, 40));
            else
                EXPECT_LT(onRing.getAlpha(), 40) << "outside the plain thumb";
        }
    }
    // The crosshair at the thumb, white at 0.3, across the pad.
    rig.setValue(kXAxis, 0.0f);
    rig.setValue(kYAxis, 0.0f);
    ControlRig::Rig::tick(pad);
    const auto image = ControlRig::Rig::paint(view());
    EXPECT_TRUE(TestSupport::pixelNear(image, 100, 10, juce::Colours::white.withAlpha(0.3f), 6));
    EXPECT_TRUE(TestSupport::pixelNear(image, 10, 100, juce::Colours::white.withAlpha(0.3f), 6));
}

TEST_F(PerformancePad, GreyChangesNothingOfThePadsDrawing)
{
    open(true);
    const auto plain = ControlRig::Rig::paint(view());
    pad.setIsGrey(true);
    EXPECT_TRUE(TestSupport::sameImage(ControlRig::Rig::paint(view()), plain));
}

TEST_F(PerformancePad, ARightPressMovesNothingAndListsXThenY)
{
    open(false);
    RecordingDelegate delegate;
    pad.delegate = &delegate;
    const auto right = event(view(), {30.0f, 30.0f}, TestSupport::rightButton());
    // The view ignores it; the container hears it as the view's mouse listener.
    view().mouseDown(right);
    pad.mouseDown(right);
    view().mouseUp(right);
    EXPECT_FALSE(view().isMouseDown);
    EXPECT_FLOAT_EQ(rig.value(kXAxis), 0.0f);
    EXPECT_FALSE(rig.hasUndoStep());
    ASSERT_EQ(delegate.calls.size(), 1u);
    ASSERT_EQ(delegate.calls[0].size(), 2u);
    EXPECT_EQ(delegate.calls[0][0].name, "X AXIS1");
    EXPECT_EQ(delegate.calls[0][0].parameter, rig.dspParameter(kXAxis));
    EXPECT_EQ(delegate.calls[0][1].name, "Y AXIS1");
    EXPECT_EQ(delegate.calls[0][1].parameter, rig.dspParameter(kYAxis));

    // The same press heard twice counts once; a left press reaches no delegate.
    const auto onTitle = event(pad, {5.0f, 5.0f}, TestSupport::rightButton());
    pad.mouseDown(onTitle);
    pad.mouseDown(onTitle);
    pad.mouseDown(event(pad, {5.0f, 5.0f}));
    EXPECT_EQ(delegate.calls.size(), 2u);
}
} // namespace

// ---- Pictures ----

namespace
{
juce::Image padSheet(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const int side = juce::roundToInt(180 * u);
    Rig rig;
    rig.setValue(kXAxis, 0.4f);
    rig.setValue(kYAxis, 0.6f);
    rig.setValue(kHold, 1.0f);
    XYMidiContainer performance(rig.dspParameter(kXAxis), rig.dspParameter(kYAxis), rig.dspParameter(kHold), "XY-1");
    XYControlContainer<XYControlView> touch(rig.dspParameter(kTouchX), rig.dspParameter(kTouchY), "Touch");
    auto sheet = TestSupport::makeCanvas(2 * side, side + juce::roundToInt(30 * u), Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    for (UIContainer* c : {(UIContainer*)&performance, (UIContainer*)&touch})
    {
        c->setBounds(0, 0, side, sheet.getHeight());
        c->setMainColor(c == &performance ? Zelora::blue : Zelora::orange);
        c->attach(rig.tree());
        ControlRig::Rig::tick(*c);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(x, 0);
        c->paintEntireComponent(g, true);
        x += side;
    }
    // The touch pad while pressed, painted over its resting picture.
    const juce::Point<float> at{0.7f * (float)touch.view->getWidth(), 0.3f * (float)touch.view->getHeight()};
    touch.view->mouseDown(TestSupport::mouseEvent(*touch.view, at, TestSupport::leftButton(), juce::Time(5)));
    {
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(side, 0);
        touch.paintEntireComponent(g, true);
    }

    // The thumbs: the performance pad's where its axes stand (0.4 and 0.6 of
    // -1..1), the touch pad's under the press.
    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    const auto pad = performance.view->getBounds();
    const auto pressed = touch.view->getBounds() + juce::Point<int>(side, 0);
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(pad, 0.7f, 1.0f - 0.8f), Zelora::blue));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(pressed, 0.7f, 0.3f), Zelora::orange));
    return sheet;
}
} // namespace

TEST(XYPadPictures, PerformancePadWithHoldAndATouchPadAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(padSheet), "xy-pads"));
}
