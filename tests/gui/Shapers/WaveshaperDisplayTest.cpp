// The waveshaper display: the curve of each algorithm at a few probe points,
// ripple, no curve past the table, finite paths for odd shape amounts, the
// offset line, and the two-parameter drag that only the three-parameter
// container has.

#include <cmath>

#include <gtest/gtest.h>

#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "support/DynamicsRig.h"
#include "support/MouseEvents.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace DynamicsRig;
using Algorithm = WaveshaperWindow::Algorithm;

// Fixture for the waveshaper tests; each call to open builds a fresh container on the same rig, so
// values written by one container stay visible through rig.value for the next.
class WaveshaperDisplay : public ::testing::Test
{
protected:
    // The window at 320 x 320: the -1..+1 square spans 200 pixels around the centre.
    std::unique_ptr<WaveshaperViewContainer> open(bool withDrag)
    {
        // The three-parameter form also binds the offset and drive parameters; the one-parameter
        // form binds only the type, and the last test relies on that form leaving both values
        // alone.
        auto c = withDrag ? std::make_unique<WaveshaperViewContainer>(rig.dspParameter(kShaperType),
                                                                      rig.dspParameter(kShaperOffset),
                                                                      rig.dspParameter(kShaperDrive), "Shaper")
                          : std::make_unique<WaveshaperViewContainer>(rig.dspParameter(kShaperType), "Shaper");
        // The window's bounds are set after attach, so it is 320 x 320 whatever attach did to the
        // layout. The probes below depend on that size: (0.5, 0.5) lands at (210, 110), that is,
        // 160 + 0.5 x 100 and 160 - 0.5 x 100.
        c->setBounds(0, 0, 340, 340);
        c->attach(rig.tree());
        c->window->setBounds(0, 0, 320, 320);
        // Attaching may record changes; clearing here makes each test's undo count start from zero
        // for the container just opened.
        rig.clearUndo();
        return c;
    }
    juce::MouseEvent event(juce::Component& c, juce::Point<float> at)
    {
        // Each synthetic event takes the clock's next time, so successive events of a gesture
        // carry distinct timestamps.
        return TestSupport::mouseEvent(c, at, TestSupport::leftButton(), clock.next());
    }
    int undoSteps()
    {
        // The state is copied before the undo manager's descriptions are read, and the count is
        // taken only after that.
        rig.tree().copyState();
        return rig.undoManager().getUndoDescriptions().size();
    }

    // Members are built in declaration order, so the window height is in force before the rig and
    // the containers opened on it exist.
    TestSupport::ScopedWindowHeight size{1080.0f};
    Rig rig;
    TestSupport::EventClock clock;
};

