/*
 * Draws a compressor's static gain curve from five floats the kernel publishes in one feedback
 * cell: threshold, slope, knee, peak level and makeup, in that order. Diagonal drags adjust two
 * host parameters. The container's attach hands the window the cell and resolves both parameters
 * from the tree. Its update repaints the container and calls the window's update, which copies
 * changed cell values and repaints. The window paints a dashed unity diagonal, the curve, and a
 * band up to the peak level clipped to the area under the curve, and each press opens one undo
 * transaction for the drag's writes.
 */
#include "UI/Controls/Dynamics/CompressorViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"
#include "UI/Controls/FeedbackBinding.h"

namespace
{
constexpr int kCellCount = 5;
// Both axes span -60 to 0 dB, so a level L sits at fraction (L + 60) / 60: -24 dB sits at 0.6.
constexpr float kRange = 60.0f; // dB shown along each axis

// A cell value fit for drawing: what is not a number draws as 0, and
// absurd magnitudes are held where they still make finite coordinates.
float drawable(float v)
{
    return std::isfinite(v) ? std::clamp(v, -1.0e4f, 1.0e4f) : 0.0f;
}

// Copies `cell` into `copy` when it changed; a NaN counts as a change.
bool take(const float* cell, float& copy)
{
    const float v = ZeloraDSP::DSPKernel::readFeedback(cell);
    // NaN never equals itself, so a NaN cell repaints on every tick.
    if (v == copy)
        return false;
    copy = v;
    return true;
}
} // namespace

void CompressorWindow::update()
{
    // All five cells are set together, so one null cell means none are set.
    if (thresholdCell == nullptr)
        return;
    bool changed = take(thresholdCell, threshold);
    // take comes first so every cell is still copied after a change has been found.
    changed = take(slopeCell, slope) || changed;
    changed = take(kneeCell, knee) || changed;
    changed = take(peakCell, peakLevel) || changed;
    changed = take(makeupCell, makeup) || changed;
    if (changed)
        repaint();
}

float CompressorWindow::peakBandFraction(float level)
{
    if (std::isnan(level))
        return 0.0f;
    // A level of -30 dB gives 0.5; -60 dB or below gives 0, and 0 dB or above gives 1.
    return std::clamp((level + kRange) / kRange, 0.0f, 1.0f);
}

void DashedDiagonal::paint(juce::Graphics& g, float width, float height, juce::Colour colour)
{
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const juce::PathStrokeType stroke(CommonLookAndFeel::getRectLineWidth());
    // The dashed path is rebuilt only when the size or the line width changes.
    if (width != pathWidth || height != pathHeight || lineWidth != pathLineWidth)
    {
        pathWidth = width;
        pathHeight = height;
        pathLineWidth = lineWidth;
        path.clear();
        // Bottom-left to top-right: the line where output equals input.
        path.startNewSubPath(0.0f, height);
        path.lineTo(width, 0.0f);
        // One length for dashes and gaps alike.
        const float dash = 5.0f * lineWidth;
        stroke.createDashedStroke(path, path, &dash, 1, juce::AffineTransform(), 1.0f);
    }
    g.setColour(colour);
    g.strokePath(path, stroke, juce::AffineTransform());
}

void CompressorWindow::paint(juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    diagonal.paint(g, (float)getWidth(), (float)getHeight(), juce::Colours::white);
    paintCurve(g);
}

void CompressorWindow::paintCurve(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = (drawable(threshold) + kRange) / kRange;
    const float k = drawable(knee) / kRange;
    const float s = drawable(slope);
    const float m = drawable(makeup) * H / kRange;

    auto& curve = curvePath;
    curve.clear();
    // y grows downward, and makeup lifts the whole curve by m pixels.
    curve.startNewSubPath(0.0f, H - m);
    // Below t - k the curve follows unity. The knee bends through the threshold point to t + k,
    // where the output has risen by s times k, and above the knee the output rises s per unit of
    // input. In a 120 px square with threshold -24 dB (t = 0.6), knee 6 dB (k = 0.1), s = 0.5 and
    // no makeup, the points are (0, 120), (60, 48), control (72, 48), (84, 42) and (120, 24).
    curve.lineTo(W * (t - k), (1.0f - (t - k)) * H - m);
    curve.quadraticTo(W * t, (1.0f - t) * H - m, W * (t + k), ((1.0f - t) - s * k) * H - m);
    curve.lineTo(W, (1.0f - t) * (1.0f - s) * H - m);
    g.setColour(mainColor);
    g.strokePath(curve, juce::PathStrokeType(CommonLookAndFeel::getLineWidth()));

    // Closing the stroked curve down the bottom edge gives the area under it, which becomes the
    // clip.
    curve.lineTo(W, H);
    curve.lineTo(0.0f, H);
    curve.closeSubPath();
    const juce::Rectangle<float> frame(0.0f, 0.0f, W, H);
    const float frameWidth = CommonLookAndFeel::getRectLineWidth();
    g.setColour(juce::Colours::white);
    g.drawRect(frame, frameWidth);

    // Restores the clip when paintCurve returns.
    juce::Graphics::ScopedSaveState save(g);
    g.reduceClipRegion(curve);
    // Without a cell there is no level: no band.
    const float f = thresholdCell != nullptr ? peakBandFraction(drawable(peakLevel)) : 0.0f;
    // A band under 1 % of the width is not drawn.
    if (f > 0.01f)
    {
        g.setColour(mainColor.withAlpha(0.2f));
        g.fillRect(0.0f, 0.0f, f * W, H);
    }
    // Redraws the frame where the band covered it.
    g.setColour(juce::Colours::white);
    g.drawRect(frame, frameWidth);
}

