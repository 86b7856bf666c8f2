/*
 * Keeps the item to show in the PendingValue `index`: listener calls and setIndex post to it from
 * any thread, and update takes it on the editor tick to set the label or image and the combo box's
 * selection. The pop-up is rebuilt from `entries`, or from the images, whenever the items, colours
 * or images change. `titles` holds only the selectable items, so an index counts items and skips
 * headers. Choices come back through choose or onDropdownItemSelected, which write the bound
 * parameter through `binding`, or, when unbound, call `delegate` with the item's title.
 */
#include "UI/Controls/Buttons/DropdownListContainer.h"

#include <cctype>
#include <cmath>

#include "Common/Parameters/Parameter.h"

namespace
{
// The value rounded halves away from zero; false for what is not a number
// or lies beyond any index.
bool roundedIndex(float value, int& index)
{
    const double rounded = std::round((double)value);
    // A NaN fails this comparison too, so it also returns false.
    if (!(std::fabs(rounded) < 1.0e9))
        return false;
    index = (int)rounded;
    return true;
}
} // namespace

DropdownListContainer::DropdownListContainer(ZeloraDSP::ParameterBase* boundParameter, std::string newTitle,
                                             std::vector<std::string> valueNames, std::vector<juce::Colour> newColors)
    : UIContainer(boundParameter, std::move(newTitle))
{
    // A null dspParameter makes the list unbound: it writes nothing and reports choices to
    // `delegate` instead.
    dspParameter = boundParameter != nullptr ? boundParameter->asParameter() : nullptr;

    valueLabel = new juce::Label();
    imageView = new juce::ImageComponent();
    comboBox = new juce::ComboBox();
    previousButton = new CustomArrowButton("previous", 0.5f, mainColor);
    nextButton = new CustomArrowButton("next", 0.0f, mainColor);
    needsUpdate = true;

    std::vector<DropdownItem> items;
    if (dspParameter != nullptr && dspParameter->labelFunction != nullptr)
    {
        // Items run from the minimum to the maximum in steps of one: a minimum of 2 and a maximum
        // of 5 give four items, with item 0 standing for 2. valueOffset turns an index back into
        // its value.
        valueOffset = (int)dspParameter->min;
        for (int v = valueOffset; (float)v <= dspParameter->max; ++v)
            items.push_back({dspParameter->labelFunction(v), false});
    }
    else
    {
        for (const auto& name : valueNames)
            items.push_back({spaceAtCapitals(name).toStdString(), false});
    }

    // forceMainColor still holds its default false here, so colours are used whenever the list
    // given is not empty.
    useColors = !forceMainColor && !newColors.empty();
    colors = std::move(newColors);
    comboBox->setLookAndFeel(&comboLookAndFeel);
    setEntries(std::move(items), useColors);

    valueLabel->setJustificationType(juce::Justification::centred);
    valueLabel->setInterceptsMouseClicks(false, false);
    imageView->setInterceptsMouseClicks(false, false);
    // Runs after the label and arrows exist, since it colours them and the pop-up.
    setMainColor(mainColor);

    addAndMakeVisible(valueLabel);
    addAndMakeVisible(comboBox);
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);
    previousButton->onClick = [this] { onPreviousClick(); };
    nextButton->onClick = [this] { onNextClick(); };
    comboBox->onChange = [this] { onDropdownItemSelected(); };
}

DropdownListContainer::~DropdownListContainer()
{
    // Detaches first so that a listener call from another thread cannot reach a half-destroyed
    // object. The handler is then cleared and the box emptied without notification, so the
    // teardown fires no choice, and the look and feel is unset before the member comboLookAndFeel
    // is destroyed.
    binding.detach();
    comboBox->onChange = nullptr;
    comboBox->clear(juce::dontSendNotification);
    comboBox->setLookAndFeel(nullptr);
    delete nextButton;
    delete previousButton;
    delete comboBox;
    delete imageView;
    delete valueLabel;
}

