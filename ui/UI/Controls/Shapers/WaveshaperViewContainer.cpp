/*
 * Draws a waveshaper's transfer curve and lets a left drag move two parameters. The window puts ±1
 * at 1/zoom of the half-width and half-height from the centre, and draws a grid through -1, 0 and
 * +1. It adds a horizontal offset line while the vertical parameter is bound, and a curve sampled
 * at 201 inputs from the chosen algorithm. The container pushes the algorithm and the four shaping
 * values into the window and repaints only when one of them changes. Drags are relative to the
 * value at the press.
 */
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
constexpr float kFarOutput = 100.0f; // far beyond the view, still a finite coordinate

// An output fit for a path: what is not a number draws as 0, and outputs
// far beyond the view are held where the coordinates stay finite.
float held(float y)
{
    if (std::isnan(y))
        return 0.0f;
    // For example, an output of 1e30 is drawn at 100.
    return std::clamp(y, -kFarOutput, kFarOutput);
}

float plainValue(const juce::RangedAudioParameter& p)
{
    // convertFrom0to1 turns the normalised host value into the parameter's plain range, the unit
    // that the drags add to.
    return p.convertFrom0to1(p.getValue());
}

// Changes `field` to `value` when it differs (a NaN counts as a change).
bool store(float& field, float value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void WaveshaperWindow::computeGeometry()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    centreX = W / 2.0f;
    centreY = H / 2.0f;
    // For a 200-pixel width and zoom 2, -1 lies at x = 50 and +1 at x = 150. The y axis is flipped
    // so that +1 lies above the centre.
    minusOneX = centreX - W / (2.0f * zoom);
    plusOneX = centreX + W / (2.0f * zoom);
    minusOneY = centreY + H / (2.0f * zoom);
    plusOneY = centreY - H / (2.0f * zoom);
}

juce::Point<float> WaveshaperWindow::toScreen(float x, float y) const
{
    // Same mapping as computeGeometry, but from the live size: x = 1 with width 200 and zoom 2
    // gives 100 + 200 / 4 = 150.
    return {centreX + x * (float)getWidth() / (2.0f * zoom), centreY - y * (float)getHeight() / (2.0f * zoom)};
}

float WaveshaperWindow::ripple(float y) const
{
    // 15.707964 is five times the single-precision pi.
    const float r = (float)(5.0 * (double)rippleRate + 0.1);
    // A rate of 0 gives r = 0.1 and a rate of 1 gives 5.1. The ripple's height is 0.3 times the
    // amount, so an amount of 0 returns y unchanged.
    return y + 0.3f * rippleAmount * std::sin(y * 15.707964f * r);
}

