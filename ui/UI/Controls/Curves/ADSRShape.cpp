/*
 * Draws an envelope outline from four 0..1 proportions as a filled, stroked closed path. paint
 * rebuilds the path only when a proportion or the component size differs from the last drawing.
 */
#include "UI/Controls/Curves/ADSRShape.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Palette.h"

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks(false, false);
}

void ADSRShape::outline(juce::Path& path, float attack, float decay, float sustain, float release, float W, float H)
{
    // For example, with W = 400, attack 0.5 and decay 1, the corners sit at x = 50 and 150. The
    // plateau ends at 250, and release 0.4 ends at 250 + 0.4 × 150 = 310.
    const float q = W / 4.0f;
    const juce::Point<float> p0(0.0f, H);
    const juce::Point<float> p1(attack * q, 0.0f);
    const juce::Point<float> p2(p1.x + decay * q, (1.0f - sustain) * H);
    const juce::Point<float> p3(p2.x + q, (1.0f - sustain) * H);
    const juce::Point<float> p4(p3.x + release * (W - p3.x), H);
    path.clear();
    path.startNewSubPath(p0);
    path.lineTo(p1);
    path.lineTo(p2);
    path.lineTo(p3);
    path.lineTo(p4);
    path.closeSubPath();
}

void ADSRShape::paint(juce::Graphics& g)
{
    const std::array<float, 6> now{attack, decay, sustain, release, (float)getWidth(), (float)getHeight()};
    // The initial -1 entries never equal a real state, so the first paint always builds the path.
    if (now != drawn)
    {
        outline(path, now[0], now[1], now[2], now[3], now[4], now[5]);
        drawn = now;
    }
    g.setColour(Zelora::white.withAlpha(0.2f));
    g.fillPath(path);
    g.setColour(Zelora::white.darker(0.3f));
    g.strokePath(path, juce::PathStrokeType(CommonLookAndFeel::getLineWidth(), juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
}