// A right press belongs to the container, which opens the control editor.
void CompressorWindow::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    // Without a tree no transaction opens, but the drag still writes.
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    mouseDownPosition = event.getPosition();
    // The start values are normalised, 0..1.
    if (firstParameter != nullptr)
        firstStartValue = firstParameter->getValue();
    if (secondParameter != nullptr)
        secondStartValue = secondParameter->getValue();
}

void CompressorWindow::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    const int W = getWidth(), H = getHeight();
    const float D = std::sqrt((float)(W * W + H * H));
    if (D <= 0.0f)
        return;
    const auto moved = event.getPosition() - mouseDownPosition;
    const float dx = (float)moved.x, dy = (float)moved.y;
    // Up and right along the rising diagonal raises the first parameter;
    // down and right along the falling one raises the second, twice as fast.
    const float u = 0.7071f * (dx - dy) / D;
    const float v = 0.7071f * (dx + dy) / (0.5f * D);
    // Each value is an offset from the press, so the result does not drift across drag events.
    if (firstParameter != nullptr)
        writePlainValue(*firstParameter, firstParameter->convertFrom0to1(firstStartValue + u));
    if (secondParameter != nullptr)
        writePlainValue(*secondParameter, secondParameter->convertFrom0to1(secondStartValue + v));
}

CompressorViewContainer::CompressorViewContainer(ZeloraDSP::ParameterUI* feedback, ZeloraDSP::Parameter* first,
                                                 ZeloraDSP::Parameter* second, std::string newTitle)
    : UIContainer(feedback, std::move(newTitle))
{
    window = new CompressorWindow();
    firstParameter = first;
    secondParameter = second;
    needsUpdate = true;
    addAndMakeVisible(window);
}

CompressorViewContainer::~CompressorViewContainer()
{
    delete window;
}

void CompressorViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    window->valueTreeState = &tree;
    if (parameter != nullptr)
    {
        FeedbackBinding feedback;
        feedback.attach(tree, parameter->id);
        // A shorter cell would be read past its end: taken as none.
        if (feedback.hasCell() && feedback.size >= kCellCount)
        {
            window->thresholdCell = feedback.cell;
            window->slopeCell = feedback.cell + 1;
            window->kneeCell = feedback.cell + 2;
            window->peakCell = feedback.cell + 3;
            window->makeupCell = feedback.cell + 4;
        }
    }
    if (firstParameter != nullptr)
        window->firstParameter = tree.getParameter(juce::String(firstParameter->name));
    if (secondParameter != nullptr)
        window->secondParameter = tree.getParameter(juce::String(secondParameter->name));
}

// The whole container repaints on every tick: a colour handed in since the
// last tick shows even while the kernel's values rest.
void CompressorViewContainer::update()
{
    UIContainer::update();
    window->update();
}

void CompressorViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->mainColor = colour;
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds(contentArea(*this));
}

juce::Rectangle<int> CompressorViewContainer::contentArea(const UIContainer& container)
{
    const float left = container.getLeftMargin(), right = container.getRightMargin();
    const float top = container.getTopMargin(), bottom = container.getBottomMargin();
    const float titleHeight = container.titleHeight;
    // Width 200, height 100, margins 5 and title 15 give (5, 20, 190, 75).
    return {(int)left, (int)(titleHeight + top), (int)((float)container.getWidth() - (left + right)),
            (int)((float)container.getHeight() - titleHeight - (top + bottom))};
}