juce::String DropdownListContainer::spaceAtCapitals(const std::string& text)
{
    std::string spaced;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Each capital after the first gets a blank before it: "ABC" becomes "A B C".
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

void DropdownListContainer::setEntries(std::vector<DropdownItem> newEntries, bool coloured)
{
    entries = std::move(newEntries);
    titles.clear();
    // Headers are left out, so titles[i] is the i-th selectable item.
    for (const auto& entry : entries)
        if (!entry.isHeader)
            titles.add(juce::String::fromUTF8(entry.title.c_str()));
    rebuildMenu(coloured);
}

void DropdownListContainer::rebuildMenu(bool coloured)
{
    // Without notification: emptying the box is no choice (it would read
    // as the choice of no item).
    comboBox->clear(juce::dontSendNotification);
    auto* menu = comboBox->getRootMenu();
    if (!images.empty())
    {
        for (size_t i = 0; i < images.size(); ++i)
        {
            auto drawable = std::make_unique<juce::DrawableImage>();
            drawable->setImage(images[i]);
            juce::PopupMenu::Item item(juce::String((int)i));
            // IDs start at 1 because a combo box uses ID 0 for no selection; update selects item i
            // as ID i + 1.
            item.setID((int)i + 1).setImage(std::move(drawable));
            menu->addItem(std::move(item));
        }
    }
    else
    {
        int item = 0;
        for (const auto& entry : entries)
        {
            const auto text = juce::String::fromUTF8(entry.title.c_str());
            if (entry.isHeader)
            {
                menu->addSectionHeader(text);
                continue;
            }
            // i counts items only, so colors[i] and ID i + 1 line up with titles[i], while a
            // header takes neither. For example, [header, "A", "B"] gives "A" ID 1 in colors[0]
            // and "B" ID 2 in colors[1].
            const auto i = (size_t)item;
            juce::PopupMenu::Item line(text);
            line.setID(++item).setColour(coloured && i < colors.size() ? colors[i] : mainColor);
            menu->addItem(std::move(line));
        }
    }
    // The box lost its selection: show the current item again.
    index.post(index.latest());
}

void DropdownListContainer::useArrows(bool use)
{
    showArrows = use;
    // true only sets the flag for the next layout; false hides both buttons and lays out again at
    // once.
    if (use)
        return;
    previousButton->setVisible(false);
    nextButton->setVisible(false);
    resized();
}

void DropdownListContainer::setColors(std::vector<juce::Colour> newColors)
{
    // After forceUseMainColor, any new colours are ignored.
    if (forceMainColor)
        return;
    useColors = true;
    colors = std::move(newColors);
    rebuildMenu(true);
}

void DropdownListContainer::forceUseMainColor()
{
    useColors = false;
    forceMainColor = true;
    rebuildMenu(false);
}

void DropdownListContainer::initWithImages(std::vector<juce::Image> newImages)
{
    images = std::move(newImages);
    addAndMakeVisible(imageView);
    // Puts the image under the combo box, which stays on top and keeps the clicks.
    imageView->toBehind(comboBox);
    comboLookAndFeel.useImages = true;
    rebuildMenu(false);
}

void DropdownListContainer::setTitles(std::vector<std::string> newTitles)
{
    std::vector<DropdownItem> items;
    for (auto& text : newTitles)
        items.push_back({std::move(text), false});
    setEntries(std::move(items), false);
}

void DropdownListContainer::setTitles(std::map<std::string, std::vector<std::string>> sections)
{
    std::vector<DropdownItem> items;
    for (auto& [header, texts] : sections)
    {
        // A std::map is iterated in key order, so the sections appear sorted by header.
        items.push_back({header, true});
        for (auto& text : texts)
            items.push_back({std::move(text), false});
    }
    setEntries(std::move(items), false);
}

void DropdownListContainer::setTitles(std::vector<DropdownItem> items)
{
    setEntries(std::move(items), false);
}

void DropdownListContainer::setIndex(int i)
{
    index.post(i);
}

void DropdownListContainer::setMainColor(juce::Colour colour)
{
    // Computed before the base stores the new colour, since it compares against the old one. Only
    // a plain, uncoloured text menu needs rebuilding, because its items take the main colour when
    // they are built.
    const bool recolour = !useColors && images.empty() && colour != mainColor;
    UIContainer::setMainColor(colour);
    if (recolour)
        rebuildMenu(false);
    const auto shown = shownColour();
    comboLookAndFeel.popupColour = shown;
    valueLabel->setColour(juce::Label::textColourId, shown);
    previousButton->setColor(shown);
    nextButton->setColor(shown);
}

void DropdownListContainer::setIsGrey(bool grey)
{
    UIContainer::setIsGrey(grey);
    // Reapplies the same colour so that shownColour picks up the grey alpha; no rebuild happens,
    // since the colour is unchanged.
    setMainColor(mainColor);
}

void DropdownListContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    if (dspParameter == nullptr)
    {
        // An unbound list posts its current index, so the first tick shows it.
        index.post(index.latest());
        return;
    }
    const juce::String id(dspParameter->name);
    if (binding.attach(tree, id, *this))
        parameterChanged(id, binding.plainValue());
}

