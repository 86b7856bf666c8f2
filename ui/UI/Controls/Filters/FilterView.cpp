/*
 * Draws one filter's magnitude response across the view: pixel columns step through octaveCount
 * octaves up from minFrequency, and rows span plus or minus decibelRange. paint rebuilds the
 * response path from the host's frequency and resonance whenever it is empty, and resized, update
 * and type or order changes empty it to force that. The first two modulation cells, read as a note
 * and a decibel value, give a translucent second curve drawn beneath it. Dragging along X writes
 * the frequency on the note scale, while every other parameter goes through XYControlView.
 */
#include "UI/Controls/Filters/FilterView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/Parameters/NumberText.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"

namespace
{
// Plain value of a host parameter, or 0 when the parameter is null.
float plainValueOf(const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->convertFrom0to1(parameter->getValue()) : 0.0f;
}
} // namespace

FilterView::FilterView()
{
    // A filter keeps its setting when the pointer lets go.
    hold.store(true, std::memory_order_relaxed);
    descriptionLabel = new juce::Label();
    descriptionLabel->setJustificationType(juce::Justification::left);
    // A drag may start anywhere in the view, on the label's strip too.
    descriptionLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(descriptionLabel);
}

FilterView::~FilterView()
{
    // The label was added as a child, so deleting it also removes it from this view.
    delete descriptionLabel;
}

float FilterView::noteForFrequency(float frequency)
{
    // Maps frequency onto the logarithmic note scale; a zero or negative frequency maps to -1500,
    // which frequencyForNote turns back into 0 Hz.
    return frequency > 0.0f ? 17.31234f * std::log(frequency * 0.1223122f) : -1500.0f;
}

float FilterView::frequencyForNote(float note)
{
    // Notes outside the range return fixed ends instead of evaluating the exponential: -1500 and
    // below give 0 Hz, and anything above 1499 gives a fixed, very large frequency.
    if (note <= -1500.0f)
        return 0.0f;
    if (note > 1499.0f)
        return 3.282408e38f;
    return 8.175799f * std::exp(note * 0.057762265f);
}

double FilterView::decibelsOf(double magnitude)
{
    // A zero magnitude, as for columns above the upper frequency, gets kFloorDecibels instead of
    // log10 of 0.
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : kFloorDecibels;
}

float FilterView::limited(float value, float lo, float hi)
{
    // Written as !(value > lo) so that a NaN also yields lo; hi applies only to values above it.
    if (!(value > lo))
        return lo;
    return value > hi ? hi : value;
}

void FilterView::setType(ZeloraDSP::BiquadFilterType type)
{
    // Only marks the change; update then empties the paths, so the next paint rebuilds them with
    // the new type.
    filterType = type;
    needsRepaint.store(true, std::memory_order_relaxed);
}

void FilterView::setOrder(int order)
{
    // The order is the exponent applied to each column's magnitude in buildFilterPath.
    filterOrder = order;
    needsRepaint.store(true, std::memory_order_relaxed);
}

void FilterView::updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings)
{
    if (parameter == nullptr || settings == nullptr)
        return;
    // Only the X parameter (the frequency) uses the note scale; the resonance and any other
    // parameter map linearly in the base class.
    if (parameter != xHostParameter)
    {
        XYControlView::updateValue(location, parameter, settings);
        return;
    }
    // Equal distances on the note scale: the middle is the geometric mean.
    const float low = noteForFrequency(settings->min);
    const float high = noteForFrequency(settings->max);
    // For example, with min 20 and max 20000, location 0.5 writes about 632 Hz (the square root of
    // 20 x 20000) rather than the linear midpoint of 10010 Hz.
    writePlainValue(*parameter, frequencyForNote(std::lerp(low, high, location)));
}

void FilterView::clearPaths()
{
    // Empty paths are the stale mark: paint rebuilds both on its next call.
    responsePath.clear();
    modulationPath.clear();
}

void FilterView::update()
{
    // Only cells 0 and 1 (frequency as a note, resonance in decibels) feed the modulation curve; a
    // slot without a cell keeps its last value.
    for (size_t i = 0; i < 2; ++i)
    {
        if (!modulationCells[i].hasCell())
            continue;
        const float value = modulationCells[i].read();
        if (!(value == lastModulationValues[i])) // a NaN counts as a change
        {
            needsRepaint.store(true, std::memory_order_relaxed);
            clearPaths();
            lastModulationValues[i] = value;
        }
    }
    // Any other repaint mark, such as one from setType or setOrder, also empties the paths before
    // the base update runs.
    if (needsRepaint.load(std::memory_order_relaxed))
        clearPaths();
    XYControlView::update();
}

float FilterView::frequencyValueForLocation(float x) const
{
    // Converts pixels to Hz at width / octaveCount pixels per octave; with minFrequency 12, 11
    // octaves and width 440, x = 80 is two octaves up, at 48 Hz.
    return minFrequency * std::exp2(x / ((float)getWidth() / (float)octaveCount));
}

float FilterView::valueAtGridIndex(float octaves) const
{
    return minFrequency * std::exp2(octaves);
}

float FilterView::locationForDBValue(float decibels) const
{
    const float H = (float)getHeight();
    // +decibelRange maps to row 0, -decibelRange to the bottom row H, and 0 dB to H/2; values
    // outside the range land beyond the edges.
    return H - (decibels + decibelRange) * (H / (2.0f * decibelRange));
}

