/*
 * Shows three generic parameters in the shape a named configuration gives them. Every possible
 * child is built once and hidden; attach binds the children and this container. setMutation
 * rebuilds the visible list through updateControls, then titles, defaults and values each shown
 * control. Listener calls only post into per-position slots, which update drains into updateValue
 * on the editor tick. paint lays the visible controls out by weight, and mouseDown uses the same
 * weights to find the position under a right press.
 */
#include "UI/Controls/MutableContainer.h"

#include <algorithm>
#include <typeinfo>

#include "Common/Parameters/Parameter.h"
#include "Processors/NumberStrings.h"

namespace
{
ZeloraDSP::Parameter* at(const std::vector<ZeloraDSP::Parameter*>& list, size_t i)
{
    return i < list.size() ? list[i] : nullptr;
}

// Only the plain slider and knob show a value text and take a double-click
// default; classes derived from them draw their own.
bool isPlainSliderOrKnob(UIContainer* container)
{
    // typeid of the dereferenced pointer is the dynamic type, so a class derived from either one
    // fails the exact match.
    return container != nullptr
           && (typeid(*container) == typeid(SliderContainer) || typeid(*container) == typeid(KnobContainer));
}
} // namespace

MutableContainer::MutableContainer(std::vector<ZeloraDSP::Parameter*> list, std::string newTitle)
    : UIContainer(at(list, 0), std::move(newTitle))
{
    slider1 = new SliderContainer(at(list, 0), "1", false, {});
    slider2 = new SliderContainer(at(list, 1), "2", false, {});
    slider3 = new SliderContainer(at(list, 2), "3", false, {});
    knob1 = new KnobContainer(at(list, 0), "1", false, {});
    knob2 = new KnobContainer(at(list, 1), "2", false, {});
    knob3 = new KnobContainer(at(list, 2), "3", false, {});
    radioGroup = new RadioContainer(at(list, 1), "", {"Chrom", "Major", "Minor"});
    onOff = new OnOffContainer(at(list, 1), "", {"ON", "OFF"});
    controls = {slider1, slider2, slider3, knob1, knob2, knob3, radioGroup, onOff};
    radioGroup->isNormalized = true;
    setDisplayTitle(false);
    for (auto* control : controls)
    {
        addAndMakeVisible(control);
        control->setVisible(false);
        control->setMainColor(mainColor);
    }
    // Moved only after the children were built: at() read the list above, and a moved-from list
    // would have left every child without a parameter.
    parameters = std::move(list);
    // Three null slots, so positions can be indexed before attach and stay null where a binding
    // fails.
    hostParameters.assign(kPositions, nullptr);
    needsUpdate = true;
}

MutableContainer::~MutableContainer()
{
    // No listener call may reach the container once it starts going.
    for (auto& binding : bindings)
        binding.detach();
    // The visible entries only point at the children, so they are freed first and the children
    // after.
    clearVisibleControls();
    delete onOff;
    delete radioGroup;
    delete knob3;
    delete knob2;
    delete knob1;
    delete slider3;
    delete slider2;
    delete slider1;
}

void MutableContainer::clearVisibleControls()
{
    for (auto* control : visibleControls)
        delete control;
    visibleControls.clear();
}

void MutableContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    valueTreeState = &tree;
    for (UIContainer* child :
         std::initializer_list<UIContainer*>{slider1, slider2, slider3, knob1, knob2, knob3, onOff, radioGroup})
        child->attach(tree);
    for (size_t i = 0; i < (size_t)kPositions; ++i)
    {
        auto* p = at(parameters, i);
        // A host parameter is kept only when the binding succeeds; otherwise the slot stays null
        // and updateValue falls back to the value it is given.
        if (p != nullptr && bindings[i].attach(tree, juce::String(p->name), *this))
            hostParameters[i] = bindings[i].hostParameter;
    }
}

const std::vector<MutableConfiguration::Control*>* MutableContainer::currentEntries() const
{
    if (configurations == nullptr)
        return nullptr;
    // The lookup uses the current name, which starts as "Volume" and may be missing from the
    // table, giving null.
    const auto found = configurations->find(mutation);
    return found != configurations->end() ? &found->second : nullptr;
}

