// The simple curve editor: the curve it draws for a value (probes), its
// dots, the modulated curve, the diagonal drag and the double click, the
// polarity switch, and a picture.

#include <cmath>

#include <gtest/gtest.h>

#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "gui/Curves/CurvesRig.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CurvesRig;
using ControlRig::RecordingDelegate;

class SimpleCurve : public ::testing::Test
{
protected:
    // A curve of `side` x `side` pixels (no title, no margins), dots and
    // polarity switch included.
    void open(int side = 200, bool withPolarity = true)
    {
        curve = std::make_unique<SimpleCurveContainer>(rig.dspParameter(kCurve), "Shape", rig.uiParameter(kCurveDots),
                                                       withPolarity ? rig.dspParameter(kPolarity) : nullptr);
        curve->setDisplayTitle(false);
        curve->setUseMargins(false, false);
        curve->setBounds(0, 0, side, side);
        curve->setMainColor(Zelora::yellow);
        curve->attach(rig.tree());
        curve->setFeedbackValuesCount(4);
        // As the kernel publishes them: the curve's own value, no dots.
        rig.writeCell(kCurve, normalised(rig.value(kCurve)));
        for (int i = 0; i < 4; ++i)
            rig.writeCell(kCurveDots, 5.0f, i);
        tick();
        rig.clearUndo();
    }
    // A new value, published by the kernel as unmodulated.
    void setCurve(float k)
    {
        rig.setValue(kCurve, k);
        rig.writeCell(kCurve, normalised(k));
    }
    void tick() { ControlRig::Rig::tick(*curve); }
    SimpleCurveView& view() { return *curve->view; }
    juce::Image paint() { return ControlRig::Rig::paint(view()); }
    // The kernel's cell value for a plain curve value.
    float normalised(float k) { return rig.host(kCurve).convertTo0to1(k); }
    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys buttons = TestSupport::leftButton())
    {
        return TestSupport::mouseEvent(view(), at, buttons, clock.next());
    }
    int undoSteps()
    {
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // Curves a few pixels wide: line width 3.125.
    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    std::unique_ptr<SimpleCurveContainer> curve;
    TestSupport::EventClock clock;
};

