/*
 * Shows a choice parameter's current item as text or an image over a combo box whose pop-up lists
 * every item. Parameter changes, from any thread, only post a rounded index into a PendingValue.
 * update takes that index on the editor tick and moves the label, the image and the selection
 * together. A choice in the pop-up goes the other way, through the listener binding, as one undo
 * transaction. rebuildMenu runs whenever titles, images or colours change, and it re-posts the
 * index so the next tick reselects it.
 */
#include "UI/Controls/DropdownListContainer.h"

#include <cctype>
#include <cmath>

#include "Common/Parameters/Parameter.h"

DropdownListContainer::DropdownListContainer(ZeloraDSP::ParameterBase* boundParameter, std::string newTitle,
                                             std::vector<std::string> valueNames, std::vector<juce::Colour> newColors)
    : UIContainer(boundParameter, std::move(newTitle))
{
    dspParameter = boundParameter != nullptr ? boundParameter->asParameter() : nullptr;

    valueLabel = new juce::Label();
    imageView = new juce::ImageComponent();
    comboBox = new juce::ComboBox();
    needsUpdate = true;

    if (dspParameter != nullptr && dspParameter->labelFunction != nullptr)
    {
        // Both ends are inclusive: a range of 0 to 3 gives four items, for the values 0, 1, 2 and
        // 3.
        for (int v = (int)dspParameter->min; (float)v <= dspParameter->max; ++v)
            titles.add(juce::String::fromUTF8(dspParameter->labelFunction(v).c_str()));
    }
    else
    {
        for (const auto& name : valueNames)
            titles.add(spaceAtCapitals(name));
    }

    // An empty colour list leaves every item in the main colour.
    useColors = !newColors.empty();
    colors = std::move(newColors);
    comboBox->setLookAndFeel(&comboLookAndFeel);
    rebuildMenu();

    valueLabel->setJustificationType(juce::Justification::centred);
    valueLabel->setInterceptsMouseClicks(false, false);
    imageView->setInterceptsMouseClicks(false, false);
    setMainColor(mainColor);

    addAndMakeVisible(valueLabel);
    addAndMakeVisible(comboBox);
    // Hooked up last, once the menu and the label exist.
    comboBox->onChange = [this] { onDropdownItemSelected(); };
}

DropdownListContainer::~DropdownListContainer()
{
    // Detached first so no listener call arrives while the parts go. The handler is cleared before
    // the box is emptied, and the box drops the member look-and-feel before it is deleted.
    binding.detach();
    comboBox->onChange = nullptr;
    comboBox->clear(juce::dontSendNotification);
    comboBox->setLookAndFeel(nullptr);
    delete comboBox;
    delete imageView;
    delete valueLabel;
}

juce::String DropdownListContainer::spaceAtCapitals(const std::string& text)
{
    std::string spaced;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The cast keeps bytes above 127 valid for isupper. A capital at the start gets no blank,
        // so "ABC" becomes "A B C".
        if (i > 0 && std::isupper((unsigned char)text[i]))
            spaced += ' ';
        spaced += text[i];
    }
    return juce::String::fromUTF8(spaced.c_str());
}

juce::Colour DropdownListContainer::shownColour() const
{
    return isGrey ? mainColor.withAlpha(Zelora::kGreyAlpha) : mainColor;
}

void DropdownListContainer::rebuildMenu()
{
    // Without notification: emptying the box must not read as a choice.
    comboBox->clear(juce::dontSendNotification);
    auto* menu = comboBox->getRootMenu();
    if (!images.empty())
    {
        for (size_t i = 0; i < images.size(); ++i)
        {
            auto drawable = std::make_unique<juce::DrawableImage>();
            drawable->setImage(images[i]);
            juce::PopupMenu::Item item(juce::String((int)i));
            // IDs start at 1 because a combo box reads 0 as no selection; update and
            // onDropdownItemSelected both shift by one.
            item.setID((int)i + 1).setImage(std::move(drawable));
            menu->addItem(std::move(item));
        }
    }
    else
    {
        for (int i = 0; i < titles.size(); ++i)
        {
            juce::PopupMenu::Item item(titles[i]);
            item.setID(i + 1);
            if (useColors && (size_t)i < colors.size())
                item.setColour(colors[(size_t)i]);
            menu->addItem(std::move(item));
        }
    }
    shownIndex = -1;
    // Re-posting the latest index makes the next update reselect it in the new menu.
    index.post(index.latest());
}

