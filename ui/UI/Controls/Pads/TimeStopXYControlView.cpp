#include "UI/Controls/Pads/TimeStopXYControlView.h"

#include <cmath>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Fonts.h"
#include "Processors/PlainValueWrite.h"

namespace
{
// A point `radius` from the design box's centre, `angle` clockwise from
// twelve o'clock.
juce::Point<float> polar(float angle, float radius)
{
    return {50.0f + radius * std::sin(angle), 50.0f - radius * std::cos(angle)};
}

// One edge of the band: a spiral from `from` to `to` (points in the design
// box) turning by `turn` radians (clockwise positive), the radius changing
// evenly with the angle, as `segments` cubic pieces. The path already stands
// at `from`.
void addSpiralEdge(juce::Path& path, juce::Point<float> from, juce::Point<float> to, float turn, int segments)
{
    const juce::Point<float> centre(50.0f, 50.0f);
    const float r0 = from.getDistanceFrom(centre);
    const float r1 = to.getDistanceFrom(centre);
    const float a0 = std::atan2(from.x - centre.x, centre.y - from.y);
    const float a1 = std::atan2(to.x - centre.x, centre.y - to.y) + turn;
    const float da = a1 - a0;
    const float dr = r1 - r0;
    // Derivative of the point along the edge, per unit of the parameter u.
    const auto slope = [&](float u) {
        const float a = a0 + u * da;
        const float r = r0 + u * dr;
        return juce::Point<float>(dr * std::sin(a) + r * da * std::cos(a), -dr * std::cos(a) + r * da * std::sin(a));
    };
    const float h = 1.0f / (float)segments;
    for (int i = 0; i < segments; ++i)
    {
        const float u0 = (float)i * h;
        const float u1 = (float)(i + 1) * h;
        const auto p0 = polar(a0 + u0 * da, r0 + u0 * dr);
        const auto p3 = i == segments - 1 ? to : polar(a0 + u1 * da, r0 + u1 * dr);
        const auto c1 = p0 + slope(u0) * (h / 3.0f);
        const auto c2 = p3 - slope(u1) * (h / 3.0f);
        path.cubicTo(c1, c2, p3);
    }
}
} // namespace

TimeStopXYControlView::TimeStopXYControlView()
{
    drawThumb = false;
    timeLabel = new juce::Label();
    holdingLabel = new juce::Label();
    addAndMakeVisible(timeLabel);
    addAndMakeVisible(holdingLabel);
    // A press anywhere on the pad triggers, in the corner of the readouts too.
    timeLabel->setInterceptsMouseClicks(false, false);
    holdingLabel->setInterceptsMouseClicks(false, false);
    holdingLabel->setText({}, juce::dontSendNotification);
}

TimeStopXYControlView::~TimeStopXYControlView()
{
    // The effect must not stay stopped because the pad went away mid-press.
    if (isMouseDown && triggerHostParameter != nullptr)
        writePlainValue(*triggerHostParameter, 0.0f);
    delete holdingLabel;
    delete timeLabel;
}

juce::Path TimeStopXYControlView::makeSpiral()
{
    constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
    const juce::Point<float> start(49.8f, 20.27f);      // inner edge, radius about 30
    const juce::Point<float> turnPoint(49.81f, 12.08f); // about 38: the inner edge meets the outer
    const juce::Point<float> end(49.76f, 3.9f);         // outer edge, about 46
    juce::Path spiral;
    spiral.startNewSubPath(start);
    addSpiralEdge(spiral, start, turnPoint, -kTwoPi, 24); // once round anticlockwise
    addSpiralEdge(spiral, turnPoint, end, kTwoPi, 24);    // and back clockwise
    spiral.closeSubPath();
    return spiral;
}

void TimeStopXYControlView::setSpeed(float newSpeed)
{
    speed = newSpeed;
    repaint();
}

void TimeStopXYControlView::setIsTriggerHolding(bool holding)
{
    isTriggerHolding = holding;
    frameCount = 0;
    holdingLabel->setText(holding ? "HOLDING..." : "", juce::dontSendNotification);
    repaint();
}

void TimeStopXYControlView::update()
{
    if (needsRepaint.exchange(false, std::memory_order_relaxed) || isTriggerHolding)
    {
        repaint();
        ++frameCount;
    }
}