TEST(SimpleCurveMaths, SigmoidAndItsInverse)
{
    for (float k : {-0.95f, -0.5f, 0.0f, 0.3f, 0.98f})
        for (float x : {-1.0f, -0.6f, 0.0f, 0.25f, 0.5f, 1.0f})
        {
            const float y = SimpleCurveView::sigmoid(x, k);
            EXPECT_NEAR(SimpleCurveView::invertSigmoid(y, k), x, 1e-4f) << k << ", " << x;
        }
    EXPECT_FLOAT_EQ(SimpleCurveView::sigmoid(0.5f, 0.0f), 0.5f) << "k = 0: the diagonal";
    EXPECT_FLOAT_EQ(SimpleCurveView::sigmoid(0.5f, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(SimpleCurveView::sigmoid(1.0f, 0.9f), 1.0f) << "the ends stay put";
}

// Points of the main curve, drawn at alpha 0.5, and points it must miss.
TEST_F(SimpleCurve, DrawsTheCurveOfItsValue)
{
    open();
    struct Case
    {
        const char* name;
        float k;
        bool bipolar;
        float t; // input along the width
        float s; // output
    };
    const Case cases[] = {
        {"diagonal", 0.0f, false, 0.5f, 0.5f},         {"diagonal, low", 0.0f, false, 0.2f, 0.2f},
        {"bent down", 0.5f, false, 0.5f, 0.25f},       {"bent up", -0.5f, false, 0.5f, 0.75f},
        {"bipolar diagonal", 0.0f, true, 0.75f, 0.5f}, {"bipolar bent", 0.5f, true, 0.75f, 0.25f},
    };
    const auto half = Zelora::yellow.withAlpha(0.5f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.setValue(kPolarity, c.bipolar ? 1.0f : 0.0f);
        setCurve(c.k);
        tick();
        const auto image = paint();
        const float x = c.t * 200.0f;
        const float y = c.bipolar ? (1.0f - (0.5f * c.s + 0.5f)) * 200.0f : (1.0f - c.s) * 200.0f;
        EXPECT_TRUE(TestSupport::pixelNear(image, (int)x, (int)y, half, 16));
        // Well off the curve (a point on the diagonal when bent, off it when not).
        const float offY = c.k == 0.0f ? y - 30.0f
                                       : (c.bipolar ? 200.0f - (0.5f * (2.0f * c.t - 1.0f) + 0.5f) * 200.0f
                                                    : (1.0f - c.t) * 200.0f);
        EXPECT_EQ(image.getPixelAt((int)x, (int)offY).getAlpha(), 0);
    }
    // The white frame, and a grey curve at alpha 0.1.
    rig.setValue(kPolarity, 0.0f);
    setCurve(0.0f);
    tick();
    EXPECT_TRUE(TestSupport::pixelNear(paint(), 0, 50, juce::Colours::white, 4));
    curve->setIsGrey(true);
    tick();
    const auto grey = paint();
    EXPECT_TRUE(TestSupport::pixelNear(grey, 100, 100, Zelora::yellow.withAlpha(0.1f), 6));
    EXPECT_TRUE(TestSupport::pixelNear(grey, 0, 50, juce::Colours::white.withAlpha(0.4f), 4));
}

TEST_F(SimpleCurve, ADotSitsOnTheCurveWhereItsOutputIsTheCellsValue)
{
    open();
    rig.writeCell(kCurveDots, 0.5f, 0);
    tick();
    EXPECT_TRUE(TestSupport::pixelNear(paint(), 100, 100, Zelora::yellow, 4)) << "unipolar: the middle";
    rig.setValue(kPolarity, 1.0f);
    tick();
    auto image = paint();
    EXPECT_TRUE(TestSupport::pixelNear(image, 150, 50, Zelora::yellow, 4)) << "bipolar: (3W/4, H/4)";
    EXPECT_FALSE(TestSupport::pixelNear(image, 100, 100, Zelora::yellow, 4));

    // On a bent curve the dot moves along it: output 0.5 at input 0.75 for k = 0.5.
    rig.setValue(kPolarity, 0.0f);
    setCurve(0.5f);
    tick();
    const float p = SimpleCurveView::invertSigmoid(0.5f, 0.5f);
    EXPECT_NEAR(p, 0.75f, 1e-6f);
    EXPECT_TRUE(TestSupport::pixelNear(paint(), juce::roundToInt(200.0f * p), 100, Zelora::yellow, 4));

    // The cell moves the dot on the next tick, not before.
    rig.writeCell(kCurveDots, 0.25f, 0);
    image = paint();
    EXPECT_TRUE(TestSupport::pixelNear(image, juce::roundToInt(200.0f * p), 100, Zelora::yellow, 4));
    tick();
    image = paint();
    const float q = SimpleCurveView::invertSigmoid(0.25f, 0.5f);
    EXPECT_TRUE(TestSupport::pixelNear(image, juce::roundToInt(200.0f * q), 150, Zelora::yellow, 4));
    EXPECT_FALSE(TestSupport::pixelNear(image, juce::roundToInt(200.0f * p), 100, Zelora::yellow, 4));
}

TEST_F(SimpleCurve, EqualDotsDrawOneCircleAndValuesOutsideDrawNone)
{
    open();
    rig.writeCell(kCurveDots, 0.3f, 0);
    rig.writeCell(kCurveDots, 5.0f, 1);
    rig.writeCell(kCurveDots, std::nanf(""), 2);
    rig.writeCell(kCurveDots, -1.5f, 3);
    tick();
    const auto one = paint();
    EXPECT_TRUE(TestSupport::pixelNear(one, 60, 140, Zelora::yellow, 4));
    rig.writeCell(kCurveDots, 0.3f, 1); // a second circle would darken the first one's rim
    tick();
    EXPECT_TRUE(TestSupport::sameImage(paint(), one));

    // The count is limited to the cell's four floats.
    curve->setFeedbackValuesCount(16);
    EXPECT_EQ(view().feedbackValuesCount, 4u);
}

TEST_F(SimpleCurve, TheModulatedCurveShowsOnlyWhileItDiffers)
{
    open();
    const auto faint = Zelora::yellow.withAlpha(0.2f);
    // k = 0.5 bends the curve to 0.25 at the middle.
    rig.writeCell(kCurve, normalised(0.5f));
    tick();
    EXPECT_FLOAT_EQ(view().modulatedValue, 0.5f);
    EXPECT_TRUE(TestSupport::pixelNear(paint(), 100, 150, faint, 16));
    // The cell at the set value: one curve only.
    rig.writeCell(kCurve, normalised(0.0f));
    tick();
    EXPECT_EQ(paint().getPixelAt(100, 150).getAlpha(), 0);
    EXPECT_TRUE(TestSupport::pixelNear(paint(), 100, 100, Zelora::yellow.withAlpha(0.5f), 16)) << "the main curve";
}

TEST_F(SimpleCurve, ADiagonalDragBendsTheCurveAsOneUndoStep)
{
    open(100);
    view().mouseDown(event({10.0f, 10.0f}));
    view().mouseDrag(event({20.0f, 20.0f}));
    EXPECT_NEAR(rig.value(kCurve), 0.2f, 1e-4f) << "0.7071 x 20 / 70.71";
    view().mouseDrag(event({20.0f, 0.0f}));
    EXPECT_NEAR(rig.value(kCurve), 0.0f, 1e-4f) << "across the other diagonal: no change";
    view().mouseDrag(event({400.0f, 400.0f}));
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.95f) << "limited to the range";
    view().mouseUp(event({400.0f, 400.0f}));
    EXPECT_EQ(undoSteps(), 1);

    view().mouseDown(event({50.0f, 50.0f}));
    view().mouseDrag(event({40.0f, 40.0f}));
    EXPECT_NEAR(rig.value(kCurve), 0.75f, 1e-4f) << "up-left lowers it";
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.95f);

    // The right button bends nothing.
    view().mouseDown(event({10.0f, 10.0f}, TestSupport::rightButton()));
    view().mouseDrag(event({90.0f, 90.0f}, TestSupport::rightButton()));
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.95f);
}

