#include "UI/Controls/Curves/StepSequencerStep.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"

namespace
{
// A drag shorter than this share of the step's height is still a click.
constexpr float kDragThreshold = 0.005f;
constexpr float kBarAlpha = 0.4f;
constexpr float kBlinkStartAlpha = 0.8f;
} // namespace

StepSequencerStep::StepSequencerStep(ZeloraDSP::Parameter* boundParameter, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
}

StepSequencerStep::~StepSequencerStep()
{
    // No listener call may reach the step once it starts going.
    binding.detach();
}

void StepSequencerStep::attach(juce::AudioProcessorValueTreeState& tree)
{
    valueTreeState = &tree;
    if (parameter == nullptr)
        return;
    binding.attach(tree, juce::String(parameter->name), *this);
    hostParameter = binding.hostParameter;
}

void StepSequencerStep::parameterChanged(const juce::String&, float)
{
    needsRepaint.store(true, std::memory_order_relaxed);
}

void StepSequencerStep::update()
{
    if (needsRepaint.exchange(false, std::memory_order_relaxed))
        repaint();
    if (!isBlinking)
        return;
    const float remaining = blinkLength - (float)blinkFrame;
    blinkAlpha = std::clamp(kBlinkStartAlpha * remaining / blinkLength, 0.0f, kBlinkStartAlpha);
    if (remaining < 0.0f)
    {
        blinkAlpha = 0.0f;
        isBlinking = false;
        blinkFrame = 0;
    }
    else
    {
        ++blinkFrame;
    }
    repaint();
}

void StepSequencerStep::setColor(juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void StepSequencerStep::writeNormalised(float normalised)
{
    if (hostParameter != nullptr)
        binding.write(hostParameter->convertFrom0to1(std::clamp(normalised, 0.0f, 1.0f)));
}

// The step hears each of its own events twice (as the component and as its
// own mouse listener): the press state and the value written depend only on
// where the gesture started, so the second delivery changes nothing.
void StepSequencerStep::mouseDown(const juce::MouseEvent& event)
{
    UIContainer::mouseDown(event);
    if (event.mods.isRightButtonDown())
        return;
    binding.beginEdit();
    isDragging = false;
    wasOn = hostParameter != nullptr
            && hostParameter->convertFrom0to1(hostParameter->getValue()) > hostParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;
    const float H = (float)getHeight();
    if (!(H > 0.0f) || std::fabs(event.position.y - event.mouseDownPosition.y) / H <= kDragThreshold)
        return;
    isDragging = true;
    // The pointer's height sets the value, not the distance moved.
    writeNormalised(1.0f - event.position.y / H);
}

// The release of a right press still names the right button.
void StepSequencerStep::mouseUp(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || isDragging)
        return;
    writeNormalised(wasOn ? 0.0f : 1.0f);
}

void StepSequencerStep::paint(juce::Graphics& g)
{
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float v = hostParameter != nullptr ? hostParameter->getValue() : 0.0f;
    g.setColour(colour.withAlpha(kBarAlpha));
    g.fillRect(0.0f, (1.0f - v) * H, W, v * H);
    g.setColour(colour);
    g.drawRect(0.0f, 0.0f, W, H, CommonLookAndFeel::getLineWidth());
    if (blinkAlpha > 0.0f)
    {
        g.setColour(juce::Colours::white.withAlpha(blinkAlpha));
        g.fillAll();
    }
}
