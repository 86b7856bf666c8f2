/*
 * Wraps one DoubleFilterView as a titled control and connects it to the parameter tree. attach()
 * binds a listener for each view slot that has settings and passes its host parameter to the view.
 * It also attaches the on/off buttons, seeds the on flags, attaches a modulation cell for each
 * filter's frequency, resonance and gain, and finally places the handles. Later changes arrive in
 * parameterChanged() and go straight to the view; update() lets the view and buttons refresh.
 */
#include "UI/Controls/Filters/DoubleFilterContainer.h"

#include "Common/Parameters/Parameter.h"
#include "UI/Controls/Buttons/OnOffContainer.h"

DoubleFilterContainer::DoubleFilterContainer(FilterParameterGroup first, FilterParameterGroup second, std::string title)
    : UIContainer(first.frequency, std::move(title))
{
    // Owned: the destructor deletes it after every binding is detached.
    view = new DoubleFilterView(first, second);
    needsUpdate = true;
    addAndMakeVisible(view);
    // The inherited colour is applied at once, so the view and its buttons derive their two filter
    // colours.
    setMainColor(mainColor);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // No listener call may reach the view once it starts going.
    for (auto& binding : bindings)
        binding.detach();
    delete view;
}

void DoubleFilterContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    // Slots without settings stay unbound, and their hostParameters entry is left untouched.
    for (size_t slot = 0; slot < bindings.size(); ++slot)
        if (auto* s = view->settings[slot])
        {
            bindings[slot].attach(tree, juce::String(s->id), *this);
            view->hostParameters[slot] = bindings[slot].hostParameter;
        }
    if (view->lowPassButton != nullptr)
        view->lowPassButton->attach(tree);
    if (view->highPassButton != nullptr)
        view->highPassButton->attach(tree);
    view->valueTreeState = &tree;
    for (int filter = 0; filter < 2; ++filter)
        if (auto& onOff = bindings[(size_t)(filter * DoubleFilterView::kSecondFilter + DoubleFilterView::kOnOff)];
            onOff.isAttached())
            view->handles[(size_t)filter].isOn.store(onOff.plainValue() >= 0.5f, std::memory_order_relaxed);
    const auto& groups = view->groups;
    for (int filter = 0; filter < 2; ++filter)
    {
        const auto& group = groups[(size_t)filter];
        // Modulation cell index is filter * 3 + role, so filter 2's gain is cell 5. paintCurve
        // reads lastModulationValues in the same order.
        const ZeloraDSP::Parameter* roles[3] = {group.frequency, group.resonance, group.gain};
        for (int role = 0; role < 3; ++role)
            if (roles[role] != nullptr)
                view->modulationCells[(size_t)(filter * 3 + role)].attach(tree, roles[role]->id);
    }
    // A layout made before the host values were known placed no handle.
    view->updateHandlePositions();
}

void DoubleFilterContainer::parameterChanged(const juce::String& id, float value)
{
    // May run off the message thread, so nothing here touches components directly.
    view->parameterChanged(id, value);
}

void DoubleFilterContainer::update()
{
    view->update();
    if (view->lowPassButton != nullptr)
        view->lowPassButton->update();
    if (view->highPassButton != nullptr)
        view->highPassButton->update();
}

void DoubleFilterContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    view->setMainColor(colour);
}

void DoubleFilterContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    view->setIsGrey(grey);
}

void DoubleFilterContainer::setCurrentState(int index, bool on)
{
    view->setCurrentState(index, on);
}

void DoubleFilterContainer::setType(int index, ZeloraDSP::BiquadFilterType type)
{
    view->setType(index, type);
}

void DoubleFilterContainer::resized()
{
    // The view sits inside the margins, below the title label.
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float left = getLeftMargin(), right = getRightMargin();
    const float top = getTopMargin(), bottom = getBottomMargin();
    const float label = getLabelHeight();
    view->setBounds((int)left, (int)(top + label), (int)(W - left - right), (int)(H - top - bottom - label));
}

// A right press anywhere, buttons included, hands the two frequencies to the
// control editor: filter 2's first.
void DoubleFilterContainer::mouseDown(const juce::MouseEvent& event)
{
    // Only right presses handled while a delegate is set pass; repeated presses are ignored too.
    if (!event.mods.isRightButtonDown() || delegate == nullptr || isRepeatedPress(event))
        return;
    std::vector<ControlParameter> parameters;
    for (auto* p : {view->groups[1].frequency, view->groups[0].frequency})
        if (p != nullptr)
            parameters.emplace_back(juce::String::fromUTF8(convertStringForDisplay(p->name).c_str()), p);
    delegate->onRightClickOnControl(parameters);
}