TEST_F(SimpleCurve, ADoubleClickRestoresTheDefaultInItsSecondPressesStep)
{
    open();
    rig.setValue(kCurve, 0.6f);
    rig.clearUndo();
    view().mouseDown(event({30.0f, 30.0f}));
    view().mouseUp(event({30.0f, 30.0f}));
    view().mouseDown(event({30.0f, 30.0f}));
    view().mouseDoubleClick(event({30.0f, 30.0f}));
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.0f);
    EXPECT_EQ(undoSteps(), 1);
    ASSERT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kCurve), 0.6f);
}

TEST_F(SimpleCurve, ThePolaritySwitchEditsItsParameterAndTheDrawingUntilFixed)
{
    rig.setValue(kPolarity, 1.0f); // read as the plain value at attach
    open();
    EXPECT_TRUE(view().useNegativeCurve.load());
    auto* radio = curve->polarityRadio;
    ASSERT_NE(radio, nullptr);
    ASSERT_EQ(radio->buttonsCount(), 2);
    EXPECT_EQ(radio->buttons[0]->getButtonText(), "Unipolar");
    EXPECT_FALSE(radio->displayTitle);
    // A quarter of the curve's height per button, a fifth of its width, in the corner.
    EXPECT_EQ(radio->getBounds(), juce::Rectangle<int>(160, 100, 40, 100));

    radio->buttons[0]->triggerClick();
    ControlRig::Rig::pump(5);
    EXPECT_FLOAT_EQ(rig.value(kPolarity), 0.0f);
    EXPECT_FALSE(view().useNegativeCurve.load());

    curve->setUseNegativeCurve(true);
    radio->buttons[0]->triggerClick();
    ControlRig::Rig::pump(5);
    radio->buttons[1]->triggerClick();
    ControlRig::Rig::pump(5);
    EXPECT_FLOAT_EQ(rig.value(kPolarity), 1.0f) << "the switch still edits";
    rig.setValue(kPolarity, 0.0f);
    tick();
    EXPECT_TRUE(view().useNegativeCurve.load()) << "but no longer draws";

    // Colour and grey reach the switch.
    curve->setMainColor(Zelora::red);
    curve->setIsGrey(true);
    EXPECT_EQ(radio->getMainColor(), Zelora::red);
    EXPECT_TRUE(radio->isGrey);
}

