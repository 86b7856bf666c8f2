#include "UI/Controls/Sliders/DoubleSliderView.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
// A press farther than this from both edges, inside the band, moves the band.
constexpr float kEdgeGrab = 0.05f;
constexpr float kGreySegmentAlpha = 0.3f;

// The default colour of segment i: below the band, the band, above it.
juce::Colour defaultColour(size_t i)
{
    return i == 0 ? Zelora::green : i == 1 ? Zelora::blue : Zelora::red;
}

// The whole hertz a value shows: halves away from zero; 0 for what is no number.
int wholeHertz(float value)
{
    const float rounded = std::round(value);
    if (!(std::fabs(rounded) < 2.0e9f))
        return 0;
    return (int)rounded;
}
} // namespace

DoubleSliderView::DoubleSliderView()
{
    segmentColours = {defaultColour(0), defaultColour(1), defaultColour(2)};
    lowLabel = new juce::Label();
    highLabel = new juce::Label();
    // No vertical flag: a single line is drawn halfway up the strip.
    lowLabel->setJustificationType(juce::Justification::left);
    highLabel->setJustificationType(juce::Justification::right);
    for (auto* label : {lowLabel, highLabel})
    {
        label->setInterceptsMouseClicks(false, false);
        label->setFont(CommonLookAndFeel::getValueFont());
        addAndMakeVisible(label);
    }
}

DoubleSliderView::~DoubleSliderView()
{
    delete lowSettings;
    delete highSettings;
    delete lowLabel;
    delete highLabel;
}

float DoubleSliderView::noteOfFrequency(float frequency)
{
    if (!(frequency > 0.0f))
        return -1500.0f;
    return 17.31234f * std::log(frequency * 0.1223122f);
}

float DoubleSliderView::frequencyOfNote(float note)
{
    if (note <= -1500.0f)
        return 0.0f;
    if (note > 1499.0f)
        return 3.282408e38f;
    return 8.175799f * std::exp(0.057762265f * note);
}

float DoubleSliderView::locationOf(float value, const ParameterSettings& settings)
{
    const float low = noteOfFrequency(settings.min);
    const float span = noteOfFrequency(settings.max) - low;
    if (span == 0.0f)
        return 0.0f;
    return (noteOfFrequency(value) - low) / span;
}

float DoubleSliderView::valueAt(float location, const ParameterSettings& settings)
{
    const float low = noteOfFrequency(settings.min);
    return frequencyOfNote(low + location * (noteOfFrequency(settings.max) - low));
}

void DoubleSliderView::updateLocation(float value, std::atomic<float>* location, ParameterSettings* settings)
{
    if (location != nullptr && settings != nullptr)
        location->store(locationOf(value, *settings), std::memory_order_relaxed);
}

void DoubleSliderView::updateValue(float location, juce::RangedAudioParameter* parameter, ParameterSettings* settings)
{
    if (parameter != nullptr && settings != nullptr)
        writePlainValue(*parameter, valueAt(location, *settings));
}

void DoubleSliderView::parameterChanged(const juce::String& id, float value)
{
    // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
    if (lowSettings != nullptr && id == lowSettings->id.c_str())
        updateLocation(value, &lowLocation, lowSettings);
    else if (highSettings != nullptr && id == highSettings->id.c_str())
        updateLocation(value, &highLocation, highSettings);
    needsRepaint.store(true, std::memory_order_relaxed);
}

void DoubleSliderView::update()
{
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
        repaint();
}