void FilterView::buildFilterPath(juce::Path& path, float frequency, float decibels, double frequencyScale,
                                 double upperFrequency, double maxFrequency) const
{
    const int width = getWidth();
    const float W = (float)width;
    const float H = (float)getHeight();
    const float top = (float)maxFrequency;

    ZeloraDSP::BiquadCoefficients coefficients;
    coefficients.sampleRate = kDisplaySampleRate;
    // The cutoff is clamped into the drawable band, and the resonance to plus or minus 24 dB,
    // before the coefficients are computed.
    coefficients.calculateParams(limited(frequency, minFrequency, top), limited(decibels, -24.0f, 24.0f), 0.0f,
                                 filterType);

    path.clear();
    // The outline starts and ends on the bottom edge, so the closed path can be filled under the
    // curve.
    path.startNewSubPath(0.0f, H);
    const float columnsPerOctave = W / (float)octaveCount;
    for (int i = 0; i < width; ++i)
    {
        // Each column's frequency lies on the same axis as frequencyValueForLocation and is
        // clamped to maxFrequency at the right end.
        const double f = limited(minFrequency * std::exp2((float)i / columnsPerOctave), minFrequency, top);
        // Columns above upperFrequency count as silent; the rest are evaluated at f scaled by
        // frequencyScale.
        double m = f > upperFrequency ? 0.0 : coefficients.magnitudeForFrequency(f * frequencyScale);
        // Raising the magnitude to filterOrder multiplies its decibels by the order: -3 dB at
        // order 2 becomes -6 dB.
        m = std::pow(m, filterOrder);
        // Peaks flatten at the top edge; dips fall below the bottom edge.
        const double d = std::min(decibelsOf(m), (double)decibelRange);
        path.lineTo((float)i, locationForDBValue((float)d));
    }
    // Except for low-pass, the right edge is drawn at the 0 dB row before the path drops to the
    // bottom corner.
    if (filterType != ZeloraDSP::BiquadFilterType::LowPass)
        path.lineTo(W, H / 2.0f);
    path.lineTo(W, H);
    path.closeSubPath();
}

juce::Path FilterView::drawFilterPath(float frequency, float decibels, double frequencyScale, double upperFrequency,
                                      double maxFrequency) const
{
    juce::Path path;
    buildFilterPath(path, frequency, decibels, frequencyScale, upperFrequency, maxFrequency);
    return path;
}

void FilterView::setDescriptionLabelText(float frequency, float resonance)
{
    // The numbers are formatted apart: printf's own would follow the host's locale.
    char f[32], q[32], text[96];
    // The frequency gets no decimals and the resonance two; text is large enough for both buffers
    // plus the fixed words.
    ZeloraDSP::NumberText::fixed(f, sizeof(f), (double)frequency, 0);
    ZeloraDSP::NumberText::fixed(q, sizeof(q), (double)resonance, 2);
    std::snprintf(text, sizeof(text), "F: %sHz / Q: %sdB", f, q);
    descriptionLabel->setText(text, juce::dontSendNotification);
}

void FilterView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const bool showsModulation = !isGrey && modulationCells[0].hasCell();

    if (responsePath.isEmpty())
    {
        // A stale response is rebuilt from the host values, and the label shows them clamped the
        // same way the curve draws them.
        const float f = plainValueOf(xHostParameter);
        const float q = plainValueOf(yHostParameter);
        setDescriptionLabelText(limited(f, minFrequency, (float)kMaxFrequency), limited(q, -24.0f, 24.0f));
        buildFilterPath(responsePath, f, q, kFrequencyScale, kUpperFrequency, kMaxFrequency);
        // A new response invalidates the modulation curve, which is rebuilt below from the last
        // cell values.
        modulationPath.clear();
    }
    // Also after the view comes back from grey, which built no modulation.
    if (showsModulation && modulationPath.isEmpty())
        buildFilterPath(modulationPath, frequencyForNote(lastModulationValues[0]), lastModulationValues[1],
                        kFrequencyScale, kUpperFrequency, kMaxFrequency);

    if (showsModulation)
    {
        // Drawing order: the modulation fill goes below the gradient-filled response, then both
        // outlines follow, with the response's opaque white on top.
        g.setColour(mainColor.darker(1.0f).withAlpha(0.4f));
        g.fillPath(modulationPath);
    }
    // Grey lowers the gradient's alpha at both ends; the gradient runs from the middle row down to
    // the bottom.
    const auto upper = isGrey ? mainColor.withAlpha(0.4f) : mainColor;
    const auto lower = isGrey ? mainColor.withAlpha(0.1f) : mainColor.withAlpha(0.4f);
    g.setGradientFill(juce::ColourGradient::vertical(upper, H / 2.0f, lower, H));
    g.fillPath(responsePath);

    const float lw = CommonLookAndFeel::getLineWidth();
    if (showsModulation)
    {
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.strokePath(modulationPath, juce::PathStrokeType(lw));
    }
    g.setColour(juce::Colours::white);
    g.strokePath(responsePath, juce::PathStrokeType(lw));
    g.drawRect(0.0f, 0.0f, W, H, CommonLookAndFeel::getRectLineWidth());
}

void FilterView::resized()
{
    XYControlView::resized();
    // A new size makes the curve stale, so paint rebuilds it at the new width and height.
    responsePath.clear();
    const float h = CommonLookAndFeel::getValueFont().getHeight();
    // The label's font is 80% of the value font's height, and the label sits a third of that
    // height below the top.
    descriptionLabel->setFont(CommonLookAndFeel::getValueFont().withHeight(0.8f * h));
    descriptionLabel->setBounds(0, (int)(h / 3.0f), getWidth(), (int)h);
}
