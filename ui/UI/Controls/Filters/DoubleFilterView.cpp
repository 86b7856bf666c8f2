/*
 * Draws two biquad filter responses multiplied into one curve over a log-frequency grid spanning
 * ±decibelRange. It shows a disc for each active filter and labels with frequency and resonance,
 * and lets the pointer drag one disc. Parameter changes, possibly from the audio thread, only
 * store normalised locations, pixel positions and on flags in atomics, then raise needsRepaint.
 * update(), run on the editor tick, also watches the modulation cells and turns either source into
 * a repaint. paintCurve() rebuilds the cached paths whenever they were cleared, and a drag writes
 * plain values through updateValue() inside an undo transaction opened at the press.
 */
#include "UI/Controls/Filters/DoubleFilterView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/Parameters/NumberText.h"
#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Filters/FilterView.h"

namespace
{
using ZeloraDSP::BiquadFilterType;

// A proportion pinned to 0..1; one that is not a number counts as 1.
float pinned(float proportion)
{
    // A NaN, such as 0/0 from a zero-sized view, maps to 1; infinities clamp to 0 or 1.
    if (std::isnan(proportion))
        return 1.0f;
    return std::clamp(proportion, 0.0f, 1.0f);
}

// A pixel coordinate that stays a defined int whatever the value.
int toPixel(float value)
{
    if (std::isnan(value))
        return 0;
    // The value is clamped before the cast because converting NaN, or a float outside int's range,
    // to int is undefined.
    return (int)std::clamp(value, -1.0e6f, 1.0e6f);
}

std::int64_t squaredDistance(juce::Point<int> a, juce::Point<int> b)
{
    // Uses 64-bit arithmetic so squaring large coordinate differences cannot overflow int.
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

ZeloraDSP::Parameter* roleOf(const FilterParameterGroup& group, int role)
{
    switch (role)
    {
    case DoubleFilterView::kFrequency:
        return group.frequency;
    case DoubleFilterView::kResonance:
        return group.resonance;
    case DoubleFilterView::kGain:
        return group.gain;
    default:
        // Every other role, kOnOff included, yields the on/off parameter.
        return group.onOff;
    }
}
} // namespace

DoubleFilterView::DoubleFilterView(FilterParameterGroup first, FilterParameterGroup second) : groups{first, second}
{
    // A button exists only for a filter that has an on/off parameter: "LP" for the first filter,
    // "HP" for the second.
    if (first.onOff != nullptr)
        lowPassButton = new OnOffContainer(first.onOff, "", {"LP", "LP"});
    if (second.onOff != nullptr)
        highPassButton = new OnOffContainer(second.onOff, "", {"HP", "HP"});
    // Slot filter * kSecondFilter + role holds settings only for parameters that exist. Null slots
    // mark a missing role, and every later use checks for that.
    for (int filter = 0; filter < 2; ++filter)
        for (int role = 0; role < kSecondFilter; ++role)
            if (auto* p = roleOf(groups[(size_t)filter], role))
                settings[(size_t)(filter * kSecondFilter + role)] = new ParameterSettings(p);

    lowPassLabel = new juce::Label();
    highPassLabel = new juce::Label();
    addAndMakeVisible(lowPassLabel);
    addAndMakeVisible(highPassLabel);
    lowPassLabel->setJustificationType(juce::Justification::right);
    highPassLabel->setJustificationType(juce::Justification::left);
    // Presses on the values reach the view: the discs may lie under them.
    lowPassLabel->setInterceptsMouseClicks(false, false);
    highPassLabel->setInterceptsMouseClicks(false, false);
    // Both buttons are drawn without margins or a title, and are not forced square.
    for (auto* button : {highPassButton, lowPassButton})
    {
        if (button == nullptr)
            continue;
        addAndMakeVisible(button);
        button->setUseMargins(false, false);
        button->setDisplayTitle(false);
        button->setForceSquare(false);
    }
}

DoubleFilterView::~DoubleFilterView()
{
    // Deletes the children this view allocated.
    delete lowPassButton;
    delete highPassButton;
    delete lowPassLabel;
    delete highPassLabel;
    for (auto* s : settings)
        delete s;
}

void DoubleFilterView::setMainColor(juce::Colour colour)
{
    mainColor = colour;
    // The first filter gets a colour 0.2 brighter and the second 0.2 darker, and each button is
    // given its filter's colour.
    lowPassColour = colour.brighter(0.2f);
    highPassColour = colour.darker(0.2f);
    if (highPassButton != nullptr)
        highPassButton->setMainColor(highPassColour);
    if (lowPassButton != nullptr)
        lowPassButton->setMainColor(lowPassColour);
}

void DoubleFilterView::setIsGrey(bool grey)
{
    isGrey = grey;
    if (highPassButton != nullptr)
        highPassButton->setIsGrey(grey);
    if (lowPassButton != nullptr)
        lowPassButton->setIsGrey(grey);
    // The repaint is only flagged; update() applies it.
    needsRepaint.store(true, std::memory_order_relaxed);
}

int DoubleFilterView::handleX(float frequency, int width) const
{
    // Limited as the disc is drawn: log2 of 0 Hz would be minus infinity.
    const float f = FilterView::limited(frequency, minFrequency, (float)FilterView::kMaxFrequency);
    // x = width · log2(f / min) / octaveCount. For example, a width of 500 with 10 octaves puts 4
    // · min at 100 px.
    return toPixel((float)width * std::log2(f / minFrequency) / (float)octaveCount);
}

int DoubleFilterView::handleY(float decibels, int height) const
{
    const float H = (float)height;
    // +decibelRange maps to the top, -decibelRange to the bottom, and 0 dB to the middle. With a
    // range of 24 and a height of 200, 12 dB gives y = 200 - 36 · 200 / 48 = 50.
    return toPixel(H - (decibels + decibelRange) * H / (2.0f * decibelRange));
}

void DoubleFilterView::parameterChanged(const juce::String& id, float value)
{
    // Sizes come from atomics that resized() writes, because this may run on another thread.
    const int width = viewWidth.load(std::memory_order_relaxed);
    const int height = viewHeight.load(std::memory_order_relaxed);
    for (int filter = 0; filter < 2; ++filter)
    {
        auto& handle = handles[(size_t)filter];
        auto& position = handlePositions[(size_t)filter];
        // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
        if (auto* s = settings[(size_t)(filter * kSecondFilter + kFrequency)]; s != nullptr && id == s->id.c_str())
        {
            // A frequency change moves the disc horizontally; a resonance change below moves it
            // vertically in dB.
            updateLocation(value, &handle.frequencyLocation, s);
            position.x.store(handleX(value, width), std::memory_order_relaxed);
        }
        if (auto* s = settings[(size_t)(filter * kSecondFilter + kResonance)]; s != nullptr && id == s->id.c_str())
        {
            updateLocation(value, &handle.resonanceLocation, s);
            position.y.store(handleY(value, height), std::memory_order_relaxed);
        }
        // For the on/off parameter, any nonzero value counts as on.
        if (auto* s = settings[(size_t)(filter * kSecondFilter + kOnOff)]; s != nullptr && id == s->id.c_str())
            handle.isOn.store(value != 0.0f, std::memory_order_relaxed);
    }
    // Flagged for every call, including ids that matched no slot.
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleFilterView::setCurrentState(int index, bool on)
{
    // An index other than 0 or 1 only flags a repaint.
    if (index == 0 || index == 1)
        handles[(size_t)index].isOn.store(on, std::memory_order_relaxed);
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleFilterView::setType(int index, ZeloraDSP::BiquadFilterType type)
{
    if (index != 0 && index != 1)
        return;
    filterTypes[(size_t)index] = type;
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleFilterView::update()
{
    // Any cell whose value changed clears both cached paths, so paintCurve rebuilds them from the
    // new values.
    for (size_t i = 0; i < modulationCells.size(); ++i)
    {
        if (!modulationCells[i].hasCell())
            continue;
        const float value = modulationCells[i].read();
        if (!(value == lastModulationValues[i])) // a NaN counts as a change
        {
            needsRepaint.store(true, std::memory_order_relaxed);
            modulationPath.clear();
            responsePath.clear();
            lastModulationValues[i] = value;
        }
    }
    // exchange() consumes the flag, so several changes between ticks cost one repaint. The
    // response path is cleared because the stored values may have moved.
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
    {
        responsePath.clear();
        repaint();
    }
}

void DoubleFilterView::updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* s)
{
    if (parameter == nullptr || s == nullptr)
        return;
    // Frequencies of either filter are spread on the note scale; every other parameter is spread
    // linearly.
    if (parameter == hostParameters[kFrequency] || parameter == hostParameters[kSecondFilter + kFrequency])
    {
        // Equal distances on the note scale, as the filter display drags.
        const float low = FilterView::noteForFrequency(s->min);
        const float high = FilterView::noteForFrequency(s->max);
        writePlainValue(*parameter, FilterView::frequencyForNote(std::lerp(low, high, location)));
        return;
    }
    // Linear mapping: location 0.25 over -24..24 writes -12.
    writePlainValue(*parameter, s->min + location * (s->max - s->min));
}

void DoubleFilterView::updateLocation(float value, std::atomic<float>* location, ParameterSettings* s)
{
    const float range = s->max - s->min;
    // A zero-width range stores 0 instead of dividing by zero. Value 6 over -24..24 stores 0.625.
    location->store(range != 0.0f ? (value - s->min) / range : 0.0f, std::memory_order_relaxed);
}

void DoubleFilterView::setDescriptionLabelText(bool firstFilter, float frequency, float resonance)
{
    const auto colourOf = [this](int filter) {
        // The text is white only while its filter is on and the view is not grey.
        return handles[(size_t)filter].isOn.load(std::memory_order_relaxed) && !isGrey ? juce::Colours::white
                                                                                       : juce::Colours::grey;
    };
    lowPassLabel->setColour(juce::Label::textColourId, colourOf(0));
    highPassLabel->setColour(juce::Label::textColourId, colourOf(1));
    // The numbers are formatted apart: printf's own would follow the host's locale.
    char f[32], q[32], text[96];
    // Frequency is formatted with no decimals and resonance with one, then both are joined on two
    // lines.
    ZeloraDSP::NumberText::fixed(f, sizeof(f), (double)frequency, 0);
    ZeloraDSP::NumberText::fixed(q, sizeof(q), (double)resonance, 1);
    std::snprintf(text, sizeof(text), "%s Hz\n%s dB", f, q);
    (firstFilter ? lowPassLabel : highPassLabel)->setText(text, juce::dontSendNotification);
}

bool DoubleFilterView::isActive(int index) const
{
    // A filter counts as active only with frequency settings and its on flag set.
    return settings[(size_t)(index * kSecondFilter + kFrequency)] != nullptr
           && handles[(size_t)index].isOn.load(std::memory_order_relaxed);
}

float DoubleFilterView::hostValue(int slot, float fallback) const
{
    const auto* p = hostParameters[(size_t)slot];
    // Returns the plain value of the bound host parameter, or `fallback` when the slot is unbound.
    return p != nullptr ? p->convertFrom0to1(p->getValue()) : fallback;
}

void DoubleFilterView::buildFilterPath(juce::Path& path, float frequency1, float resonance1, float gain1,
                                       float frequency2, float resonance2, float gain2, double frequencyScale,
                                       double upperFrequency, double maxFrequency)
{
    const int width = getWidth();
    const float H = (float)getHeight();
    const float top = (float)maxFrequency;
    const float frequencies[2] = {frequency1, frequency2};
    const float resonances[2] = {resonance1, resonance2};
    const float gains[2] = {gain1, gain2};
    ZeloraDSP::BiquadCoefficients coefficients[2];
    bool active[2];
    // A filter without frequency settings is skipped before its coefficients are set. isActive()
    // is false for it, so those coefficients are never read in the column loop.
    for (int k = 0; k < 2; ++k)
    {
        active[k] = isActive(k);
        if (settings[(size_t)(k * kSecondFilter + kFrequency)] == nullptr)
            continue; // left out: no values to show
        const float f = FilterView::limited(frequencies[k], minFrequency, top);
        const float r = FilterView::limited(resonances[k], -24.0f, 24.0f);
        setDescriptionLabelText(k == 0, f, r);
        coefficients[k].sampleRate = FilterView::kDisplaySampleRate;
        coefficients[k].calculateParams(f, r, gains[k], filterTypes[(size_t)k]);
    }

    path.clear();
    // The path starts bottom-left, takes one point per pixel column and closes along the bottom
    // edge, so it can be filled.
    path.startNewSubPath(0.0f, H);
    const float columnsPerOctave = (float)width / (float)octaveCount;
    for (int i = 0; i < width; ++i)
    {
        // Column i lies i / columnsPerOctave octaves above minFrequency, limited to the top
        // frequency.
        const double f = FilterView::limited(minFrequency * std::exp2((float)i / columnsPerOctave), minFrequency, top);
        double m = 1.0;
        for (int k = 0; k < 2; ++k)
            if (active[k])
                m *= f > upperFrequency ? 0.0 : coefficients[k].magnitudeForFrequency(f * frequencyScale);
        const double d = std::clamp(FilterView::decibelsOf(m), -24.0, 24.0);
        path.lineTo((float)i, locationForDBValue((float)d));
    }
    path.lineTo((float)width, H);
    path.closeSubPath();
}

juce::Path DoubleFilterView::drawFilterPath(float frequency1, float resonance1, float gain1, float frequency2,
                                            float resonance2, float gain2, double frequencyScale, double upperFrequency,
                                            double maxFrequency)
{
    juce::Path path;
    buildFilterPath(path, frequency1, resonance1, gain1, frequency2, resonance2, gain2, frequencyScale, upperFrequency,
                    maxFrequency);
    return path;
}

float DoubleFilterView::locationForFrequencyValue(float frequency) const
{
    // Same mapping as handleX, without limiting or pixel rounding.
    return (float)getWidth() * std::log2(frequency / minFrequency) / (float)octaveCount;
}

float DoubleFilterView::frequencyValueForLocation(float x) const
{
    return minFrequency * std::exp2(x / ((float)getWidth() / (float)octaveCount));
}

float DoubleFilterView::valueAtGridIndex(float octaves) const
{
    // Returns the frequency `octaves` octaves above minFrequency.
    return minFrequency * std::exp2(octaves);
}

float DoubleFilterView::locationForDBValue(float decibels) const
{
    const float H = (float)getHeight();
    return H - (decibels + decibelRange) * (H / (2.0f * decibelRange));
}

void DoubleFilterView::paintCurve(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float lw = CommonLookAndFeel::getLineWidth();
    // Modulation is drawn only when the view is not grey and the first modulation cell is bound.
    const bool showsModulation = !isGrey && modulationCells[0].hasCell();
    const float top = (float)FilterView::kMaxFrequency;

    // Everything below is rebuilt only after some step cleared the response path.
    if (responsePath.isEmpty())
    {
        float f[2], r[2], gain[2];
        for (int k = 0; k < 2; ++k)
        {
            const int base = k * kSecondFilter;
            f[k] = FilterView::limited(hostValue(base + kFrequency), minFrequency, top);
            r[k] = FilterView::limited(hostValue(base + kResonance), -24.0f, 24.0f);
            // A filter without a gain parameter uses 0 dB.
            gain[k] = hostParameters[(size_t)(base + kGain)] != nullptr
                          ? FilterView::limited(hostValue(base + kGain), -24.0f, 24.0f)
                          : 0.0f;
            if (settings[(size_t)(base + kFrequency)] != nullptr)
                setDescriptionLabelText(k == 0, f[k], r[k]);
        }

        lowPassHandlePath.clear();
        highPassHandlePath.clear();
        // The disc diameter is six line widths. Hovering enlarges it by 15%, and with both filters
        // active only the nearer disc grows.
        const float s = 6.0f * lw;
        const bool both = isActive(0) && isActive(1);
        for (int k = 0; k < 2; ++k)
        {
            if (!isActive(k))
                continue;
            const bool nearest = k == 0 ? firstHandleIsNearest : !firstHandleIsNearest;
            const float size = isHovered && (!both || nearest) ? 1.15f * s : s;
            const float cx = W * std::log2(f[k] / minFrequency) / (float)octaveCount;
            // A peak filter's disc height shows its gain; any other type's shows its resonance.
            const float v = filterTypes[(size_t)k] == BiquadFilterType::Peak ? gain[k] : r[k];
            const float cy = locationForDBValue(v);
            auto& disc = k == 0 ? lowPassHandlePath : highPassHandlePath;
            disc.addEllipse(cx - size / 2.0f, cy - size / 2.0f, size, size);
        }

        // The response is built from host values, in slot order.
        buildFilterPath(responsePath, hostValue(kFrequency), hostValue(kResonance), hostValue(kGain),
                        hostValue(kSecondFilter + kFrequency), hostValue(kSecondFilter + kResonance),
                        hostValue(kSecondFilter + kGain), FilterView::kFrequencyScale, FilterView::kUpperFrequency,
                        FilterView::kMaxFrequency);
        // Cleared so the modulation path is rebuilt together with the new response.
        modulationPath.clear();
    }
    // Built with the paths, or after the view comes back from grey. It sets
    // the labels too: they then show the modulated values.
    if (showsModulation && modulationPath.isEmpty())
        buildFilterPath(modulationPath, FilterView::frequencyForNote(lastModulationValues[0]), lastModulationValues[1],
                        lastModulationValues[2], FilterView::frequencyForNote(lastModulationValues[3]),
                        lastModulationValues[4], lastModulationValues[5], FilterView::kFrequencyScale,
                        FilterView::kUpperFrequency, FilterView::kMaxFrequency);

    const juce::PathStrokeType stroke(lw);
    // The dim gradient is used when the view is grey or when no filter is active.
    const auto dim = juce::ColourGradient::vertical(mainColor.withAlpha(0.4f), H / 2.0f, mainColor.withAlpha(0.1f), H);
    if (isGrey)
    {
        g.setGradientFill(dim);
        g.fillPath(responsePath);
        g.setColour(juce::Colours::white.withAlpha(0.4f));
        g.strokePath(responsePath, stroke);
    }
    else
    {
        // The modulation fill goes under the response fill, and its half-white stroke is drawn
        // over it.
        if (showsModulation)
        {
            g.setColour(mainColor.darker(1.0f).withAlpha(0.4f));
            g.fillPath(modulationPath);
        }
        if (isActive(0) || isActive(1))
            g.setGradientFill(juce::ColourGradient::vertical(mainColor, H / 2.0f, mainColor.withAlpha(0.4f), H));
        else
            g.setGradientFill(dim);
        g.fillPath(responsePath);
        if (showsModulation)
        {
            g.setColour(juce::Colours::white.withAlpha(0.5f));
            g.strokePath(modulationPath, stroke);
        }
        g.setColour(juce::Colours::white);
        g.strokePath(responsePath, stroke);
    }

    // Each disc is filled in its filter's colour, then outlined.
    g.setColour(lowPassColour);
    g.fillPath(lowPassHandlePath);
    g.setColour(highPassColour);
    g.fillPath(highPassHandlePath);
    g.setColour(isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    g.strokePath(lowPassHandlePath, stroke);
    g.strokePath(highPassHandlePath, stroke);
}

void DoubleFilterView::paint(juce::Graphics& g)
{
    paintCurve(g);
    g.setColour(isGrey ? juce::Colours::white.withAlpha(0.4f) : juce::Colours::white);
    // Frame around the whole view.
    g.drawRect(0.0f, 0.0f, (float)getWidth(), (float)getHeight(), CommonLookAndFeel::getRectLineWidth());
}

void DoubleFilterView::updateHandlePositions()
{
    const int width = getWidth();
    const int height = getHeight();
    for (int k = 0; k < 2; ++k)
    {
        const int base = k * kSecondFilter;
        // A filter without a bound frequency keeps its previous handle position.
        if (hostParameters[(size_t)(base + kFrequency)] == nullptr)
            continue;
        // The y position comes from resonance, the same as in parameterChanged().
        handlePositions[(size_t)k].set({handleX(hostValue(base + kFrequency), width),
                                        handleY(hostValue(base + kResonance), height)});
    }
}

void DoubleFilterView::resized()
{
    const int width = getWidth();
    // Publishes the new size to parameterChanged() on other threads.
    viewWidth.store(width, std::memory_order_relaxed);
    viewHeight.store(getHeight(), std::memory_order_relaxed);
    // A new width means new columns, so the response is rebuilt on the next paint.
    responsePath.clear();

    const float W = (float)width;
    const float h = CommonLookAndFeel::getValueFont().getHeight();
    // A button is 2.5 font heights wide. With a button, its label sits below it at twice that
    // width and two lines high; without one, the label takes the button's place. The second filter
    // sits on the left and the first on the right.
    const float b = 2.5f * h;
    const float m = 2.0f * CommonLookAndFeel::getHorizontalMargin();
    const float v = CommonLookAndFeel::getVerticalMargin();
    if (highPassButton != nullptr)
    {
        highPassButton->setBounds((int)m, (int)v, (int)b, (int)h);
        highPassLabel->setBounds((int)m, (int)(v + h), (int)(2.0f * b), (int)(2.0f * h));
    }
    else
        highPassLabel->setBounds((int)m, (int)v, (int)b, (int)h);
    if (lowPassButton != nullptr)
    {
        lowPassButton->setBounds((int)(W - b - m), (int)v, (int)b, (int)h);
        lowPassLabel->setBounds((int)(W - 2.0f * b - m), (int)(v + h), (int)(2.0f * b), (int)(2.0f * h));
    }
    else
        lowPassLabel->setBounds((int)(W - b - m), (int)v, (int)b, (int)h);

    // Handles are re-placed for the new size.
    updateHandlePositions();
    const auto font = CommonLookAndFeel::getValueFont().withHeight(0.8f * h);
    lowPassLabel->setFont(font);
    highPassLabel->setFont(font);
}

void DoubleFilterView::mouseEnter(const juce::MouseEvent& event)
{
    isHovered = true;
    mousePosition = event.getPosition();
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleFilterView::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleFilterView::mouseMove(const juce::MouseEvent& event)
{
    mousePosition = event.getPosition();
    const auto d1 = squaredDistance(mousePosition, handlePositions[0].get());
    const auto d2 = squaredDistance(mousePosition, handlePositions[1].get());
    // Each side keeps the pointer until the other is strictly nearer.
    if (!firstHandleIsNearest && d2 > d1)
    {
        firstHandleIsNearest = true;
        needsRepaint.store(true, std::memory_order_relaxed);
    }
    else if (firstHandleIsNearest && d1 >= d2)
    {
        firstHandleIsNearest = false;
        needsRepaint.store(true, std::memory_order_relaxed);
    }
}

// A right press belongs to the container; presses on the buttons are theirs.
void DoubleFilterView::mouseDown(const juce::MouseEvent& event)
{
    // Presses on the buttons, and right presses, do not start a drag.
    if (event.mods.isRightButtonDown() || event.originalComponent != this)
        return;
    isDragging = true;
    // The transaction is opened before the first value of the drag is written.
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    const auto at = event.getPosition();
    const bool first = isActive(0);
    const bool second = isActive(1);
    // With both filters active, the first is taken only when the second disc is strictly farther
    // away; a tie takes the second.
    if (first && second)
        dragsFirstFilter = squaredDistance(at, handlePositions[1].get())
                           > squaredDistance(at, handlePositions[0].get());
    else if (first || second)
        dragsFirstFilter = first;
    else
    {
        // With no active filter, the press drags nothing.
        isDragging = false;
        return;
    }
    // The chosen disc jumps to the press point, and processEvent writes values at once.
    handlePositions[dragsFirstFilter ? 0 : 1].set(at);
    processEvent(event);
}

void DoubleFilterView::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        processEvent(event);
}

void DoubleFilterView::mouseUp(const juce::MouseEvent&)
{
    isDragging = false;
}

void DoubleFilterView::processEvent(const juce::MouseEvent& event)
{
    // Drags that no accepted press started write nothing.
    if (!isDragging)
        return;
    const auto at = event.getPosition();
    // Both fractions are pinned to 0..1, with y measured from the bottom. A y of 50 in a height of
    // 200 gives 0.75.
    const float x = pinned((float)at.x / (float)getWidth());
    const float y = pinned(1.0f - (float)at.y / (float)getHeight());
    const int k = dragsFirstFilter ? 0 : 1;
    const int base = k * kSecondFilter;
    handles[(size_t)k].frequencyLocation.store(x, std::memory_order_relaxed);
    handles[(size_t)k].resonanceLocation.store(y, std::memory_order_relaxed);
    updateValue(x, hostParameters[(size_t)(base + kFrequency)], settings[(size_t)(base + kFrequency)]);

    // A peak filter moves its gain, with the resonance's range; a missing
    // resonance or gain is never dragged.
    const bool movesGain = hostParameters[(size_t)(base + kGain)] != nullptr
                           && filterTypes[(size_t)k] == BiquadFilterType::Peak;
    const int vertical = base + (movesGain ? kGain : kResonance);
    // The vertical range comes from the resonance settings whenever they exist, even when gain
    // moves. Over -24..24, y = 0.75 writes a gain of 12.
    auto* range = settings[(size_t)(base + kResonance)] != nullptr ? settings[(size_t)(base + kResonance)]
                                                                   : settings[(size_t)vertical];
    updateValue(y, hostParameters[(size_t)vertical], range);

    handlePositions[(size_t)k].set(at);
    // Repaints directly, since drags run on the message thread.
    repaint();
}