float WaveshaperWindow::shape(int i, float x) const
{
    // Inside or outside the -1..+1 square, tested on the loop index.
    const bool below = (float)i < -100.0f / zoom;
    // Since x = i zoom / 100, for a positive zoom these match x < -1 and x > 1.
    const bool above = (float)i > 100.0f / zoom;
    // k is 0.5 at shapeAmount 0 and grows by 10 per unit of the amount.
    const float k = 10.0f * shapeAmount + 0.5f;
    switch (algorithm)
    {
    case HardClip:
        return ripple(below ? -1.0f : above ? 1.0f : x);
    case SoftClip:
        // At x = 1 the cubic gives 1.5 x 2/3 = 1, so it meets the held ends without a jump.
        return ripple(below ? -1.0f : above ? 1.0f : 1.5f * (x - x * x * x / 3.0f));
    case HyperbolicTangent:
    {
        // tanh(k x) / tanh(k) tends to x as k goes to 0.
        const float t = std::tanh(k);
        // Dividing by tanh(k) maps x = 1 to 1 for every k whose tanh is not zero.
        return ripple(t == 0.0f ? x : std::tanh(k * x) / t);
    }
    case Exponential:
        // With k = 0.5, x = 1 gives 1 - e^-0.5, about 0.39; the curve is odd in x.
        return ripple(x > 0.0f ? 1.0f - std::exp(-k * x) : std::exp(k * x) - 1.0f);
    case SinoidFold:
        return ripple(std::sin(x * juce::MathConstants<float>::pi * 0.5f));
    case PolynomialOrder2:
        // Orders 2 to 5 are the Chebyshev polynomials. Their value at ±1 is 1 for even orders and
        // ±1 for odd ones, which are the values held outside the square.
        return ripple(below || above ? 1.0f : 2.0f * x * x - 1.0f);
    case PolynomialOrder3:
        return ripple(below ? -1.0f : above ? 1.0f : 4.0f * x * x * x - 3.0f * x);
    case PolynomialOrder4:
    {
        const float x2 = x * x;
        return ripple(below || above ? 1.0f : 8.0f * x2 * x2 - 8.0f * x2 + 1.0f);
    }
    case PolynomialOrder5:
    {
        const float x2 = x * x;
        return ripple(below ? -1.0f : above ? 1.0f : 16.0f * x2 * x2 * x - 20.0f * x2 * x + 5.0f * x);
    }
    case Sigmoid:
    {
        const float s = -0.98f * shapeAmount;
        // At shapeAmount 0, s = 0 and y = x. At x = 1 the numerator and the denominator are both 1
        // - s, so ±1 maps to ±1 for any amount.
        return ripple((1.0f - s) * x / (1.0f + s - 2.0f * s * std::abs(x)));
    }
    case Asym1:
    {
        const float d = shapeAmount;
        const float g = 4.0f * d + 1.0f;
        const float A = std::atan(g);
        const float m = -0.15f * d;
        const float F = (float)(1.0 + (double)m * (1.0 + std::atan(2.0 * (double)x + 1.0) / 1.1071487177940906));
        // With d = 0, g is 1, m is 0 and F is 1, so y = atan(x) / atan(1), which is 1 at x = 1.
        float y = std::atan(g * x) / ((1.0f + 0.1f * d) * A) * F;
        // A bump over the first 34 samples right of the centre.
        if (i >= 0 && i <= 33)
            y = (float)((double)y
                        + (double)0.26f * (double)d
                              * (1.0 - std::cos(6.0 * juce::MathConstants<double>::pi * (double)x / (double)1.6f)));
        return y;
    }
    case Power:
    default:
        // buildCurvePath draws Power with its own loops and does not call shape() for it.
        return 0.0f;
    }
}

const juce::Path& WaveshaperWindow::buildCurvePath()
{
    computeGeometry();
    curvePath.clear();
    // Values outside this range leave the path empty, so paint strokes nothing for them.
    if (algorithm < HardClip || algorithm > Asym1)
        return curvePath;
    // The curve starts at the left edge at the -1 level and ends at the right edge at +1, joined
    // to the sampled part by straight lines.
    curvePath.startNewSubPath(0.0f, minusOneY);
    const auto lineTo = [this](float x, float y) { curvePath.lineTo(toScreen(x, held(y))); };
    if (algorithm == Power)
    {
        // Point-symmetric: x^e is taken on positive inputs only.
        const float e = 1.0f - 0.75f * shapeAmount;
        // std::pow of a negative base with a fractional exponent is not a number, hence the
        // mirroring. e = 1 at amount 0 draws a straight line, and amount 1 gives e = 0.25.
        for (int i = 100; i >= 1; --i)
        {
            const float x = (float)i * zoom / 100.0f;
            lineTo(-x, -std::pow(x, e));
        }
        for (int i = 0; i <= 100; ++i)
        {
            const float x = (float)i * zoom / 100.0f;
            lineTo(x, std::pow(x, e));
        }
    }
    else
    {
        // 201 samples run from -zoom to +zoom, one per hundredth of zoom.
        for (int i = -100; i <= 100; ++i)
        {
            const float x = (float)i * zoom / 100.0f;
            lineTo(x, shape(i, x));
        }
    }
    curvePath.lineTo((float)getWidth(), plusOneY);
    return curvePath;
}