TEST_F(WaveshaperDisplay, EachAlgorithmDrawsItsCurve)
{
    struct Case
    {
        const char* name;
        int algorithm;
        float shape, rippleAmount;
        std::vector<juce::Point<float>> on;  // input, output
        std::vector<juce::Point<float>> off; // points the curve must miss
    };
    // 0.5 to the power 0.25 is about 0.8409; the "power, shape 1" case expects the fourth root,
    // and 0.0625 maps to 0.5 for the same reason.
    const float p25 = std::pow(0.5f, 0.25f);
    // Each "on" point must be near a blue pixel and each "off" point must not be. For example,
    // hard clip passes through (1.4, 1) but misses (1.4, 1.4), which rules out an unclipped line.
    // Ripple moves (0.5, 0.5) to about (0.5, 0.615), since 0.3 x sin(0.785) is about 0.115.
    const Case cases[] = {
        {"hard clip",
         Algorithm::HardClip,
         1,
         0,
         {{0.5f, 0.5f}, {-0.5f, -0.5f}, {1.4f, 1}, {-1.4f, -1}},
         {{1.4f, 1.4f}}},
        {"hard clip with ripple",
         Algorithm::HardClip,
         1,
         1,
         {{0.5f, 0.5f + 0.3f * std::sin(0.5f * 1.5707964f)}},
         {{0.5f, 0.5f}}},
        {"soft clip",
         Algorithm::SoftClip,
         1,
         0,
         {{0.5f, 0.6875f}, {1.0f, 1.0f}, {1.3f, 1.0f}, {-1.3f, -1.0f}},
         {{1.3f, 1.3f}}},
        {"tanh, shape 0",
         Algorithm::HyperbolicTangent,
         0,
         0,
         {{1, 1}, {0.5f, std::tanh(0.25f) / std::tanh(0.5f)}, {-1, -1}},
         {}},
        {"tanh, k = 0", Algorithm::HyperbolicTangent, -0.05f, 0, {{0.5f, 0.5f}, {-1.2f, -1.2f}}, {}},
        {"exponential",
         Algorithm::Exponential,
         1,
         0,
         {{0.5f, 1 - std::exp(-5.25f)}, {-0.5f, std::exp(-5.25f) - 1}},
         {}},
        {"sine fold", Algorithm::SinoidFold, 1, 0, {{0.5f, 0.70711f}, {1.5f, 0.70711f}, {-1, -1}}, {}},
        {"order 2",
         Algorithm::PolynomialOrder2,
         1,
         0,
         {{-1, 1}, {0, -1}, {0.5f, -0.5f}, {1.3f, 1}, {-1.3f, 1}},
         {{0, 0}}},
        {"order 3", Algorithm::PolynomialOrder3, 1, 0, {{0.5f, -1}, {-0.5f, 1}, {1.3f, 1}, {-1.3f, -1}}, {}},
        {"order 4", Algorithm::PolynomialOrder4, 1, 0, {{0, 1}, {0.5f, -0.5f}, {1.3f, 1}, {-1.3f, 1}}, {}},
        {"order 5", Algorithm::PolynomialOrder5, 1, 0, {{0.5f, 0.5f}, {1.3f, 1}, {-1.3f, -1}}, {}},
        {"sigmoid, shape 0", Algorithm::Sigmoid, 0, 0, {{0.5f, 0.5f}, {1.2f, 1.2f}, {-1.2f, -1.2f}}, {}},
        {"power, shape 0", Algorithm::Power, 0, 1, {{0.7f, 0.7f}, {-0.7f, -0.7f}}, {}},
        {"power, shape 1", Algorithm::Power, 1, 1, {{0.5f, p25}, {-0.5f, -p25}, {0.0625f, 0.5f}}, {{0.5f, 0.5f}}},
        {"asymmetric, shape 0", Algorithm::Asym1, 0, 1, {{1, 1}, {-1, -1}, {0.5f, std::atan(0.5f) / 0.78539816f}}, {}},
    };
    auto shaper = open(false);
    auto& window = *shaper->window;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The algorithm is set first and the values after it, and the whole image is repainted for
        // every case, so nothing carries over from the previous curve.
        shaper->setAlgorithm((Algorithm)c.algorithm);
        shaper->setValues(0, c.rippleAmount, 0, c.shape);
        const auto image = ControlRig::Rig::paint(window);
        for (auto p : c.on)
        {
            const auto at = window.toScreen(p.x, p.y);
            EXPECT_TRUE(nearPoint(image, at.x, at.y, Zelora::blue)) << p.x << ", " << p.y;
        }
        for (auto p : c.off)
        {
            const auto at = window.toScreen(p.x, p.y);
            EXPECT_FALSE(nearPoint(image, at.x, at.y, Zelora::blue)) << p.x << ", " << p.y;
        }
        // The curve runs from the left edge to the right one.
        EXPECT_TRUE(window.curvePath.getBounds().getX() <= 0.0f);
        EXPECT_TRUE(window.curvePath.getBounds().getRight() >= 320.0f);
    }
}

