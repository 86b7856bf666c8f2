/*
 * Draws the look's buttons: text buttons as pills with centred black text, and toggle buttons as
 * one of four things. These are a box (filled when on, outlined when off), a power or record
 * symbol, a pictogram chosen by the button's text, or fitted text. The look's flags choose the
 * branch. drawToggleButton works out the box geometry, then either draws an icon and returns, or
 * draws the text in whatever colour the earlier steps left current. buildPictogram lays its shapes
 * out in a box whose corner is at 0,0; the caller moves them into place.
 */
#include "LookAndFeel/ButtonLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

void drawFittedCentred(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box)
{
    // At most two lines; drawFittedText may squash the text to make it fit the width.
    g.drawFittedText(text, box, juce::Justification::centred, 2);
}
} // namespace

void ButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool isHighlighted, bool isDown)
{
    // The order matters: highlight brightens the colour, pressed replaces it with white, and grey
    // then dims whichever colour resulted.
    auto colour = isHighlighted ? mainColor.brighter(0.4f) : mainColor;
    if (isDown)
        colour = juce::Colours::white;
    if (isGrey)
        colour = colour.withAlpha(Zelora::kGreyAlpha);
    const float h = (float)button.getHeight();
    g.setColour(colour);
    // A corner radius of half the height turns the ends into semicircles.
    g.fillRoundedRectangle(0.0f, 0.0f, (float)button.getWidth(), h, h / 2.0f);
}

void ButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int height = button.getHeight();
    const float h = (float)height;
    const auto font = getTextButtonFont(button, height);
    // s is the height of the text strip, the font height held to 10%..80% of the button. Example:
    // h = 30 and a 14-pixel font give a strip at y = 15 - 7 = 8, 14 high.
    const float s = std::max(0.1f * h, std::min(0.8f * h, font.getHeight()));
    g.setFont(font);
    g.setColour(juce::Colours::black);
    drawFittedCentred(g, button.getButtonText(), {0, (int)(h / 2.0f - s / 2.0f), button.getWidth(), (int)s});
}

juce::Font ButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    auto font = getValueFont();
    // With bigText the value font's own size is ignored; drawButtonText still limits the strip to
    // 80% of the height.
    if (bigText)
        font.setHeight(0.9f * (float)buttonHeight);
    return font;
}

void ButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const float W = (float)button.getWidth();
    const float H = (float)button.getHeight();
    const bool on = button.getToggleState();
    const float lw = getLineWidth();
    const float rw = getRectLineWidth();

    // 1. The box colour is the current colour.
    auto boxColour = useCustomColours ? (on ? backgroundOnColour : backgroundOffColour) : mainColor;
    if (isGrey)
        boxColour = boxColour.withAlpha(Zelora::kGreyAlpha);
    g.setColour(boxColour);

    float ox = 0.0f, oy = 0.0f;
    float boxW = W, boxH = H;
    // The state and record buttons draw no box; their square only gives the icon's size and
    // position.
    const bool symbol = isStateButton || isRecordButton;
    if (symbol)
    {
        // 2. The symbol square; no box.
        float s = std::min(W, H);
        // Example: W = 40, H = 30 gives s = 30; a state button shrinks it to 18 with ox = 11, oy =
        // 6, and a record button shrinks it to 15.
        if (isStateButton)
            s *= 0.6f;
        if (isRecordButton)
            s *= 0.5f;
        boxW = boxH = s;
        ox = (W - s) / 2.0f;
        oy = (H - s) / 2.0f;
    }
    else
    {
        // 3. The box, filled when on, outlined when off.
        if (forceSquare)
        {
            // A square of the smaller side, centred; without forceSquare the box is the whole
            // button.
            boxW = boxH = std::min(W, H);
            ox = (W - boxW) / 2.0f;
            oy = (H - boxH) / 2.0f;
        }
        const juce::Rectangle<float> box(ox, oy, boxW, boxH);
        if (on)
        {
            g.fillRect(box);
            // After the fill, the current colour becomes the colour that step 5 uses for the text.
            g.setColour(useCustomColours ? textOnColour : juce::Colours::black);
        }
        else
        {
            // The gradient runs from a darker shade at the top to the base colour at the bottom,
            // both at 20% alpha.
            if (usesGradient)
            {
                // The gradient stays the current fill for the outline (and
                // the text without custom colours).
                g.setGradientFill(juce::ColourGradient(backgroundOffColour.darker(1.5f).withAlpha(0.2f), 0.0f, 0.0f,
                                                       backgroundOffColour.withAlpha(0.2f), 0.0f, H, false));
                g.fillRect(box);
            }
            if (drawsOutline)
                g.drawRect(box, rw);
            // Without custom colours or a gradient, off-state text keeps the box colour.
            if (useCustomColours)
                g.setColour(textOffColour);
        }
    }

    if (drawsIcon)
    {
        if (isStateButton)
        {
            // 4. Power symbol: a stroke from the centre up, in a ring open at the top.
            g.setColour(on ? mainColor : mainColor.withAlpha(Zelora::kGreyAlpha));
            juce::Path power;
            // The stroke runs from the square's centre, since ox + boxW / 2 equals W / 2, up to
            // its top edge oy. The ring of radius boxW / 2 meets the square at that same top
            // point.
            power.startNewSubPath(W / 2.0f, H / 2.0f);
            power.lineTo(W / 2.0f, oy);
            // JUCE measures angles clockwise from twelve o'clock, so the span from pi/5 to 9pi/5
            // leaves a 72-degree gap centred on the top, where the stroke passes.
            power.addCentredArc(ox + boxW / 2.0f, oy + boxH / 2.0f, boxW / 2.0f, boxH / 2.0f, 0.0f, kPi / 5.0f,
                                9.0f * kPi / 5.0f, true);
            g.strokePath(power,
                         juce::PathStrokeType(1.5f * lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        else if (isRecordButton)
        {
            const float s = boxW;
            g.setColour(Zelora::white);
            // A white ring 4 line widths outside the symbol square, 3 line widths thick.
            g.drawEllipse(ox - 4.0f * lw, oy - 4.0f * lw, s + 8.0f * lw, s + 8.0f * lw, 3.0f * lw);
            g.setColour(juce::Colours::red);
            // On: a red rounded square 60% of the side, centred. Off: a red disc filling the
            // square.
            if (on)
                g.fillRoundedRectangle(ox + 0.2f * s, oy + 0.2f * s, 0.6f * s, 0.6f * s, 3.0f * lw);
            else
                g.fillEllipse(ox, oy, s, s);
        }
        else
        {
            // The pictogram sits in the box: at the box's corner, so that a
            // forced square shows it inside the square.
            juce::Path strokes, fills;
            // An unknown name draws nothing, and the return below means no text is drawn either.
            if (buildPictogram(button.getButtonText(), boxW, boxH, lw, strokes, fills))
            {
                // The paths were built from 0,0, so moving them by ox, oy puts them inside the
                // box.
                const auto place = juce::AffineTransform::translation(ox, oy);
                strokes.applyTransform(place);
                fills.applyTransform(place);
                g.setColour(isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
                g.strokePath(strokes,
                             juce::PathStrokeType(lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
                g.fillPath(fills);
            }
        }
        // An icon button never reaches the text step.
        return;
    }

    // 5. The text, in the current colour.
    auto text = button.getButtonText();
    // Empty button text falls back to the on or off text.
    if (text.isEmpty())
        text = on ? onText : offText;
    // A limit of 0 or less means no limit. Example: a limit of 3 turns "Legato" into "Leg".
    if (maxTextCharacterCount > 0 && text.length() > maxTextCharacterCount)
        text = text.substring(0, maxTextCharacterCount);
    auto font = getValueFont();
    // The strip height s is held to 10%..90% of H; bigText sets the font to 60% of H but still
    // uses s for the strip.
    const float s = std::max(0.1f * H, std::min(0.9f * H, font.getHeight()));
    font.setHeight(bigText ? 0.6f * H : s);
    g.setFont(font);
    drawFittedCentred(g, text, {0, (int)(H / 2.0f - s / 2.0f), button.getWidth(), (int)s});
}

// Appends the pictogram for `name` to p (lines to stroke) and fills (shapes to fill) inside a tw
// by th box; names not listed return false and add nothing. Example: tw = 40, th = 20 gives x0 =
// 6, x1 = 34, S = 28, yH = 5, ym = 10, yL = 15, A = -10.
bool ButtonLookAndFeel::buildPictogram(const juce::String& name, float tw, float th, float lw, juce::Path& p,
                                       juce::Path& fills)
{
    const float x0 = 0.15f * tw;
    const float x1 = 0.85f * tw;
    const float S = 0.7f * tw;
    const float xm = x0 + S / 2.0f;
    const float yH = 0.25f * th;
    const float yL = 0.75f * th;
    const float ym = 0.5f * th;
    // A is negative because y grows downwards: adding A moves up, and yL + A lands exactly on yH.
    const float A = -0.5f * th;

    // A polyline through (fraction of the span, y) points.
    const auto polyline = [&](std::initializer_list<std::pair<float, float>> points) {
        bool first = true;
        for (auto [f, y] : points)
        {
            if (first)
                p.startNewSubPath(x0 + f * S, y);
            else
                p.lineTo(x0 + f * S, y);
            first = false;
        }
    };
    // A filled circle of radius r centred at cx, cy.
    const auto dot = [&](float cx, float cy, float r) { fills.addEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r); };

    if (name == "sin")
    {
        p.startNewSubPath(x0, ym);
        // 200 steps across S; the argument reaches 199 / (10 pi), about 6.34, so roughly one full
        // cycle. The amplitude of A/2 makes the peaks touch yH and yL, and the curve rises first
        // because A is negative.
        for (int i = 0; i < 200; ++i)
            p.lineTo(x0 + (float)i * S / 200.0f, ym + std::sin((float)i / (10.0f * kPi)) * A / 2.0f);
    }
    else if (name == "tri")
        polyline({{0.0f, ym}, {0.25f, yH}, {0.75f, yL}, {1.0f, ym}});
    else if (name == "saw")
        polyline({{0.0f, yL}, {1.0f, yH}, {1.0f, yL}});
    else if (name == "isaw")
        polyline({{0.0f, yH}, {1.0f, yL}, {1.0f, yH}});
    else if (name == "sqr")
        polyline({{0.0f, ym}, {0.0f, yH}, {0.5f, yH}, {0.5f, yL}, {1.0f, yL}, {1.0f, ym}});
    else if (name == "rand")
    {
        // Six flat steps, each at yL plus heights[k] thousandths of A. The amplitude and the x
        // positions are truncated to whole pixels.
        const int heights[] = {400, 753, 104, 333, 912, 543};
        const int amplitude = (int)A;
        // The path starts at mid-height, so the first lineTo jumps vertically to step 0's level.
        p.startNewSubPath(x0, ym);
        for (int k = 0; k < 6; ++k)
        {
            const float y = (float)(int)((float)(heights[k] * amplitude) / 1000.0f) + yL;
            p.lineTo((float)(int)(x0 + (float)k * S / 6.0f), y);
            p.lineTo((float)(int)(x0 + (float)(k + 1) * S / 6.0f), y);
        }
    }
    else if (name == "lowpass")
    {
        // A flat run at 0.75A above yL. The cubic's second control point sits 1.5A above yL, so
        // the curve swings above the flat level before falling to yL at x1.
        const float y0 = yL + 0.75f * A;
        p.startNewSubPath(x0, y0);
        p.lineTo(x0 + 0.4f * S, y0);
        p.cubicTo(x0 + 0.69f * S, y0, x0 + 0.7f * S, yL + 1.5f * A, x1, yL);
    }
    else if (name == "hipass")
    {
        // The lowpass shape mirrored: it rises from yL through a swing past the upper level, then
        // runs flat at 0.75A to x1.
        p.startNewSubPath(x0, yL);
        p.cubicTo(x0 + 0.3f * S, yL + 1.5f * A, x0 + 0.29f * S, yL + 0.75f * A, x0 + 0.6f * S, yL + 0.75f * A);
        p.lineTo(x1, yL + 0.75f * A);
    }
    else if (name == "bandpass")
    {
        p.startNewSubPath(x0, yL);
        p.lineTo(x0 + 0.25f * S, yL);
        // Both control points are at yL + 1.15A. A cubic's midpoint is (P0 + 3P1 + 3P2 + P3) / 8,
        // so the hump peaks 6/8 x 1.15A, about 0.86A, above yL.
        p.cubicTo(x0 + 0.5f * S, yL + 1.15f * A, x0 + 0.5f * S, yL + 1.15f * A, x0 + 0.75f * S, yL);
        p.lineTo(x1, yL);
    }
    else if (name == "notch")
    {
        const float y0 = yL + 0.75f * A;
        p.startNewSubPath(x0, y0);
        p.lineTo(x0 + 0.35f * S, y0);
        // The control points lie 0.15A below yL. The midpoint works out to (2(yL + 0.75A) + 6(yL -
        // 0.15A)) / 8 = yL + 0.075A, so the dip stops just above yL.
        p.cubicTo(x0 + 0.5f * S, yL - 0.15f * A, x0 + 0.5f * S, yL - 0.15f * A, x0 + 0.65f * S, y0);
        p.lineTo(x1, y0);
    }
    else if (name == "lowshelf")
    {
        const float y0 = yL + 0.35f * A;
        const float y1 = yL + 0.75f * A;
        p.startNewSubPath(x0, y0);
        p.lineTo(x0 + 0.25f * S, y0);
        // An S-curve from the lower level at 0.35A up to the higher level at 0.75A, both measured
        // from yL, with matching tangents at each end.
        p.cubicTo(x0 + 0.5f * S, y0, x0 + 0.5f * S, y1, x0 + 0.75f * S, y1);
        p.lineTo(x1, y1);
    }
    else if (name == "stop")
        polyline({{0.0f, yH}, {0.2f, yH}, {0.2f, yL}, {0.8f, yL}, {0.8f, yH}, {1.0f, yH}});
    else if (name == "rampUpAndDown")
        polyline({{0.0f, yH}, {0.2f, yH}, {0.4f, yL}, {0.6f, yL}, {0.8f, yH}, {1.0f, yH}});
    else if (name == "rampDown")
        polyline({{0.0f, yH}, {0.2f, yH}, {0.5f, yL}, {0.8f, yL}, {0.8f, yH}, {1.0f, yH}});
    else if (name == "rampUp")
        polyline({{0.0f, yH}, {0.2f, yH}, {0.2f, yL}, {0.5f, yL}, {0.8f, yH}, {1.0f, yH}});
    else if (name == "serial")
    {
        const float q = S / 4.0f, r = S / 10.0f;
        p.startNewSubPath(x1, ym);
        p.lineTo(xm, ym);
        for (int i = 0; i < 4; ++i)
        {
            // The four branch heights lie 1/8, 3/8, 5/8 and 7/8 of the way from yL to yH.
            const float yi = yL + ((float)i + 0.5f) * A / 4.0f;
            // Each branch starts its own subpath at the centre, so the branches meet only at (xm,
            // ym).
            p.startNewSubPath(xm, ym);
            p.lineTo(x0 + q, yi);
            p.lineTo(x0, yi);
        }
        dot(x1 - q, ym, r);
    }
    else if (name == "parallel2")
    {
        const float q = S / 4.0f, r = S / 10.0f, x6 = x0 + S / 6.0f;
        p.startNewSubPath(x1, ym);
        p.lineTo(x1 - q, ym);
        for (float f : {0.5f, 1.5f})
        {
            // The two branches sit at 1/4 and 3/4 of the span; each splits again A/8 above and
            // below its own level.
            const float yb = yL + f * A / 2.0f;
            p.startNewSubPath(x1 - q, ym);
            p.lineTo(xm, yb);
            p.lineTo(x0 + q, yb);
            for (float gap : {-0.5f, 0.5f})
            {
                const float yc = yb + gap * A / 4.0f;
                p.startNewSubPath(x0 + q, yb);
                p.lineTo(x6, yc);
                p.lineTo(x0, yc);
            }
            dot(xm, yb, r);
        }
    }
    else if (name == "parallel4")
    {
        const float q = S / 4.0f, r = S / 10.0f;
        p.startNewSubPath(x1, ym);
        p.lineTo(x1 - q, ym);
        for (int i = 0; i < 4; ++i)
        {
            // The same four heights as serial, here fanning out from x1 - q towards the left edge,
            // with a dot on each branch.
            const float yi = yL + ((float)i + 0.5f) * A / 4.0f;
            p.startNewSubPath(x1 - q, ym);
            p.lineTo(xm, yi);
            p.lineTo(x0, yi);
            dot(x0 + q, yi, r);
        }
    }
    else if (name == "forward")
    {
        // a is 0.2 th. The arrowhead's tip is at x1, where a vertical bar runs from yH to yL.
        const float a = 0.4f * (yL - yH);
        p.startNewSubPath(x0, ym);
        p.lineTo(x1, ym);
        p.startNewSubPath(x1, yH);
        p.lineTo(x1, yL);
        fills.addTriangle(x1, ym, x1 - a, ym - a, x1 - a, ym + a);
    }
    else if (name == "forward/forward")
    {
        const float a = 0.4f * (yL - yH);
        p.startNewSubPath(x0, ym - a);
        // The shafts stop one line width short of x1, where the arrowheads' tips are.
        p.lineTo(x1 - lw, ym - a);
        p.startNewSubPath(x0, ym + a);
        p.lineTo(x1 - lw, ym + a);
        // Each head's tip sits on its shaft's level at x1, with its base at x1 - a spanning 2a.
        fills.addTriangle(x1, ym - a, x1 - a, ym, x1 - a, ym - 2.0f * a);
        fills.addTriangle(x1, ym + a, x1 - a, ym, x1 - a, ym + 2.0f * a);
    }
    else if (name == "forward/backward")
    {
        const float a = 0.4f * (yL - yH);
        p.startNewSubPath(x0, ym - a);
        p.lineTo(x1 - lw, ym - a);
        p.startNewSubPath(x0 + lw, ym + a);
        p.lineTo(x1, ym + a);
        fills.addTriangle(x1, ym - a, x1 - a, ym, x1 - a, ym - 2.0f * a);
        // The lower arrow points left: its tip is at x0, and its shaft starts one line width to
        // the right of it.
        fills.addTriangle(x0, ym + a, x0 + a, ym, x0 + a, ym + 2.0f * a);
    }
    else
        return false;
    // Reached only after one of the named shapes has been added.
    return true;
}