void WaveshaperWindow::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    computeGeometry();

    // The grid depends only on the size and the zoom, and resized() empties it.
    if (gridPath.isEmpty())
    {
        for (float x : {centreX, minusOneX, plusOneX})
        {
            gridPath.startNewSubPath(x, 0.0f);
            gridPath.lineTo(x, H);
        }
        for (float y : {centreY, minusOneY, plusOneY})
        {
            gridPath.startNewSubPath(0.0f, y);
            gridPath.lineTo(W, y);
        }
    }
    g.setColour(juce::Colours::grey);
    g.strokePath(gridPath, juce::PathStrokeType(0.5f * lw));

    if (verticalParameter != nullptr)
    {
        // Uses the same vertical mapping as toScreen; a non-finite offset is drawn at 0.
        const float y = centreY - held(std::isfinite(offset) ? offset : 0.0f) * H / (2.0f * zoom);
        offsetPath.clear();
        offsetPath.startNewSubPath(0.0f, y);
        offsetPath.lineTo(W, y);
        g.setColour(juce::Colours::white);
        g.strokePath(offsetPath, juce::PathStrokeType(lw));
    }

    buildCurvePath();
    // A grey container draws the curve at 40% opacity.
    g.setColour(greyCurve ? curveColour.withAlpha(0.4f) : curveColour);
    g.strokePath(curvePath,
                 juce::PathStrokeType(1.5f * lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour(juce::Colours::white);
    g.drawRect(juce::Rectangle<float>(0.0f, 0.0f, W, H), CommonLookAndFeel::getRectLineWidth());
}

void WaveshaperWindow::resized()
{
    gridPath.clear();
    offsetPath.clear();
    curvePath.clear();
}

// A right press belongs to the container, which opens the control editor.
void WaveshaperWindow::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    if (verticalParameter == nullptr || horizontalParameter == nullptr)
        return;
    mouseDownPosition = event.getPosition();
    // The plain values at the press are the base each drag adds to, so a drag moves the parameters
    // relative to where they were.
    verticalStartValue = plainValue(*verticalParameter);
    horizontalStartValue = plainValue(*horizontalParameter);
}

void WaveshaperWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || verticalParameter == nullptr || horizontalParameter == nullptr
        || getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto moved = event.getPosition() - mouseDownPosition;
    const float W = (float)getWidth(), H = (float)getHeight();
    // One plot unit (H / (2 zoom) pixels) moves the vertical value by 100: with H = 200 and zoom
    // 1, dragging 50 pixels up adds 50. The horizontal value changes by 1 per W / zoom pixels,
    // which is two plot units.
    writePlainValue(*verticalParameter, verticalStartValue - 100.0f * (float)moved.y / (H / (2.0f * zoom)));
    writePlainValue(*horizontalParameter, horizontalStartValue + (float)moved.x / (W / zoom));
}

WaveshaperViewContainer::WaveshaperViewContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    window = new WaveshaperWindow();
    addAndMakeVisible(window);
}

WaveshaperViewContainer::WaveshaperViewContainer(ZeloraDSP::Parameter* boundParameter, ZeloraDSP::Parameter* vertical,
                                                 ZeloraDSP::Parameter* horizontal, std::string newTitle)
    : WaveshaperViewContainer(boundParameter, std::move(newTitle))
{
    // Only stored here; attach() looks up their host parameters.
    window->verticalDspParameter = vertical;
    window->horizontalDspParameter = horizontal;
}

WaveshaperViewContainer::~WaveshaperViewContainer()
{
    delete window;
}

void WaveshaperViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    window->valueTreeState = &tree;
    // If either is missing, neither is bound, so paint shows no offset line and drags do nothing.
    if (window->verticalDspParameter != nullptr && window->horizontalDspParameter != nullptr)
    {
        window->verticalParameter = tree.getParameter(juce::String(window->verticalDspParameter->name));
        window->horizontalParameter = tree.getParameter(juce::String(window->horizontalDspParameter->name));
    }
}

void WaveshaperViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->curveColour = colour;
}

void WaveshaperViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    window->greyCurve = grey;
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin(), right = getRightMargin();
    const float top = getTopMargin(), bottom = getBottomMargin();
    // The window covers the title area.
    window->setBounds((int)left, (int)top, (int)((float)getWidth() - (left + right)),
                      (int)((float)getHeight() - (top + bottom)));
}

void WaveshaperViewContainer::setAlgorithm(WaveshaperWindow::Algorithm algorithm)
{
    // An unchanged algorithm skips the repaint.
    if (algorithm == window->algorithm)
        return;
    window->algorithm = algorithm;
    window->repaint();
}

void WaveshaperViewContainer::setValues(float offset, float rippleAmount, float rippleRate, float shapeAmount)
{
    bool changed = store(window->offset, offset);
    // The store call comes before ||, so every field is stored even after an earlier one has
    // changed.
    changed = store(window->rippleAmount, rippleAmount) || changed;
    changed = store(window->rippleRate, rippleRate) || changed;
    changed = store(window->shapeAmount, shapeAmount) || changed;
    if (changed)
        window->repaint();
}