const MutableConfiguration::Control* MutableContainer::entryAt(int position) const
{
    const auto* entries = currentEntries();
    if (entries == nullptr || position < 0 || position >= kPositions || (size_t)position >= entries->size())
        return nullptr;
    return (*entries)[(size_t)position];
}

void MutableContainer::setMutation(std::string name)
{
    // Without a table, or for an unknown name, the current configuration, its visibility and its
    // values stay as they were.
    if (configurations == nullptr || configurations->count(name) == 0)
        return;
    mutation = std::move(name);
    // All eight are hidden first, because a child of the previous configuration may not be listed
    // in the new one.
    for (auto* control : controls)
        control->setVisible(false);
    updateControls();
    for (auto* control : visibleControls)
        control->container->setVisible(true);

    for (size_t i = 0; i < visibleControls.size(); ++i)
    {
        const auto* entry = entryAt((int)i);
        auto* container = visibleControls[i]->container;
        if (entry == nullptr)
            continue;
        container->setTitle(entry->title);
        if (isPlainSliderOrKnob(container) && entry->settings != nullptr)
            static_cast<SliderContainer*>(container)->slider->setDoubleClickReturnValue(
                true, (double)entry->settings->defaultValue, juce::ModifierKeys::altModifier);
        if (auto* host = hostParameters[i])
            updateValue((int)i, host->convertFrom0to1(host->getValue()));
    }
    // Layout happens in paint, so this repaint places the newly shown controls.
    repaint();
}

void MutableContainer::updateControls()
{
    clearVisibleControls();
    const auto* entries = currentEntries();
    if (entries == nullptr)
        return;
    // One entry per parameter: a fourth would have no control to take.
    const size_t count = std::min(entries->size(), (size_t)kPositions);
    for (size_t i = 0; i < count; ++i)
    {
        const auto* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        UIContainer* taken = nullptr;
        // Sliders, like knobs, are taken by position: the control shows the
        // parameter whose value text and grey rule its position carries.
        switch (entry->kind)
        {
        case MutableConfiguration::kSlider:
            // For example an entry at position 1 of kind kSlider takes slider2, which is bound to
            // parameter 1.
            taken = i == 0 ? slider1 : i == 1 ? slider2 : slider3;
            break;
        case MutableConfiguration::kKnob:
            taken = i == 0 ? knob1 : i == 1 ? knob2 : knob3;
            break;
        case MutableConfiguration::kToggle:
            taken = onOff;
            break;
        case MutableConfiguration::kRadioGroup:
            taken = radioGroup;
            break;
        default:
            break;
        }
        if (taken != nullptr)
            visibleControls.push_back(new Control{taken, entry->weight});
    }
}

void MutableContainer::updateValue(int position, float value)
{
    if (position < 0 || (size_t)position >= visibleControls.size())
        return;
    const auto* entry = entryAt(position);
    if (entry == nullptr || entry->settings == nullptr)
        return;
    const auto& settings = *entry->settings;
    float shown = value;
    // The mapping rewrites one value in place; without one, min 20, max 200 and host value 0.5
    // show as 110.
    if (settings.toPlain != nullptr)
        settings.toPlain(settings.min, settings.max, &shown, 1);
    else
        shown = settings.min + value * (settings.max - settings.min);

    if (settings.greyTarget >= 0 && (size_t)settings.greyTarget < visibleControls.size())
    {
        auto* host = hostParameters[(size_t)position];
        // The grey rule reads the host parameter's current plain value rather than the posted one,
        // and greys the target only while it is exactly 0.
        const float now = host != nullptr ? host->convertFrom0to1(host->getValue()) : value;
        visibleControls[(size_t)settings.greyTarget]->container->setIsGrey(now == 0.0f);
    }

    auto* container = visibleControls[(size_t)position]->container;
    if (isPlainSliderOrKnob(container))
        static_cast<SliderContainer*>(container)->setValueText(NumberStrings::fixed(shown, 1) + settings.unit);
}

