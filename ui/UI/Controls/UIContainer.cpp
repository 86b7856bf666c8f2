/*
 * Provides the shared control frame: an upper-cased title label, a non-owned parameter pointer,
 * per-side margins, a deferred grey state, connector lines and an optional icon drawn over the
 * title strip. Setters store state and, where layout depends on it, call resized(). setIsGrey only
 * records a flag that checkState() applies later. paint() draws connector strokes at mid-height
 * below the title and a cached icon path that resized() and setIconPath() invalidate. mouseDown
 * turns a right press into a ControlParameter list for the delegate, using isRepeatedPress() to
 * drop the second delivery of the same press.
 */
#include "UI/Controls/UIContainer.h"

#include <cctype>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/Fonts.h"

namespace
{
std::string toUpper(const std::string& text)
{
    // Upper-casing goes through juce::String so UTF-8 text beyond ASCII is converted too.
    return juce::String::fromUTF8(text.c_str()).toUpperCase().toStdString();
}
} // namespace

UIContainer::UIContainer(std::string newTitle)
{
    titleLabel = new juce::Label();
    title = toUpper(newTitle);
    titleLabel->setText(juce::String::fromUTF8(title.c_str()), juce::dontSendNotification);
    titleLabel->setJustificationType(juce::Justification::centred);
    titleLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(titleLabel);
    // Listening with nested children included makes presses on child widgets reach mouseDown, and
    // makes a press on the container itself arrive twice.
    addMouseListener(this, true);
}

UIContainer::UIContainer(ZeloraDSP::ParameterBase* boundParameter, std::string newTitle)
    : UIContainer(std::move(newTitle))
{
    parameter = boundParameter;
}

UIContainer::~UIContainer()
{
    // The listener goes before the owned label and icon are deleted.
    removeMouseListener(this);
    delete iconPath;
    delete titleLabel;
}

void UIContainer::setParameter(ZeloraDSP::ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setMainColor(juce::Colour colour)
{
    mainColor = colour;
}

void UIContainer::setIsGrey(bool grey)
{
    isGrey = grey;
    // The label colour changes only in checkState(), on the next tick.
    greyChanged = true;
}

void UIContainer::update()
{
    repaint();
}

void UIContainer::setTitle(std::string newTitle)
{
    title = toUpper(newTitle);
    titleLabel->setText(juce::String::fromUTF8(title.c_str()), juce::dontSendNotification);
}

void UIContainer::setDisplayTitle(bool shouldDisplay)
{
    displayTitle = shouldDisplay;
    // When shown, resized() then overwrites titleHeight with getLabelHeight(), so fullTitleHeight
    // only holds until layout.
    titleHeight = shouldDisplay ? fullTitleHeight : 0.0f;
    titleLabel->setVisible(shouldDisplay);
    resized();
}

void UIContainer::setUseMargins(bool horizontal, bool vertical)
{
    setUseMargins(horizontal, horizontal, vertical, vertical);
}

void UIContainer::setUseMargins(bool left, bool right, bool top, bool bottom)
{
    useMargins = {left, right, top, bottom};
    resized();
}

float UIContainer::getLeftMargin() const
{
    return useMargins.left ? CommonLookAndFeel::getHorizontalMargin() : 0.0f;
}

float UIContainer::getRightMargin() const
{
    return useMargins.right ? CommonLookAndFeel::getHorizontalMargin() : 0.0f;
}

float UIContainer::getTopMargin() const
{
    return useMargins.top ? CommonLookAndFeel::getVerticalMargin() : 0.0f;
}

float UIContainer::getBottomMargin() const
{
    return useMargins.bottom ? CommonLookAndFeel::getVerticalMargin() : 0.0f;
}

float UIContainer::getLabelHeight() const
{
    return displayTitle ? CommonLookAndFeel::getValueFont().getHeight() * 1.2f : 0.0f;
}

void UIContainer::setIconPath(IconPath* icon)
{
    iconShape.clear();
    // Passing the current icon again keeps it instead of deleting the object about to be stored.
    if (icon != iconPath)
        delete iconPath;
    iconPath = icon;
    // The icon takes the title strip's place, so the label stays hidden from here on.
    titleLabel->setVisible(false);
    repaint();
}

void UIContainer::checkState()
{
    if (!greyChanged)
        return;
    titleLabel->setColour(juce::Label::textColourId,
                          isGrey ? juce::Colours::white.withAlpha(Zelora::kGreyAlpha) : juce::Colours::white);
    repaint();
    greyChanged = false;
}

std::string UIContainer::convertStringForDisplay(std::string text)
{
    std::string spaced;
    spaced.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The first character never gets a blank, and each capital in a run gets its own: "ABC"
        // becomes "A B C". The unsigned cast keeps std::isupper within its valid range.
        if (i > 0 && std::isupper((unsigned char)text[i]))
            spaced += ' ';
        spaced += text[i];
    }
    return toUpper(spaced);
}

