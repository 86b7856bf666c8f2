#include "UI/Section.h"

#include <algorithm>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/LEDContainer.h"
#include "UI/Controls/OnOffContainer.h"
#include "UI/Controls/UIContainer.h"

Section::Section(std::vector<UIColumn> columns_, std::string title_, juce::Colour color_, int stateParameter_,
                 int feedbackParameter_, bool noTitle_, bool drawBackground_, bool makeStateGroup_)
    : color(color_),
      title(std::move(title_)),
      columns(std::move(columns_)),
      titleLabel(new juce::Label()),
      noTitle(noTitle_),
      drawBackground(drawBackground_),
      makeStateGroup(makeStateGroup_),
      stateParameter(stateParameter_),
      feedbackParameter(feedbackParameter_)
{
    if (stateParameter >= 0)
    {
        stateOutsideColumns = true;
        std::vector<int> greyed;
        for (const auto& column : columns)
        {
            for (const auto& slot : column.parameters)
            {
                if (slot.parameterIndex == stateParameter)
                    stateOutsideColumns = false;
                if (makeStateGroup)
                {
                    greyed.push_back(slot.parameterIndex);
                    greyed.insert(greyed.end(), slot.alternatives.begin(), slot.alternatives.end());
                }
            }
        }
        // An empty accepted list: the controls are greyed while the state is 0.
        stateGroup = new ParameterGroup({ParameterGroup::StateParameter(stateParameter, {})}, std::move(greyed), false);
    }
    if (!noTitle)
    {
        title = juce::String(title).toUpperCase().toStdString();
        titleLabel->setText(title, juce::dontSendNotification);
        titleLabel->setJustificationType(juce::Justification::centred);
        titleLabel->setColour(juce::Label::textColourId, color);
        addAndMakeVisible(titleLabel);
    }
}

Section::~Section()
{
    delete titleLabel;
    delete stateGroup;
}

std::vector<int> Section::getParams() const
{
    std::vector<int> params;
    if (stateParameter >= 0 && stateOutsideColumns)
        params.push_back(stateParameter);
    if (feedbackParameter >= 0)
        params.push_back(feedbackParameter);
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            params.push_back(slot.parameterIndex);
            params.insert(params.end(), slot.alternatives.begin(), slot.alternatives.end());
        }
    }
    return params;
}

bool Section::containsParam(int index) const
{
    const auto params = getParams();
    return std::find(params.begin(), params.end(), index) != params.end();
}

void Section::addControl(int index, UIContainer* container)
{
    if (container == nullptr)
        return;
    if (index >= 0 && index == stateParameter && stateOutsideColumns)
    {
        auto* button = dynamic_cast<OnOffContainer*>(container);
        jassert(button != nullptr); // a state parameter gets an on/off control
        if (button == nullptr)
            return;
        addAndMakeVisible(container);
        stateButton = button;
        stateButton->setIsStateButton();
        return;
    }
    if (index >= 0 && index == feedbackParameter)
    {
        auto* light = dynamic_cast<LEDContainer*>(container);
        jassert(light != nullptr); // an LED parameter gets an LED control
        if (light == nullptr)
            return;
        addAndMakeVisible(container);
        led = light;
        led->setDisplayTitle(false);
        led->setTrigMode(true);
        return;
    }
    addAndMakeVisible(container);
    controls[index] = container;
}

UIContainer* Section::findControl(int index) const
{
    const auto found = controls.find(index);
    return found != controls.end() ? found->second : nullptr;
}

void Section::initControls()
{
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            auto* control = findControl(slot.parameterIndex);
            jassert(control != nullptr); // every slot has a control in a sound design
            if (control != nullptr)
                control->setMainColor(color);
            for (int alternative : slot.alternatives)
            {
                if (auto* other = findControl(alternative))
                {
                    other->setVisible(false);
                    other->setMainColor(color);
                }
            }
        }
    }
    if (stateButton != nullptr)
        stateButton->setMainColor(color);
    if (led != nullptr)
        led->setMainColor(color);
}

