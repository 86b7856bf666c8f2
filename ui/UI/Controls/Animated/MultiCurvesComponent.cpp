/*
 * Draws the delay picture as one path per delay line and channel, rebuilt on every frame from the
 * public settings and the animation time. The setters and initCurves only store values, which the
 * next 60 Hz frame picks up. resized() derives the vertical centre and the x and phase steps that
 * paint() uses, and update() advances the time that scrolls the curves. A single Path member is
 * cleared and refilled for each curve.
 */
#include "UI/Controls/Animated/MultiCurvesComponent.h"

#include <cmath>

#include "LookAndFeel/CommonLookAndFeel.h"

MultiCurvesComponent::MultiCurvesComponent()
{
    // Line l takes colour l, and the second channel uses a darker shade of it.
    const juce::Colour colours[kMaxDelayLines] = {Zelora::blue, Zelora::green, Zelora::orange, Zelora::red};
    for (int l = 0; l < kMaxDelayLines; ++l)
    {
        lineColours[l][0] = colours[l];
        lineColours[l][1] = colours[l].darker(0.4f);
    }
    // This leaves room for the start, one point per step and the end point, so refilling the path
    // for each curve does not need to grow it.
    curve.preallocateSpace(3 * (int)(pointCount + 4));
    setOpaque(false);
    // Starts the animation timer, so update() and a repaint follow each frame.
    setFramesPerSecond(60);
}

void MultiCurvesComponent::setWidth(float value)
{
    width = value;
}

void MultiCurvesComponent::setOffset(float value)
{
    offset = value;
}

void MultiCurvesComponent::setFeedback(float value)
{
    feedback = value;
}

void MultiCurvesComponent::setLeftDepth(float value)
{
    leftDepth = value;
}

void MultiCurvesComponent::setRightDepth(float value)
{
    rightDepth = value;
}

void MultiCurvesComponent::setRate(float value)
{
    rate = value;
}

void MultiCurvesComponent::setEqualDepth(bool value)
{
    equalDepth = value;
}

void MultiCurvesComponent::setDelayLinesCount(int value)
{
    // The count is clamped because paint() indexes lineColours by line.
    delayLinesCount = juce::jlimit(1, kMaxDelayLines, value);
}

void MultiCurvesComponent::initCurves(int newDelayLinesCount, float newOffset, float newWidth, float newRightDepth,
                                      float newLeftDepth, bool newEqualDepth, float newFeedback, float newRate)
{
    delayLinesCount = juce::jlimit(1, kMaxDelayLines, newDelayLinesCount);
    offset = newOffset;
    width = newWidth;
    rightDepth = newRightDepth;
    leftDepth = newLeftDepth;
    equalDepth = newEqualDepth;
    feedback = newFeedback;
    rate = newRate;
}

void MultiCurvesComponent::mouseDown(const juce::MouseEvent&)
{
    isPaused = !isPaused;
}

void MultiCurvesComponent::update()
{
    if (!isPaused)
        elapsedMs += (float)getMillisecondsSinceLastUpdate();
}

void MultiCurvesComponent::resized()
{
    centreY = (float)(getHeight() / 2);
    // pointCount steps span the width, and 4π across them gives two full sine periods; for
    // example, 700 px wide gives xStep = 10 and phaseStep ≈ 0.18.
    xStep = (float)getWidth() / pointCount;
    phaseStep = 4.0f * pi / pointCount;
}

// Later channels and lines are drawn first, so the first channel's first
// line lies on top.
void MultiCurvesComponent::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float lw = CommonLookAndFeel::getLineWidth();
    // Delay times above 30 leave the background at its darkest.
    const float brightness = std::max(0.0f, (30.0f - delayTime) / 10.0f);
    g.setColour(Zelora::blue.darker(0.4f).brighter(brightness).withAlpha(0.05f));
    g.fillAll();

    // This is the scroll offset in points, and subtracting it from i moves the curve to the right;
    // rate 4 after 1000 ms gives 2 / 30 x 1000 x 0.4 ≈ 26.7 points.
    const float s = std::sqrt(std::max(0.0f, rate)) / 30.0f * elapsedMs * 0.4f;
    const int lines = juce::jlimit(1, kMaxDelayLines, delayLinesCount);
    for (int c = channelCount - 1; c >= 0; --c)
    {
        for (int l = lines - 1; l >= 0; --l)
        {
            // The second channel, or both channels with equalDepth, uses rightDepth; the amplitude
            // is depth times half the height, so depth 1 reaches the top and bottom.
            const float depth = c == 1 || equalDepth ? rightDepth : leftDepth;
            // The phase is in periods: the second channel lags by width / 2 and line l by offset x
            // l / (2 x lines); for example, width 0.6 shifts the second channel by 0.3 period.
            const float phase = 2.0f * pi * (-width * (float)c * 0.5f - offset * (float)l * 0.5f / (float)lines);
            curve.clear();
            curve.startNewSubPath(0.0f, centreY);
            for (float i = 0.0f; i <= pointCount; i += 1.0f)
                curve.lineTo(i * xStep, centreY + std::sin((i - s) * phaseStep + phase) * centreY * depth);
            curve.lineTo(W, centreY);
            g.setColour(lineColours[l][c == 0 ? 0 : 1]);
            // Feedback 0.5 strokes the curve at 1.5 times the look-and-feel line width.
            g.strokePath(curve, juce::PathStrokeType((feedback + 1.0f) * lw));
        }
    }
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), (int)lw);
}