void UIContainer::paint(juce::Graphics& g)
{
    // A connectors vector shorter than two counts its missing entries as off.
    const bool left = connectors.size() > 0 && connectors[0];
    const bool right = connectors.size() > 1 && connectors[1];
    const float width = (float)getWidth();
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const juce::PathStrokeType stroke(lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (left || right)
    {
        const float labelHeight = getLabelHeight();
        // Centre of the area below the title: height 100 and label 20 give 80 * 0.5 + 20 = 60.
        const float y = ((float)getHeight() - labelHeight) * 0.5f + labelHeight;
        const float length = CommonLookAndFeel::getHorizontalMargin() * 0.8f;
        juce::Path lines;
        if (left)
        {
            lines.startNewSubPath(0.0f, y);
            lines.lineTo(length, y);
        }
        if (right)
        {
            // The right line runs inward from the right edge, by the same length as the left one.
            lines.startNewSubPath(width, y);
            lines.lineTo(width - length, y);
        }
        g.setColour(mainColor);
        g.strokePath(lines, juce::PathStrokeType(lineWidth * 1.5f, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
    }

    if (iconPath != nullptr)
    {
        // The icon path is built only when the cache is empty, so a size or icon change rebuilds
        // it once.
        if (iconShape.isEmpty())
            iconShape = iconPath->path(0.0f, 0.0f, width, getLabelHeight());
        g.setColour(juce::Colours::white);
        g.strokePath(iconShape, stroke);
    }
}

void UIContainer::resized()
{
    // The cached icon was laid out for the old size.
    iconShape.clear();
    if (displayTitle)
    {
        titleHeight = getLabelHeight();
        titleLabel->setBounds(0, 0, getWidth(), (int)titleHeight);
        auto font = Zelora::getFontLight();
        // The light font fills 80% of the strip: a 24-pixel strip gets a 19.2-pixel font.
        font.setHeight(titleHeight * 0.8f);
        titleLabel->setFont(font);
    }
}

bool UIContainer::isRepeatedPress(const juce::MouseEvent& event)
{
    // Screen coordinates let the two deliveries of one press, seen through different components,
    // compare equal; without an event component the local position stands in.
    const auto screenPosition = event.eventComponent != nullptr ? event.getScreenPosition().toFloat() : event.position;
    const bool repeated = event.eventTime == lastPressTime && event.originalComponent == lastPressSource
                          && screenPosition == lastPressScreenPosition;
    // Each call records the press, so a third delivery with identical data would also count as
    // repeated.
    lastPressTime = event.eventTime;
    lastPressSource = event.originalComponent;
    lastPressScreenPosition = screenPosition;
    return repeated;
}

void UIContainer::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || delegate == nullptr || parameter == nullptr)
        return;
    if (isRepeatedPress(event))
        return;
    // An empty title falls back to the parameter's name made readable, such as "Lfo1Rate" to "LFO1
    // RATE".
    const std::string name = title.empty() ? convertStringForDisplay(parameter->name) : title;
    std::vector<ControlParameter> parameters{
        ControlParameter(juce::String::fromUTF8(name.c_str()), parameter->asParameter())};
    delegate->onRightClickOnControl(parameters);
}