void DoubleSliderView::processEvent(const juce::MouseEvent& event)
{
    const float x = (float)event.x / (float)getWidth();
    switch (dragMode)
    {
    case kLowEdge:
        lowLocation.store(x, std::memory_order_relaxed);
        updateValue(x, lowHostParameter, lowSettings);
        break;
    case kHighEdge:
        highLocation.store(x, std::memory_order_relaxed);
        updateValue(x, highHostParameter, highSettings);
        break;
    case kBand:
    {
        // Each edge stops at its end on its own: at a border the band narrows.
        const float d = pressLocation - x;
        const float low = std::clamp(bandAtPress[0] - d, 0.0f, 1.0f);
        const float high = std::clamp(bandAtPress[1] - d, 0.0f, 1.0f);
        lowLocation.store(low, std::memory_order_relaxed);
        highLocation.store(high, std::memory_order_relaxed);
        updateValue(low, lowHostParameter, lowSettings);
        updateValue(high, highHostParameter, highSettings);
        break;
    }
    default:
        break;
    }
}

// A right press belongs to the container, which opens the control editor.
void DoubleSliderView::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
    const float p = (float)event.x / (float)getWidth();
    pressLocation = p;
    const float low = lowLocation.load(std::memory_order_relaxed);
    const float high = highLocation.load(std::memory_order_relaxed);
    if (p > low && p < high && p - low > kEdgeGrab && high - p > kEdgeGrab)
    {
        dragMode = kBand;
        bandAtPress = {low, high};
    }
    else
    {
        // A tie goes to the high edge.
        dragMode = std::fabs(p - high) > std::fabs(p - low) ? kLowEdge : kHighEdge;
    }
    processEvent(event);
}

void DoubleSliderView::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        processEvent(event);
}

// The release of a right press still names the right button, as does the
// end of a left drag when the right button was let go last: either way the
// release moves nothing and the gesture ends.
void DoubleSliderView::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        processEvent(event);
    dragMode = kNone;
}

void DoubleSliderView::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float xl = lowLocation.load(std::memory_order_relaxed) * W;
    const float xh = highLocation.load(std::memory_order_relaxed) * W;
    // Lists shorter than three leave the missing segments in their default
    // colour and not greyed.
    const auto segment = [this](size_t i, bool grey) {
        const auto colour = i < segmentColours.size() ? segmentColours[i] : defaultColour(i);
        return grey || (i < segmentGrey.size() && segmentGrey[i]) ? colour.withAlpha(kGreySegmentAlpha) : colour;
    };

    g.setColour(segment(0, false));
    g.fillRect(0.0f, 0.0f, xl, H);
    g.setColour(segment(1, isGrey));
    g.fillRect(xl, 0.0f, std::max(0.0f, xh - xl), H);
    g.setColour(segment(2, false));
    g.fillRect(xh, 0.0f, W - xh, H);

    g.setColour(juce::Colours::white);
    g.fillRoundedRectangle(xl - 2.0f, 0.15f * H, 4.0f, 0.7f * H, 1.6f);
    g.fillRoundedRectangle(xh - 2.0f, 0.15f * H, 4.0f, 0.7f * H, 1.6f);
    g.drawRect(0.0f, 0.0f, W, H, CommonLookAndFeel::getRectLineWidth());

    // The labels show the parameters' values, not the locations; their texts
    // are only rebuilt when the whole hertz change.
    const std::array<juce::RangedAudioParameter*, 2> hosts{lowHostParameter, highHostParameter};
    const std::array<juce::Label*, 2> labels{lowLabel, highLabel};
    for (size_t i = 0; i < 2; ++i)
    {
        if (hosts[i] == nullptr)
            continue;
        const int hertz = wholeHertz(hosts[i]->convertFrom0to1(hosts[i]->getValue()));
        if (labelSet[i] && hertz == shownHertz[i])
            continue;
        labels[i]->setText(juce::String(hertz) + " Hz", juce::dontSendNotification);
        shownHertz[i] = hertz;
        labelSet[i] = true;
    }
}

void DoubleSliderView::resized()
{
    // The font follows the window size.
    for (auto* label : {lowLabel, highLabel})
    {
        label->setBounds(getLocalBounds());
        label->setFont(CommonLookAndFeel::getValueFont());
    }
}