TEST_F(SimpleCurve, ARightPressNamesTheCurveParameterOnce)
{
    open(200, false);
    EXPECT_EQ(curve->polarityRadio, nullptr);
    RecordingDelegate delegate;
    curve->delegate = &delegate;
    const auto right = event({30.0f, 30.0f}, TestSupport::rightButton());
    view().mouseDown(right);
    curve->mouseDown(right); // as the view's mouse listener
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].at(0).name, "SHAPE");
    EXPECT_EQ(delegate.calls[0].at(0).parameter, rig.dspParameter(kCurve));
    EXPECT_FALSE(rig.hasUndoStep());
}
} // namespace

// ---- Pictures ----

namespace
{
juce::Image curveSheet(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const int w = juce::roundToInt(120 * u), h = juce::roundToInt(110 * u);
    Rig rig;
    std::vector<std::unique_ptr<SimpleCurveContainer>> curves;
    curves.push_back(std::make_unique<SimpleCurveContainer>(rig.dspParameter(kCurve), "Time shape",
                                                            rig.uiParameter(kCurveDots), rig.dspParameter(kPolarity)));
    curves.push_back(std::make_unique<SimpleCurveContainer>(rig.dspParameter(kCurve), "Wheel curve",
                                                            rig.uiParameter(kCurveDots), nullptr));
    rig.setValue(kCurve, -0.6f);
    rig.setValue(kPolarity, 1.0f);
    auto sheet = TestSupport::makeCanvas(2 * w, h, Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    const juce::Colour colours[] = {Zelora::green, Zelora::yellow};
    for (size_t i = 0; i < curves.size(); ++i)
    {
        auto& c = *curves[i];
        c.setBounds(0, 0, w, h);
        c.setMainColor(colours[i]);
        c.attach(rig.tree());
        c.setFeedbackValuesCount(2);
        rig.writeCell(kCurve, rig.host(kCurve).convertTo0to1(0.4f)); // modulated
        rig.writeCell(kCurveDots, 0.3f, 0);
        rig.writeCell(kCurveDots, -0.7f, 1);
        ControlRig::Rig::tick(c);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(x, 0);
        c.paintEntireComponent(g, true);
        x += w;
    }

    // The dot of the cell's 0.3 on each curve of value -0.6, where the curve
    // gives 0.3: the first curve is bipolar (its switch is on), the second
    // unipolar.
    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    const float p = SimpleCurveView::invertSigmoid(0.3f, -0.6f);
    const auto bipolar = curves[0]->view->getBounds();
    const auto unipolar = curves[1]->view->getBounds() + juce::Point<int>(w, 0);
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(bipolar, 0.5f * p + 0.5f, 0.35f), Zelora::green));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(unipolar, p, 0.7f), Zelora::yellow));
    return sheet;
}
} // namespace

TEST(SimpleCurvePictures, CurvesWithModulationDotsAndSwitchAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(curveSheet), "simple-curves"));
}
