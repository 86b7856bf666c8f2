/*
 * Shows a parameter as a linear slider that owns its widget and its look-and-feel. The
 * constructors build the widget with a vertical style, and attach() links it to the host parameter
 * through a JUCE slider attachment. attach() also finds the kernel's modulation cell, which turns
 * on per-tick update(); update() forwards a changed modulated value to the look-and-feel and
 * repaints. The colour, grey, orientation and text setters keep the look-and-feel in step with the
 * container. resized() places the slider below the title strip, inside the margins unless the
 * style is rotary.
 */
#include "UI/Controls/Sliders/SliderContainer.h"

#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Processors/PluginProcessor.h"

SliderContainer::SliderContainer(std::string newTitle) : UIContainer(std::move(newTitle))
{
    // No parameter yet, so the look-and-feel gets neither value names nor a parameter;
    // setParameter supplies the parameter later.
    initSlider(new CustomSlider());
}

SliderContainer::SliderContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle, bool reversed,
                                 std::vector<std::string> valueNames)
    : UIContainer(boundParameter, std::move(newTitle))
{
    // The reversed flag only picks the widget type; both are owned through `slider`.
    initSlider(reversed ? new ReverseSlider() : new CustomSlider());
    lookAndFeel.valueStrings = std::move(valueNames);
    lookAndFeel.parameter = boundParameter;
}

void SliderContainer::initSlider(CustomSlider* newSlider)
{
    slider = newSlider;
    slider->setSliderStyle(juce::Slider::LinearVertical);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 78, 30);
    // The look-and-feel keeps its own copy of the colour; setMainColor refreshes it.
    lookAndFeel.mainColor = mainColor;
    slider->setLookAndFeel(&lookAndFeel);
    addAndMakeVisible(slider);
}

SliderContainer::~SliderContainer()
{
    // The attachment listens to the slider, so it goes before the slider is deleted; the
    // look-and-feel pointer is cleared first as well.
    slider->setLookAndFeel(nullptr);
    delete attachment;
    attachment = nullptr;
    delete slider;
}

void SliderContainer::setParameter(ZeloraDSP::ParameterBase* newParameter)
{
    UIContainer::setParameter(newParameter);
    // A null parameter clears the look-and-feel's pointer instead of calling through it.
    lookAndFeel.parameter = newParameter != nullptr ? newParameter->asParameter() : nullptr;
}

void SliderContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter == nullptr)
        return;
    // The host tree is keyed by the parameter's name, while the modulation cell below is keyed by
    // its id.
    const juce::String id(parameter->name);
    // A tree without the parameter leaves the slider unbound.
    if (tree.getParameter(id) == nullptr)
        return;
    // A second attach replaces the earlier attachment instead of stacking a new one.
    delete attachment;
    slider->flushedTree = &tree;
    attachment = new juce::AudioProcessorValueTreeState::SliderAttachment(tree, id, *slider);

    // The cast yields null for any other processor type, and update() then does nothing.
    processor = dynamic_cast<PluginProcessor*>(&tree.processor);
    modulation.attach(tree, parameter->id);
    if (modulation.hasCell())
        needsUpdate = true;
}

void SliderContainer::update()
{
    if (processor == nullptr || !displaysModulation || !modulation.hasCell() || modulation.flag == nullptr)
        return;
    const float v = modulation.read();
    // A NaN on either side never counts as unchanged, so it is always passed on and repainted.
    if (v == lastModulatedValue && !std::isnan(v) && !std::isnan(lastModulatedValue))
        return;
    lastModulatedValue = v;
    lookAndFeel.setModulatedValue(v, modulation.isModulated());
    repaint();
}

void SliderContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    lookAndFeel.mainColor = mainColor;
    repaint();
}

void SliderContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void SliderContainer::setForceAdapt(bool adapt)
{
    forceAdapt = adapt;
    // The width rule applies only during layout, so layout runs again at once.
    resized();
}

void SliderContainer::setIsHorizontal(bool horizontal, bool centered)
{
    slider->setSliderStyle(horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
    lookAndFeel.fromCentre = centered;
    resized();
}

void SliderContainer::setValueText(juce::String text)
{
    lookAndFeel.valueText = std::move(text);
    repaint();
}

void SliderContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    // A knob ignores the margins.
    const bool knob = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const float L = knob ? 0.0f : getLeftMargin();
    const float R = knob ? 0.0f : getRightMargin();
    const float T = knob ? 0.0f : getTopMargin();
    const float B = knob ? 0.0f : getBottomMargin();
    const float label = getLabelHeight();

    // For example, W 100, H 120, side margins 10, top and bottom 5, label 15: w 80, or 71 with
    // forceAdapt; h 95; x 14; y 20.
    int w = (int)(W - (L + R));
    if (forceAdapt)
        w = (int)((float)w - label + 6.0f);
    const int h = (int)((float)(int)(H - (B + T)) - label);
    const int x = (getWidth() - w) / 2;
    const int y = (int)(label + T);
    slider->setBounds(x, y, w, h);
}