void TimeStopXYControlView::mouseDown(const juce::MouseEvent& event)
{
    XYControlView::mouseDown(event);
    // Written after the press opened its transaction, so the trigger joins it.
    if (!event.mods.isRightButtonDown() && triggerHostParameter != nullptr)
        writePlainValue(*triggerHostParameter, 1.0f);
}

void TimeStopXYControlView::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
    {
        if (triggerHostParameter != nullptr)
            writePlainValue(*triggerHostParameter, 0.0f);
        // Shown at rest; X and Y stay where the drag left them.
        xLocation.store(0.0f, std::memory_order_relaxed);
        yLocation.store(0.0f, std::memory_order_relaxed);
        repaint();
    }
    isMouseDown = false;
}

float TimeStopXYControlView::triggerValue() const
{
    return triggerHostParameter != nullptr ? triggerHostParameter->convertFrom0to1(triggerHostParameter->getValue())
                                           : 0.0f;
}

void TimeStopXYControlView::paint(juce::Graphics& g)
{
    XYControlView::paint(g);
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float T = triggerValue();
    const float lw = CommonLookAndFeel::getLineWidth();

    if (isTriggerHolding)
    {
        g.setColour(juce::Colours::white.withAlpha(0.2f + 0.2f * (std::cos(0.4f * (float)frameCount) + 1.0f)));
        g.fillAll();
    }

    const float side = T != 0.0f ? H / 3.4f : H / 3.6f;
    g.setColour(isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    g.fillRoundedRectangle((W - side) / 2.0f, (H - side) / 2.0f, side, side, 0.1f * side);

    // The readout changes only when the shown milliseconds do.
    const int milliseconds = T != 0.0f ? (int)(yLocation.load(std::memory_order_relaxed) * 1950.0f + 50.0f) : -1;
    if (milliseconds != shownTime)
    {
        shownTime = milliseconds;
        timeLabel->setText(milliseconds < 0 ? juce::String() : juce::String(milliseconds) + "ms",
                           juce::dontSendNotification);
    }
    if (T == 1.0f)
    {
        curvePath.clear();
        const float left = inset, right = inset + boxWidth;
        const float bottom = H - inset, top = H - boxHeight - inset;
        curvePath.startNewSubPath(left, bottom);
        curvePath.lineTo(right, bottom);
        curvePath.lineTo(right, top);
        curvePath.lineTo(left, top);
        curvePath.lineTo(left, bottom);
        const float k = (2.0f * xLocation.load(std::memory_order_relaxed) - 1.0f) * 4.0f;
        const float exponent = k > 0.0f ? 1.0f / (0.3f * k + 1.0f) : 1.0f - k;
        for (int i = 0; i <= 40; ++i)
        {
            const float t = (float)i / 40.0f;
            const juce::Point<float> p(inset + t * boxWidth, top + boxHeight * std::pow(t, exponent));
            if (i == 0)
                curvePath.startNewSubPath(p);
            else
                curvePath.lineTo(p);
        }
        g.setColour(juce::Colours::white);
        g.strokePath(curvePath,
                     juce::PathStrokeType(1.5f * lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The spiral shows as a pie slice of `speed` of a full turn.
    piePath.clear();
    piePath.startNewSubPath((float)(getWidth() / 2), (float)(getHeight() / 2));
    piePath.addArc(0.0f, 0.0f, W, H, 0.0f, speed * juce::MathConstants<float>::twoPi, false);
    piePath.closeSubPath();
    if (spiralPath.isEmpty())
    {
        spiralPath = makeSpiral();
        spiralPath.applyTransform(juce::AffineTransform::scale(H / 100.0f).translated((W - H) / 2.0f, 0.0f));
    }
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(piePath);
    g.setColour(isGrey ? mainColor.withAlpha(0.4f) : mainColor);
    g.fillPath(spiralPath);
}

void TimeStopXYControlView::resized()
{
    XYControlView::resized();
    spiralPath.clear();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    boxHeight = 0.1f * H;
    boxWidth = 0.16f * W;
    inset = 0.015f * W;
    timeLabel->setBounds(0, (int)(H - 2.0f * boxHeight - inset), (int)(2.0f * boxWidth), (int)boxHeight);
    holdingLabel->setBounds(0, (int)(H - boxHeight - inset), (int)(2.0f * boxWidth), (int)boxHeight);
    auto font = Zelora::getFontLight();
    font.setHeight(0.7f * boxHeight);
    timeLabel->setFont(font);
    font.setHeight(0.8f * boxHeight);
    holdingLabel->setFont(font);
}
