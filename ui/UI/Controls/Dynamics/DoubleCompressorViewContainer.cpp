/*
 * Draws a two-threshold compressor curve and lets a press drag both threshold parameters. The
 * container's setters store slopes, knee and lower-part visibility as pending values in the
 * window. On each tick, the window's update() takes those values, the two thresholds from the host
 * tree and the peak level from the kernel cell, and repaints if any of them changed. paint()
 * rebuilds the curve from the values taken, strokes it, then closes it along the bottom and uses
 * it as a clip for the peak band. The window reads the container's peakViewState through a
 * pointer, so state and mute changes reach it without copying.
 */
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Instrument/DSPKernel.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/FeedbackBinding.h"

namespace
{
// A value fit for drawing: what is not a number draws as 0, and absurd
// magnitudes are held where they still make finite coordinates.
float drawable(float v)
{
    // std::isfinite rejects both NaN and infinities, so neither can reach a path coordinate.
    return std::isfinite(v) ? std::clamp(v, -1.0e4f, 1.0e4f) : 0.0f;
}

// Copies `from` into `to` when it differs (a NaN counts as a change).
template <typename T>
void takeInto(T from, T& to, bool& changed)
{
    // A NaN never compares equal, so a NaN source is stored and flagged as changed on every call.
    if (from == to)
        return;
    to = from;
    changed = true;
}

float plainValue(const juce::RangedAudioParameter& p)
{
    // Host parameters hold a 0..1 value; this turns it into the parameter's own range, such as dB.
    return p.convertFrom0to1(p.getValue());
}
} // namespace

DoubleCompressorWindow::DoubleCompressorWindow(bool* viewState) : peakViewState(viewState)
{
}

float DoubleCompressorWindow::normalizeDbValue(float dB) const
{
    // With a dbRange of 60, -12 dB gives 48 / 60 = 0.8; -70 dB is clamped to 0 and +6 dB to 1.
    return std::clamp((dB + dbRange) / dbRange, 0.0f, 1.0f);
}

float DoubleCompressorWindow::ratioToDbValue(float n) const
{
    return ThresholdDrag::heightToDb(n, dbRange);
}

void DoubleCompressorWindow::update()
{
    // Cleared each tick so that repaint() runs only for a value taken in this call.
    changed = false;
    if (upperThresholdParameter != nullptr)
        takeInto(plainValue(*upperThresholdParameter), upperThreshold, changed);
    // Pending values can be set at any time by the container's setters; they only reach the
    // drawing here, once per tick.
    takeInto(pendingAboveSlope, aboveSlope, changed);
    if (lowerThresholdParameter != nullptr)
        takeInto(plainValue(*lowerThresholdParameter), lowerThreshold, changed);
    takeInto(pendingBelowSlope, belowSlope, changed);
    // Without a cell there is no level to show: the last one stays.
    if (peakCell != nullptr)
        takeInto(ZeloraDSP::DSPKernel::readFeedback(peakCell), peakLevel, changed);
    takeInto(pendingKnee, knee, changed);
    takeInto(pendingBelowVisible, belowVisible, changed);
    if (changed)
        repaint();
}

const juce::Path& DoubleCompressorWindow::buildCurvePath()
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const auto toScreen = [W, H](float xn, float yn) { return juce::Point<float>(xn * W, (1.0f - yn) * H); };
    // All curve values are fractions of the grid: with a dbRange of 60, an upper threshold of -12
    // dB gives U = 0.8 and a 6 dB knee gives k = 0.1.
    const float U = (drawable(upperThreshold) + dbRange) / dbRange;
    const float a = drawable(aboveSlope);
    const float k = drawable(knee) / dbRange;
    // With the lower part hidden, L = 0 and b = 1 turn the lower segment into the 1:1 line from
    // the bottom-left corner.
    const float L = belowVisible ? (drawable(lowerThreshold) + dbRange) / dbRange : 0.0f;
    const float b = belowVisible ? drawable(belowSlope) : 1.0f;

    auto& path = curvePath;
    path.clear();
    // The below-slope line y = L + b(x - L), taken at x = 0: for L = 0.5 and b = 2 it starts at y
    // = -0.5, under the bottom edge, and reaches (0.4, 0.3) at the knee with k = 0.1.
    path.startNewSubPath(toScreen(0.0f, L * (1.0f - b)));
    path.lineTo(toScreen(L - k, L - b * k));
    // Bends that overlap are pulled to their common midpoint; apart, both
    // points stay where they are.
    auto lowerEnd = toScreen(L + k, L + k);
    auto upperStart = toScreen(U - k, U - k);
    const auto middle = (lowerEnd + upperStart) * 0.5f;
    // Screen y grows downward, so the min on x and the max on y keep the lower bend's end no
    // further right or up than the midpoint; the upper start mirrors this.
    lowerEnd = {std::min(lowerEnd.x, middle.x), std::max(lowerEnd.y, middle.y)};
    upperStart = {std::max(upperStart.x, middle.x), std::min(upperStart.y, middle.y)};
    path.quadraticTo(toScreen(L, L), lowerEnd);
    path.lineTo(upperStart);
    path.quadraticTo(toScreen(U, U), toScreen(U + k, U + a * k));
    // Above the upper bend the slope is a up to the right edge: U = 0.8 and a = 0.5 end at 0.9.
    path.lineTo(toScreen(1.0f, U + a * (1.0f - U)));
    return path;
}

void DoubleCompressorWindow::paint(juce::Graphics& g)
{
    // A zero-size window has nothing to draw.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    diagonal.paint(g, (float)getWidth(), (float)getHeight(),
                   isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    paintCurve(g);
}