void Section::setColor(juce::Colour colour, std::vector<int> excepted)
{
    color = colour;
    titleLabel->setColour(juce::Label::textColourId, colour);
    for (const auto& column : columns)
    {
        for (const auto& slot : column.parameters)
        {
            if (std::find(excepted.begin(), excepted.end(), slot.parameterIndex) != excepted.end())
                continue;
            if (auto* control = findControl(slot.parameterIndex))
                control->setMainColor(colour);
            for (int alternative : slot.alternatives)
                if (auto* other = findControl(alternative))
                    other->setMainColor(colour);
        }
    }
    if (stateButton != nullptr)
        stateButton->setMainColor(colour);
    if (led != nullptr)
        led->setMainColor(colour);
    repaint();
}

void Section::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int vm = static_cast<int>(CommonLookAndFeel::getVerticalMargin());
    const int hm = static_cast<int>(CommonLookAndFeel::getHorizontalMargin());
    contentArea = {vm, hm, std::max(0, w - 2 * vm), std::max(0, h - 2 * hm)};

    if (noTitle)
    {
        titleHeight = 0.0f;
    }
    else
    {
        const auto font = CommonLookAndFeel::getTitleFont();
        titleLabel->setFont(font);
        titleHeight = font.getHeight() * 1.1f;
        titleLabel->setBounds(contentArea.getX(), contentArea.getY(), contentArea.getWidth(),
                              static_cast<int>(titleHeight));
    }
    // Squares as high as the title strip (nothing without a title).
    const int side = static_cast<int>(titleHeight);
    if (stateButton != nullptr)
        stateButton->setBounds(0, contentArea.getY(), side, side);
    if (led != nullptr)
        led->setBounds(static_cast<int>(static_cast<float>(w) - titleHeight), contentArea.getY(), side, side);

    float units = 0.0f, widthSum = 0.0f;
    for (const auto& column : columns)
    {
        float columnUnits = 0.0f;
        for (const auto& slot : column.parameters)
            columnUnits += slot.height + slot.gapAbove;
        units = std::max(units, columnUnits);
        widthSum += column.widthWeight;
    }
    if (!(units > 0.0f) || !(widthSum > 0.0f))
        return; // nothing to lay out (or weights that would divide by zero)

    const float unitH = (static_cast<float>(contentArea.getHeight()) - titleHeight) / units;
    const float unitW = static_cast<float>(contentArea.getWidth()) / widthSum;
    const float left = static_cast<float>(contentArea.getX());
    const float top = titleHeight + static_cast<float>(contentArea.getY());
    float xu = 0.0f;
    for (const auto& column : columns)
    {
        float yu = 0.0f;
        for (const auto& slot : column.parameters)
        {
            yu += slot.gapAbove;
            // The extra pixel closes the gaps that truncation would leave.
            const juce::Rectangle<int> bounds(static_cast<int>(xu * unitW + left), static_cast<int>(yu * unitH + top),
                                              static_cast<int>(column.widthWeight * slot.widthFactor * unitW + 1.0f),
                                              static_cast<int>(slot.height * unitH + 1.0f));
            if (auto* control = findControl(slot.parameterIndex))
                control->setBounds(bounds);
            for (int alternative : slot.alternatives)
                if (auto* other = findControl(alternative))
                    other->setBounds(bounds);
            yu += slot.height;
        }
        xu += column.widthWeight;
    }
}

void Section::paint(juce::Graphics& g)
{
    if (!drawBackground)
        return;
    const float w = std::max(0.0f, static_cast<float>(getWidth()) - 2.0f);
    const float h = std::max(0.0f, static_cast<float>(getHeight()) - 2.0f);
    g.setGradientFill(juce::ColourGradient(color.withAlpha(0.21f), 0.0f, 1.0f, color.withAlpha(0.01f), 0.0f,
                                           static_cast<float>(getHeight()) - 2.0f, false));
    g.fillRect(1.0f, 1.0f, w, h);
}