void MutableContainer::parameterChanged(const juce::String& id, float value)
{
    for (size_t i = 0; i < (size_t)kPositions; ++i)
    {
        // Compared as UTF-8 in place: the audio thread may call, so nothing is copied.
        const auto* p = at(parameters, i);
        if (p != nullptr && id == p->name.c_str())
        {
            // The first position whose name matches takes the value, so a parameter listed twice
            // reaches only the lower position.
            pendingValues[i].post(value);
            return;
        }
    }
}

void MutableContainer::update()
{
    for (int i = 0; i < kPositions; ++i)
    {
        float value = 0.0f;
        // take reports false when nothing was posted since the previous tick, so a position is
        // reshown only after a change.
        if (pendingValues[(size_t)i].take(value))
            updateValue(i, value);
    }
    for (auto* control : visibleControls)
    {
        // The editor recolours only its own containers' titles: a greyed
        // child's title would stay white.
        control->container->checkState();
        control->container->update();
    }
}

void MutableContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    // Every child, hidden ones included, takes the colour as the base stored it, so a later
    // configuration shows in the current colour.
    for (auto* control : controls)
        control->setMainColor(mainColor);
}

std::array<int, MutableContainer::kPositions> MutableContainer::layoutWeights(int& sum) const
{
    std::array<int, kPositions> weights{};
    sum = 0;
    for (size_t i = 0; i < visibleControls.size() && i < weights.size(); ++i)
    {
        // Negative weights count as 0; for example weights 2, 1 and 1 give sum 4.
        weights[i] = std::max(0, visibleControls[i]->weight);
        sum += weights[i];
    }
    if (sum == 0)
    {
        // Weights all 0: equal shares.
        for (size_t i = 0; i < visibleControls.size() && i < weights.size(); ++i)
            weights[i] = 1;
        sum = (int)std::min(visibleControls.size(), weights.size());
    }
    return weights;
}

void MutableContainer::paint(juce::Graphics&)
{
    int sum = 0;
    const auto weights = layoutWeights(sum);
    if (sum <= 0)
        return;
    const int W = getWidth();
    const int H = getHeight();
    int accumulated = 0;
    for (size_t i = 0; i < visibleControls.size() && i < weights.size(); ++i)
    {
        // With height 200 and weights 2, 1 and 1 the tops are 0, 100 and 150 and the heights 100,
        // 50 and 50.
        visibleControls[i]->container->setBounds(0, (int)((float)(H * accumulated) / (float)sum), W,
                                                 (int)((float)(H * weights[i]) / (float)sum));
        accumulated += weights[i];
    }
}

void MutableContainer::mouseDown(const juce::MouseEvent& event)
{
    // Only a fresh right press, with a delegate to receive it, opens the control editor.
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    int sum = 0;
    const auto weights = layoutWeights(sum);
    const float y = event.getEventRelativeTo(this).position.y;
    int position = (int)visibleControls.size();
    int accumulated = 0;
    for (size_t i = 0; i < visibleControls.size() && i < weights.size(); ++i)
    {
        accumulated += weights[i];
        // The first control whose lower edge lies below the press wins: with height 200 and
        // weights 2, 1 and 1, y = 120 passes 100 and stops at 150, giving position 1.
        if ((float)(getHeight() * accumulated) / (float)sum > y)
        {
            position = (int)i;
            break;
        }
    }

    const auto* entry = entryAt(position);
    if (entry == nullptr || entry->settings == nullptr)
        return;
    const auto& settings = *entry->settings;
    // The position's own parameter goes with the configuration's title, default, unit, range and
    // both conversions.
    std::vector<ControlParameter> list{ControlParameter(juce::String::fromUTF8(entry->title.c_str()),
                                                        at(parameters, (size_t)position), settings.defaultValue,
                                                        settings.unit, settings.min, settings.max,
                                                        settings.toNormalised, settings.toPlain)};
    delegate->onRightClickOnControl(list);
}