TEST_F(WaveshaperDisplay, AnAlgorithmPastTheTableDrawsNoCurve)
{
    auto shaper = open(true);
    // The next test iterates algorithms 0 to 11, so 12 is the first index beyond them. The path
    // must stay empty while the rest of the display is still drawn.
    shaper->setAlgorithm((Algorithm)12);
    const auto image = ControlRig::Rig::paint(*shaper->window);
    // No pixel anywhere in the image may lie within a tolerance of 24 of the curve's blue.
    EXPECT_EQ(countNear(image, image.getBounds(), Zelora::blue, 24), 0);
    EXPECT_TRUE(shaper->window->curvePath.isEmpty());
    // (160, 10) lies on the vertical centre line near the top, so this pixel belongs to the grid
    // and not to the curve.
    const auto grid = image.getPixelAt(160, 10);
    EXPECT_GT(grid.getAlpha(), 100) << "the grid";
    EXPECT_NEAR(grid.getRed(), juce::Colours::grey.getRed(), 4);
    // With the offset at zero, the offset line runs across y = 160, so (10, 160) probes it at the
    // left edge.
    EXPECT_TRUE(nearPoint(image, 10, 160, juce::Colours::white)) << "the offset line";
}

TEST_F(WaveshaperDisplay, OddShapeAmountsKeepThePathFinite)
{
    auto shaper = open(false);
    // Twelve algorithms times seven shapes make 84 paths. A NaN or infinite point would make the
    // bounds' top or bottom non-finite, so checking those two values covers every point of the
    // path.
    for (int algorithm = 0; algorithm < 12; ++algorithm)
        for (float shape : {-100.0f, -1.0f, -0.25f, -0.05f, 4.0f / 3.0f, 10.0f, 1.0e30f})
        {
            shaper->setAlgorithm((Algorithm)algorithm);
            shaper->setValues(0, 1, 1, shape);
            const auto bounds = shaper->window->buildCurvePath().getBounds();
            EXPECT_TRUE(std::isfinite(bounds.getY()) && std::isfinite(bounds.getBottom()))
                << "algorithm " << algorithm << ", shape " << shape;
        }
}

TEST_F(WaveshaperDisplay, TheThreeParameterContainerDrawsTheOffsetAndTakesDrags)
{
    auto shaper = open(true);
    shaper->setValues(0.5f, 0, 0, 1);
    auto image = ControlRig::Rig::paint(*shaper->window);
    // An offset of 0.5 puts the line at 160 - 0.5 x 100 = 110.
    EXPECT_TRUE(nearPoint(image, 20, 110, juce::Colours::white)) << "the offset line at +0.5";

    auto& window = *shaper->window;
    window.mouseDown(event(window, {160, 200}));
    window.mouseDrag(event(window, {160, 150}));
    // Half of H / (2 x 1.6) upwards, a quarter of W / 1.6 to the right.
    window.mouseDrag(event(window, {210, 150}));
    EXPECT_NEAR(rig.value(kShaperOffset), 50.0f, 1e-3f);
    EXPECT_NEAR(rig.value(kShaperDrive), 0.25f, 1e-4f);
    // The drag ends 200 pixels above the press, which asks for more than the range allows, so the
    // offset stops at its maximum of 100.
    window.mouseDrag(event(window, {210, 0})); // clamped by the range
    EXPECT_FLOAT_EQ(rig.value(kShaperOffset), 100.0f);
    // The press and all three drags form one gesture and leave a single undo step.
    EXPECT_EQ(undoSteps(), 1);

    // The one-parameter container reads the same rig, so the drag below is checked against the 100
    // and 0.25 left by the previous drag.
    auto plain = open(false);
    plain->setValues(0.5f, 0, 0, 1);
    image = ControlRig::Rig::paint(*plain->window);
    EXPECT_FALSE(nearPoint(image, 20, 110, juce::Colours::white)) << "no offset line";
    auto& still = *plain->window;
    still.mouseDown(event(still, {160, 200}));
    still.mouseDrag(event(still, {100, 20}));
    EXPECT_FLOAT_EQ(rig.value(kShaperOffset), 100.0f);
    EXPECT_FLOAT_EQ(rig.value(kShaperDrive), 0.25f);
    // open cleared the undo history, so zero here means the drag on the plain window recorded
    // nothing.
    EXPECT_EQ(undoSteps(), 0);
}
} // namespace