void DoubleCompressorWindow::paintCurve(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const auto white = isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white;
    buildCurvePath();
    g.setColour(isGrey ? mainColor.withAlpha(0.5f) : mainColor);
    g.strokePath(curvePath, juce::PathStrokeType(CommonLookAndFeel::getLineWidth()));

    // Stroking has already happened; the curve is closed only now, so the bottom edges are never
    // stroked and the same path serves as the clip for the area under the curve.
    curvePath.lineTo(W, H);
    curvePath.lineTo(0.0f, H);
    curvePath.closeSubPath();
    const juce::Rectangle<float> frame(0.0f, 0.0f, W, H);
    const float frameWidth = CommonLookAndFeel::getRectLineWidth();
    g.setColour(white);
    // The frame is drawn unclipped here and again after the band, so the band does not cover the
    // frame where both lie under the curve.
    g.drawRect(frame, frameWidth);

    // The clip set below is undone when this scope ends.
    juce::Graphics::ScopedSaveState save(g);
    g.reduceClipRegion(curvePath);
    if (peakViewState != nullptr && *peakViewState)
    {
        const float f = CompressorWindow::peakBandFraction(peakLevel);
        // A band under 1 % of the width is not drawn.
        if (f > 0.01f)
        {
            g.setColour(mainColor.withAlpha(0.2f));
            g.fillRect(0.0f, 0.0f, f * W, H);
        }
    }
    g.setColour(white);
    g.drawRect(frame, frameWidth);
}

// A right press belongs to the container, which opens the control editor.
void DoubleCompressorWindow::mouseDown(const juce::MouseEvent& event)
{
    // The press stops here unless the base's beginPress returns true.
    if (!beginPress(event))
        return;
    // A press anywhere takes both thresholds; one the tree lacks is skipped.
    for (auto* p : {upperThresholdParameter, lowerThresholdParameter})
        if (p != nullptr)
            draggedParameters.push_back({p, normalizeDbValue(plainValue(*p))});
}

DoubleCompressorViewContainer::DoubleCompressorViewContainer(ZeloraDSP::ParameterUI* peak,
                                                             ZeloraDSP::Parameter* upperThreshold,
                                                             ZeloraDSP::Parameter* lowerThreshold, std::string newTitle)
    : UIContainer(peak, std::move(newTitle))
{
    // The window keeps the address of this container's peakViewState, so it must not outlive the
    // container; the destructor deletes it.
    window = new DoubleCompressorWindow(&peakViewState);
    needsUpdate = true;
    upperThresholdParameter = upperThreshold;
    lowerThresholdParameter = lowerThreshold;
    addAndMakeVisible(window);
}

DoubleCompressorViewContainer::~DoubleCompressorViewContainer()
{
    delete window;
}

void DoubleCompressorViewContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    window->valueTreeState = &tree;
    // The Parameter's name is used as the tree's parameter ID; a name the tree lacks leaves the
    // window's pointer null.
    if (upperThresholdParameter != nullptr)
        window->upperThresholdParameter = tree.getParameter(juce::String(upperThresholdParameter->name));
    if (lowerThresholdParameter != nullptr)
        window->lowerThresholdParameter = tree.getParameter(juce::String(lowerThresholdParameter->name));
    if (parameter != nullptr)
    {
        FeedbackBinding feedback;
        feedback.attach(tree, parameter->id);
        peakCell = feedback.cell;
        // The window's cell is replaced only when one is found, so a cell set earlier through
        // setPeakBuffer is otherwise kept.
        if (peakCell != nullptr)
            window->peakCell = peakCell;
    }
}

void DoubleCompressorViewContainer::update()
{
    window->update();
}

void DoubleCompressorViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    window->mainColor = colour;
}

void DoubleCompressorViewContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    window->isGrey = grey;
}

void DoubleCompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds(CompressorViewContainer::contentArea(*this));
}

void DoubleCompressorViewContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    std::vector<ControlParameter> parameters;
    for (auto* p : {upperThresholdParameter, lowerThresholdParameter})
        if (p != nullptr)
            parameters.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
    if (!parameters.empty())
        delegate->onRightClickOnControl(parameters);
}

void DoubleCompressorViewContainer::setAboveRatio(float ratio)
{
    // A ratio of 4 gives a slope of 0.25; a NaN fails the test and is ignored.
    if (ratio > 0.0f)
        window->pendingAboveSlope = 1.0f / ratio;
}

void DoubleCompressorViewContainer::setBelowRatio(float ratio)
{
    if (ratio > 0.0f)
        window->pendingBelowSlope = 1.0f / ratio;
}

void DoubleCompressorViewContainer::setKneeValue(float knee)
{
    window->pendingKnee = knee;
}

void DoubleCompressorViewContainer::setPeakBuffer(float* cell)
{
    window->peakCell = cell;
}

void DoubleCompressorViewContainer::setBelowCompressorVisibility(bool visible)
{
    window->pendingBelowVisible = visible;
    // Calling update() right away takes the pending flag without waiting for the editor tick.
    update();
}

void DoubleCompressorViewContainer::setCompressorViewState(bool on)
{
    compressorState = on;
    // The peak band needs the compressor on and unmuted, while greying depends on the state alone.
    peakViewState = on && !compressorMute;
    setIsGrey(!on);
}

void DoubleCompressorViewContainer::setCompressorViewMute(bool mute)
{
    compressorMute = mute;
    peakViewState = compressorState && !mute;
    setIsGrey(!compressorState);
}

void DoubleCompressorViewContainer::computePeakViewState()
{
    peakViewState = compressorState && !compressorMute;
    // The window is repainted directly because peakViewState is not among the values update()
    // compares.
    window->repaint();
}

void DoubleCompressorViewContainer::computeGreyState()
{
    setIsGrey(!compressorState);
}