void DropdownListContainer::parameterChanged(const juce::String&, float newValue)
{
    int value = 0;
    // A value that is not a number shows no item.
    index.post(roundedIndex(newValue, value) ? value - valueOffset : -1);
}

void DropdownListContainer::update()
{
    int shown = 0;
    // Nothing is pending, so a tick without news changes nothing.
    if (!index.take(shown))
        return;
    if (images.empty())
        valueLabel->setText(shown >= 0 && shown < titles.size() ? titles[shown] : juce::String(),
                            juce::dontSendNotification);
    else if (shown >= 0 && (size_t)shown < images.size())
        imageView->setImage(images[(size_t)shown]);
    else
        imageView->setImage({});
    // -1 becomes ID 0, which clears the box's selection.
    comboBox->setSelectedId(shown + 1, juce::dontSendNotification);
}

void DropdownListContainer::choose(int newIndex)
{
    index.set(newIndex);
    // When bound, nothing is posted here: the item shows once the write comes back through
    // parameterChanged.
    if (dspParameter != nullptr)
    {
        // Joins the undo transaction that is open.
        binding.write(valueOfIndex(newIndex));
        return;
    }
    if (delegate == nullptr)
        return;
    // The arrow handlers pass only 0 to count - 1, so titles[newIndex] exists.
    delegate->onDropdownListItemSelected(this, newIndex, titles[newIndex].toStdString());
    index.post(newIndex);
}

void DropdownListContainer::onPreviousClick()
{
    const int count = titles.size();
    if (count == 0)
        return;
    const int current = index.latest();
    // Steps back, wrapping from 0 or below to the last item; an index past the end is clamped
    // first, so with 5 items an index of 9 goes to 4.
    choose(current <= 0 ? count - 1 : std::min(current, count) - 1);
}

void DropdownListContainer::onNextClick()
{
    const int count = titles.size();
    if (count == 0)
        return;
    const int next = index.latest() + 1;
    // Steps forward, wrapping past the end to 0: with 5 items, 4 goes to 0, and -1 also goes to 0.
    choose(next >= 0 && next < count ? next : 0);
}

void DropdownListContainer::onDropdownItemSelected()
{
    const int chosen = comboBox->getSelectedId() - 1;
    // ID 0, meaning no selection, is not a choice.
    if (chosen < 0)
        return;
    if (dspParameter == nullptr)
    {
        index.set(chosen);
        if (delegate == nullptr)
            return;
        delegate->onDropdownListItemSelected(this, chosen, titles[chosen].toStdString());
        index.post(chosen);
        return;
    }
    index.set(chosen);
    // Nothing is written when unattached, or when the choice already matches the value held, so
    // picking the current item again opens no undo transaction.
    if (!binding.isAttached() || juce::approximatelyEqual(binding.plainValue(), valueOfIndex(chosen)))
        return;
    // Opens the transaction that later arrow clicks join.
    binding.beginEdit();
    binding.write(valueOfIndex(chosen));
}

void DropdownListContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float t = displayTitle ? titleHeight : 0.0f;
    const float lw = CommonLookAndFeel::getLineWidth();
    const float m = 2.0f * lw;
    const float h = H - t;
    // The arrow width is the least of a quarter of the width, 18 line widths and 0.8 of the
    // height: W 100, lw 1 and h 20 give min(25, 18, 16) = 16.
    const float a = showArrows ? std::min({0.25f * W, 18.0f * lw, 0.8f * h}) : 0.0f;

    previousButton->setBounds((int)m, (int)t, (int)a, (int)h);
    nextButton->setBounds((int)(W - a), (int)t, (int)a, (int)h);
    const auto inner = juce::Rectangle<int>((int)(m + a), (int)t, (int)(W - 2.0f * a - 2.0f * m), (int)(h - m));
    imageView->setBounds(inner);
    valueLabel->setBounds(inner);
    // The box spans the whole width under the label and image, which take no clicks, so a click
    // there opens the pop-up.
    comboBox->setBounds(0, (int)t, (int)W, (int)h);
    valueLabel->setFont(CommonLookAndFeel::getValueFont());
}
