/*
 * Paints the controls' knobs and faders, and the pictograms some knobs show instead of a value.
 * Each draw call first runs checkCache, which empties the three paths when the value, bounds or
 * grey state changed. Paths are rebuilt only while empty, so an unchanged control repaints from
 * its cached paths. setModulatedValue empties them too, because the modulated value is not part of
 * the cache key. Texts come from valueText, then valueStrings, then the parameter.
 */
#include "LookAndFeel/SliderLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
// The names list in drawImage and the weight and shape arrays in drawWaveForm all have this size
// and share one order: cos, sin, tri, saw, sqr.
constexpr int kOscillatorKinds = 5;
} // namespace

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

void SliderLookAndFeel::setModulatedValue(float value, bool isOn)
{
    isModulated = isOn;
    modulatedValue = value;
    mainPath.clear();
    imagePath.clear();
    modulationPath.clear();
}

std::string SliderLookAndFeel::textValue(juce::Slider& slider)
{
    if (valueText.isNotEmpty())
        return valueText.toStdString();
    const double value = slider.getValue();
    if (!valueStrings.empty())
    {
        // A value past the list (the control sizes its range to it) shows
        // its own text rather than reading outside the list.
        const auto index = (long long)value;
        // The cast truncates toward zero: 2.7 shows entry 2. With a three-entry list, values from
        // 3.0 up fall back to the parameter's text.
        if (index >= 0 && index < (long long)valueStrings.size())
            return valueStrings[(size_t)index];
    }
    return updateValueText((float)value);
}

void SliderLookAndFeel::checkCache(juce::Slider& slider, int x, int y, int width, int height)
{
    const float value = (float)slider.getValue();
    const Bounds bounds{x, y, width, height};
    // The grey state is part of the key: the modulation is only built while
    // not grey, so paths built while grey must not outlive the grey state.
    if (value != lastValue || !(bounds == lastBounds) || isGrey != lastGrey)
    {
        lastValue = value;
        lastBounds = bounds;
        lastGrey = isGrey;
        mainPath.clear();
        imagePath.clear();
        modulationPath.clear();
    }
}

void SliderLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    checkCache(slider, x, y, width, height);
    const float vm = getVerticalMargin();
    const float lw = getLineWidth();
    const float cx = (float)x + (float)width / 2.0f;
    const float cy = (float)y + (float)height / 2.0f;
    const float R = (float)std::min(width / 2, height / 2);
    const float range = rotaryEndAngle - rotaryStartAngle;

    if (mainPath.isEmpty())
    {
        const float r = R - vm;
        const float angle = rotaryStartAngle + sliderPos * range;
        // A ring open by 36 degrees at the bottom with the value dot in the
        // opening, then turned so that both point at the value.
        mainPath.addCentredArc(cx, cy, r, r, 0.0f, -0.9f * kPi, 0.9f * kPi, true);
        const float d = 0.18f * r;
        // The dot lies below the centre, 2d inside the ring's lowest point, in line with the gap.
        mainPath.addEllipse(cx - d / 2.0f, cy + r - 2.0f * d, d, d);
        // Arc angles run clockwise from twelve o'clock, so the arc leaves its gap at six o'clock,
        // and turning by angle - pi brings the gap to the value. With a start of -0.75 pi and an
        // end of 0.75 pi, a value at 0.5 gives angle 0 and the gap points straight up.
        mainPath.applyTransform(juce::AffineTransform::rotation(angle - kPi, cx, cy));

        if (!isGrey && isModulated)
        {
            // From the value's angle to the modulated value's, just outside the ring.
            const float delta = modulatedValue - sliderPos;
            const float radius = R - 0.4f * vm;
            // The arc is built around twelve o'clock and turned afterwards. With sliderPos 0.3, a
            // modulated value of 0.5 and a range of 1.5 pi, it covers 0.3 pi clockwise past the
            // value; a lower modulated value runs it the other way.
            modulationPath.addCentredArc(cx, cy, radius, radius, 0.0f, std::min(delta, 0.0f) * range,
                                         std::max(delta, 0.0f) * range, true);
            modulationPath.applyTransform(juce::AffineTransform::rotation(angle, cx, cy));
        }
    }

    if (isGrey)
        g.setColour(mainColor.withAlpha(Zelora::kGreyAlpha));
    else
    {
        if (isModulated)
        {
            g.setColour(mainColor.darker(1.0f));
            g.strokePath(modulationPath, juce::PathStrokeType(0.8f * vm));
        }
        g.setColour(mainColor);
    }
    g.strokePath(mainPath, juce::PathStrokeType(lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour(isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
    auto font = getValueFont();
    font.setHeight(std::min(font.getHeight(), 0.4f * (float)height));
    g.setFont(font);

    // The pictogram is stroked in the colour set just above, white or grey white.
    if (useImage)
    {
        drawImage(g, x, y, width, height, slider);
        return;
    }
    const float fh = font.getHeight();
    // The box spans the middle half of the width and one text height around the centre.
    g.drawFittedText(juce::String(textValue(slider)),
                     {(int)(0.25f * (float)width), (int)(cy - fh / 2.0f), (int)(0.5f * (float)width), (int)fh},
                     juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                         float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    checkCache(slider, x, y, width, height);
    const float lw = getLineWidth();
    const float rw = getRectLineWidth();
    const float fx = (float)x, fy = (float)y, fw = (float)width, fh = (float)height;
    const bool horizontal = style == juce::Slider::LinearHorizontal;

    if (mainPath.isEmpty())
    {
        if (!horizontal)
            mainPath.addRectangle(fx, sliderPos, fw, fy + fh - sliderPos);
        else if (fromCentre)
        {
            const float c = (float)(x + width / 2);
            mainPath.addRectangle(c, fy, sliderPos - c, fh); // a negative width extends left
        }
        else
            mainPath.addRectangle(fx, fy, sliderPos, fh);

        if (!isGrey && isModulated)
        {
            // A bar a tenth as wide (or tall) as the fader, centred across it, runs from the
            // value's edge toward the modulated value.
            if (!horizontal)
                modulationPath.addRectangle(fx + 0.45f * fw, sliderPos, 0.1f * fw,
                                            fh * (1.0f - modulatedValue) - sliderPos);
            else
                modulationPath.addRectangle(sliderPos, fy + 0.45f * fh, modulatedValue * fw - sliderPos, 0.1f * fh);
        }
    }

    const auto top = isGrey ? mainColor.withAlpha(Zelora::kGreyAlpha) : mainColor;
    const auto bottom = isGrey ? mainColor.withAlpha(0.1f) : mainColor.withAlpha(0.6f);
    // The gradient starts at the fader's middle, so the upper half of the fill is in the flat top
    // colour.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, (float)(height / 2), bottom, 0.0f, fh, false));
    g.fillPath(mainPath);

    juce::Colour frame;
    if (isGrey)
        frame = juce::Colours::white.withAlpha(Zelora::kGreyAlpha);
    else
    {
        if (isModulated)
        {
            g.setColour(mainColor.darker(1.0f));
            g.fillPath(modulationPath);
        }
        frame = juce::Colours::white;
    }
    g.setColour(frame);
    g.drawRect(juce::Rectangle<float>(fx, fy, fw, fh), rw);

    if (horizontal && fromCentre)
    {
        // A centre-filled horizontal fader shows a rounded thumb at the value instead of text.
        g.fillRoundedRectangle(sliderPos - lw, fy + 0.15f * fh, 2.0f * lw, 0.7f * fh, 0.8f * lw);
        return;
    }

    auto font = getValueFont();
    const float unlimited = font.getHeight();
    font.setHeight(std::min(unlimited, 0.45f * fw));
    const float textHeight = font.getHeight();
    g.setFont(font);
    g.setColour(isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
    juce::Rectangle<int> box;
    if (!horizontal)
    {
        // Above the fill's edge, or below it where there is no room above.
        const float textY = unlimited > sliderPos ? sliderPos : sliderPos - textHeight;
        // The test uses the uncapped font height but the box uses the capped one. With a 14 px
        // font, an edge at y = 10 puts the text from 10 down into the fill; an edge at y = 100
        // puts it from 86 to 100.
        box = {0, (int)textY, width, (int)textHeight};
    }
    else
    {
        // Left of the thumb, or right of it near the left edge.
        const float textX = sliderPos < 2.0f * unlimited ? sliderPos : sliderPos - 2.0f * textHeight;
        // The box is two text heights wide. With a 14 px font, a thumb at x = 20 puts it from 20
        // to 48, and a thumb at x = 100 puts it from 72 to 100.
        box = {(int)textX, y, (int)(2.0f * textHeight), height};
    }
    g.drawFittedText(juce::String(textValue(slider)), box, juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawImage(juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    // An unknown name draws nothing, not even the stroke below.
    const juce::String name(imageName);
    if (name == "doublefilter")
        drawDoubleFilter(g, x, y, width, height, slider);
    else if (name == "shape")
        drawShape(g, x, y, width, height, slider);
    else if (name == "warmth")
        drawWarmth(g, x, y, width, height, slider);
    else if (name.startsWith("waveform"))
    {
        juce::StringArray tokens;
        // "waveform" alone gives sin, tri, saw, sqr, while "waveform|sin|sqr|duty" gives sin then
        // sqr with a duty stage. Token order sets the morph order, unknown tokens are skipped, and
        // no known kind leaves an empty path.
        tokens.addTokens(name, "|", "\"");
        std::vector<Oscillators> oscillators;
        bool duty = false;
        if (tokens.size() <= 1)
            oscillators = {Oscillators::sin, Oscillators::tri, Oscillators::saw, Oscillators::sqr};
        else
        {
            const char* names[kOscillatorKinds] = {"cos", "sin", "tri", "saw", "sqr"};
            for (int i = 1; i < tokens.size(); ++i)
            {
                if (tokens[i] == "duty")
                    duty = true;
                for (int k = 0; k < kOscillatorKinds; ++k)
                    if (tokens[i] == names[k])
                        oscillators.push_back((Oscillators)k);
            }
        }
        drawWaveForm(g, x, y, width, height, slider, oscillators, duty);
    }
    else
        return;
    g.strokePath(imagePath, juce::PathStrokeType(2.0f * getLineWidth()));
}

void SliderLookAndFeel::drawDoubleFilter(juce::Graphics&, int, int, int width, int height, juce::Slider& slider)
{
    if (!imagePath.isEmpty())
        return;
    const float v = (float)slider.getValue();
    const float W = (float)width, H = (float)height;
    const float L = 0.36f * W, R = 0.64f * W, yT = 0.36f * H, yB = 0.64f * H, e = 0.04f * W;
    // Above 0.5 the left flank moves right, below it the right flank moves left.
    const float left = L + std::max(v - 0.5f, 0.0f) * (R - L) * 1.3f;
    const float right = R - (0.5f - std::min(v, 0.5f)) * (R - L) * 1.3f;
    // At v = 0.5 the flanks sit at 0.36W and 0.64W. At v = 1 the left reaches 0.542W, and at v = 0
    // the right comes in to 0.458W, so the flanks never cross.
    imagePath.startNewSubPath(left - e, yB);
    imagePath.quadraticTo(left, yT, left + e, yT);
    imagePath.lineTo(right - e, yT);
    imagePath.quadraticTo(right, yT, right + e, yB);
}

void SliderLookAndFeel::drawShape(juce::Graphics&, int x, int y, int width, int height, juce::Slider& slider)
{
    if (!imagePath.isEmpty())
        return;
    const float u = (float)slider.getValue() / 100.0f;
    const float W = (float)width, H = (float)height;
    // The value is read in 0 to 100. At u = 0, k = 10 and A = 0, giving one bell a third of the
    // width wide. At u = 1, k = 20/12 and A is about 0.42, so each half narrows and moves about
    // 0.14W outward.
    const float k = 20.0f / (2.0f + 10.0f * u);
    const float A = (1.0f - k / 10.0f) / 2.0f;
    const float cx = (float)(x + width / 2);
    // A cosine bell whose halves move apart into a flat-topped pulse.
    for (int i = -20; i <= 20; ++i)
    {
        const float t = (float)i / 40.0f;
        const float xo = (2.0f * t * k / 20.0f + (i < 0 ? -A : A)) * W;
        const juce::Point<float> point(cx + xo / 3.0f,
                                       (float)y + 0.6f * H - (1.0f + std::cos(2.0f * kPi * t)) * H / 8.0f);
        if (i == -20)
            imagePath.startNewSubPath(point);
        else
            imagePath.lineTo(point);
    }
}

void SliderLookAndFeel::drawWarmth(juce::Graphics&, int x, int y, int width, int height, juce::Slider& slider)
{
    if (!imagePath.isEmpty())
        return;
    // The 0.01 keeps tanh(d) above zero, so the division below is defined at value 0, where the
    // curve is nearly straight. At 100, tanh(5.01 x 0.2) already reaches 0.76 of the end height.
    const float d = 5.0f * (float)slider.getValue() / 100.0f + 0.01f;
    const float T = std::tanh(d);
    const float W = (float)width, H = (float)height;
    const float cx = (float)(x + width / 2);
    const float cy = (float)(y + height / 2);
    for (int i = -20; i <= 20; ++i)
    {
        const float s = (float)i / 20.0f;
        const juce::Point<float> point(cx + 0.15f * W * s, cy - std::tanh(d * s) / T * 0.15f * H);
        if (i == -20)
            imagePath.startNewSubPath(point);
        else
            imagePath.lineTo(point);
    }
}

void SliderLookAndFeel::drawWaveForm(juce::Graphics&, int, int, int width, int height, juce::Slider& slider,
                                     const std::vector<Oscillators>& oscillators, bool duty)
{
    if (!imagePath.isEmpty() || oscillators.empty())
        return;
    const float v = (float)slider.getValue();
    const float n = (float)oscillators.size();

    float dutyCycle = 0.5f;
    float position = v;
    if (duty)
    {
        // The first n/(n+1) of the range morphs; the rest narrows the pulse.
        const float b = n / (n + 1.0f);
        // Worked case with four kinds, where b = 0.8. v = 0.4 gives position 0.5 and a 0.5 duty
        // cycle. v = 0.9 gives position 1 and a duty cycle of 0.5 - 0.35 x 0.1 / 0.2 = 0.325, and
        // v = 1 gives 0.15.
        dutyCycle = 0.5f - 0.35f * (std::max(b, std::min(v, 1.0f)) - b) / (1.0f - b);
        position = std::max(0.0f, std::min(v / b, 1.0f));
    }

    // A triangle of width 1/M around k/M for the k-th entry: at most two
    // neighbours mix. A single oscillator has no neighbours and is drawn alone.
    float weights[kOscillatorKinds] = {};
    const float M = n - 1.0f;
    for (size_t k = 0; k < oscillators.size(); ++k)
    {
        float weight = 1.0f;
        if (M > 0.0f)
        {
            const float pk = position * M - (float)k;
            // With four kinds, M = 3 and position 0.5, pk takes 1.5, 0.5, -0.5 and -1.5. The
            // weights are then 0, 0.5, 0.5, 0, mixing the second and third entries equally.
            weight = std::max(0.0f, std::min(1.0f - std::min(pk, 1.0f), std::min(1.0f + pk, 1.0f)));
        }
        // A kind listed twice keeps the weight of its last entry.
        weights[(int)oscillators[k]] = weight;
    }

    const float W = (float)width, H = (float)height;
    // Negative because screen y grows downward: positive wave values move the point up, in a swing
    // of 0.32 of the height around the middle.
    const float A = -0.32f * H;
    const float m = H / 2.0f;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = (float)i / 40.0f;
        // These shifts put triangle and sawtooth in phase with the sine: all three are at the
        // midline at t = 0, and the triangle peaks with the sine at t = 0.25.
        float u = t + 0.25f;
        if (u > 1.0f)
            u -= 1.0f;
        float s = t + 0.5f;
        if (s > 1.0f)
            s -= 1.0f;
        const float shapes[kOscillatorKinds] = {
            std::cos(2.0f * kPi * t) * A / 2.0f + m,
            std::sin(2.0f * kPi * t) * A / 2.0f + m,
            (std::min(1.0f - u, u) * 4.0f - 1.0f) * A / 2.0f + m,
            (2.0f * s - 1.0f) * A / 2.0f + m,
            (i == 0 || i == 40) ? m : (t <= dutyCycle ? A / 2.0f + m : -A / 2.0f + m),
        };
        float py = 0.0f;
        for (int kind = 0; kind < kOscillatorKinds; ++kind)
            py += weights[kind] * shapes[kind];
        // The curve spans 0.34W to 0.66W.
        const juce::Point<float> point(0.34f * W + (float)i * 0.32f * W / 40.0f, py);
        if (i == 0)
            imagePath.startNewSubPath(point);
        else
            imagePath.lineTo(point);
    }
}