void DropdownListContainer::setColors(std::vector<juce::Colour> newColors)
{
    if (dspParameter == nullptr)
        return;
    useColors = true;
    colors = std::move(newColors);
    rebuildMenu();
}

void DropdownListContainer::initWithImages(std::vector<juce::Image> newImages)
{
    images = std::move(newImages);
    addAndMakeVisible(imageView);
    imageView->toBehind(comboBox);
    comboLookAndFeel.useImages = true;
    rebuildMenu();
}

void DropdownListContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
    const auto shown = shownColour();
    comboLookAndFeel.popupColour = shown;
    valueLabel->setColour(juce::Label::textColourId, shown);
    repaint();
}

void DropdownListContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    setMainColor(mainColor);
}

void DropdownListContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (dspParameter == nullptr)
    {
        // Unbound: the initial index is shown on the next tick.
        index.post(index.latest());
        return;
    }
    const juce::String id(dspParameter->name);
    // Shows the value held now instead of waiting for its first change.
    if (binding.attach(tree, id, *this))
        parameterChanged(id, binding.plainValue());
}

void DropdownListContainer::parameterChanged(const juce::String&, float newValue)
{
    // Halves away from zero; a value that is not a number shows nothing.
    const float rounded = std::round(newValue);
    // Examples: 2.5 gives 3, and -0.5 gives -1, which shows nothing; infinity also gives -1. The
    // limit keeps the int cast in range.
    index.post(std::isfinite(rounded) ? (int)juce::jlimit(-1.0e6f, 1.0e6f, rounded) : -1);
}

void DropdownListContainer::update()
{
    int shown = 0;
    if (!index.take(shown))
        return;
    // An index outside the titles or the images empties the label or the image.
    if (images.empty())
        valueLabel->setText(shown >= 0 && shown < titles.size() ? titles[shown] : juce::String(),
                            juce::dontSendNotification);
    else if (shown >= 0 && (size_t)shown < images.size())
        imageView->setImage(images[(size_t)shown]);
    else
        imageView->setImage({});
    // This is set without notification, so showing a value never triggers onDropdownItemSelected.
    // An index of -1 selects ID 0, which clears the box.
    comboBox->setSelectedId(shown + 1, juce::dontSendNotification);
    shownIndex = shown;
}

void DropdownListContainer::onDropdownItemSelected()
{
    const int chosen = comboBox->getSelectedId() - 1;
    // ID 0 (nothing selected) gives -1 and writes nothing.
    if (chosen < 0 || !binding.isAttached())
        return;
    // Choosing the item already held opens no transaction.
    if (juce::approximatelyEqual(binding.plainValue(), (float)chosen))
        return;
    binding.beginEdit();
    binding.write((float)chosen);
}

void DropdownListContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = displayTitle ? titleHeight : 0.0f;
    const float m = 2.0f * CommonLookAndFeel::getLineWidth();
    const float h = H - t;
    // Width 100, height 40, title 15 and line width 1: m = 2, so the label and image fill (2, 15,
    // 96, 23) and the box fills (0, 15, 100, 25). A click anywhere below the title therefore opens
    // the pop-up.
    const auto inner = juce::Rectangle<int>((int)m, (int)t, (int)(W - 2.0f * m), (int)(h - m));
    imageView->setBounds(inner);
    valueLabel->setBounds(inner);
    comboBox->setBounds(0, (int)t, (int)W, (int)h);
    valueLabel->setFont(CommonLookAndFeel::getValueFont());
}
