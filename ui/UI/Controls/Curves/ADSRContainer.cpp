/*
 * Builds the envelope editor, putting the main parameter first in the list and giving each
 * parameter its own slider. The first four sliders report their changes to valueDidChange, which
 * copies their proportions into the preview shape. attach binds every slider and then redraws the
 * preview once. resized splits the usable width into N equal cells and lays the preview over the
 * first four. A right click finds the cell under the pointer, measured across the full width, and
 * passes that cell's parameter to the delegate.
 */
#include "UI/Controls/Curves/ADSRContainer.h"

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/FeedbackBinding.h"

namespace
{
// Sliders under the preview: attack, decay, sustain, release.
constexpr size_t kShapeSliders = 4;
// The extra sliders give up this share of a full-width cell, at its left.
constexpr float kExtraInset = 0.15f;
} // namespace

ADSRContainer::ADSRContainer(ZeloraDSP::Parameter* mainParameter, std::vector<ZeloraDSP::Parameter*> linked,
                             std::string newTitle)
    : UIContainer(mainParameter, std::move(newTitle))
{
    shape = new ADSRShape();
    setDisplayTitle(false);
    parameters = std::move(linked);
    // The main parameter goes in front, so slider i reads parameters[i] and index 0 is the attack
    // read by the preview.
    parameters.insert(parameters.begin(), mainParameter);
    sliders.reserve(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto* p = parameters[i];
        auto* slider = new SliderContainer(p, "", false, {});
        slider->setUseMargins(false, false);
        if (i < kShapeSliders)
        {
            slider->setDisplayTitle(false);
            // Only the four shape sliders refresh the preview; the extra sliders change nothing
            // drawn.
            slider->slider->onValueChange = [this] { valueDidChange(); };
        }
        else if (p != nullptr && p->name.find("Velocity") != std::string::npos)
        {
            slider->setTitle("VELOCITY");
        }
        sliders.push_back(slider);
        addAndMakeVisible(slider);
    }
    addAndMakeVisible(shape);
}

ADSRContainer::~ADSRContainer()
{
    for (auto* slider : sliders)
        delete slider;
    sliders.clear();
    delete shape;
}

void ADSRContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (parameter != nullptr)
    {
        FeedbackBinding main;
        main.attach(tree, parameter->id);
        if (main.hasCell())
            needsUpdate = true;
    }
    for (auto* slider : sliders)
        slider->attach(tree);
    // A slider whose value the attachment left where it stood (a sustain at
    // 0 dB on -60..0 before and after) reports no change.
    valueDidChange();
}

void ADSRContainer::update()
{
    for (auto* slider : sliders)
        slider->update();
}

void ADSRContainer::setMainColor(juce::Colour colour)
{
    for (auto* slider : sliders)
        slider->setMainColor(colour);
}

float ADSRContainer::getValueForParameter(int index)
{
    // With fewer than four sliders, the missing proportions read as 0, so the preview draws those
    // segments flat.
    if (index < 0 || (size_t)index >= sliders.size())
        return 0.0f;
    auto* slider = sliders[(size_t)index]->slider;
    // This is the position along the slider, not the value. A skewed slider showing its midpoint
    // value can return something other than 0.5.
    return (float)slider->valueToProportionOfLength(slider->getValue());
}

void ADSRContainer::valueDidChange()
{
    shape->attack = getValueForParameter(0);
    shape->decay = getValueForParameter(1);
    shape->sustain = getValueForParameter(2);
    shape->release = getValueForParameter(3);
    shape->repaint();
}

void ADSRContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || delegate == nullptr || sliders.empty() || isRepeatedPress(event))
        return;
    const int x = event.getEventRelativeTo(this).getPosition().x;
    const float N = (float)sliders.size();
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        // Each cell is width / N wide from x = 0, with the margins included. For example, with
        // width 600 and N = 5, x = 250 gives i = 2 (sustain), because 3 × 120 > 250 but 2 × 120 is
        // not. A pointer past the last cell matches no cell.
        if ((float)(i + 1) * (float)getWidth() / N > (float)x)
        {
            auto* p = parameters[i];
            if (p == nullptr)
                return;
            std::vector<ControlParameter> list{ControlParameter(juce::String::fromUTF8(p->name.c_str()), p)};
            delegate->onRightClickOnControl(list);
            return;
        }
    }
}

void ADSRContainer::resized()
{
    UIContainer::resized();
    if (sliders.empty())
        return;
    const float L = getLeftMargin();
    const float topMargin = getTopMargin();
    const float top = topMargin + (displayTitle ? titleHeight : 0.0f);
    const float width = (float)getWidth();
    const float Wu = width - 2.0f * L;
    const float bottom = (float)getHeight() - getBottomMargin();
    const float N = (float)sliders.size();
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const bool extra = i >= kShapeSliders;
        // For example, with width 600 and N = 5, an extra slider loses 18 px: it shifts right by 9
        // and is 9 narrower than its cell.
        const float inset = extra ? kExtraInset * width / N : 0.0f;
        // Extra sliders start at the top margin and skip the title band, which the shape sliders
        // leave for the preview.
        const float y = extra ? topMargin : top;
        sliders[i]->setBounds((int)(L + (float)i * Wu / N + inset / 2.0f), (int)y, (int)(Wu / N - inset / 2.0f),
                              (int)(bottom - y));
        // Also when the bounds did not change: the size model may have.
        sliders[i]->resized();
    }
    const float shapeY = top + CommonLookAndFeel::getLineWidth();
    // The preview spans exactly the first four cells and starts one line width below the title
    // band.
    shape->setBounds((int)L, (int)shapeY, (int)(4.0f * Wu / N), (int)(bottom - shapeY));
}
