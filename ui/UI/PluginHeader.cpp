/*
 * Builds, wires and lays out the editor's top bar. The constructor makes every button, chooses
 * between the SVG product logo and the small image, draws the dice, undo and redo icons, and ties
 * each click to a handler. The handlers and the preset browser's callbacks pass requests on to the
 * delegate, first checking for a null delegate or preset manager. setPresetManager and the
 * per-tick updateUI keep the preset name and the Help and update buttons current, and resized
 * places every button from the look-and-feel margins and the bar height.
 */
#include "UI/PluginHeader.h"

#include <algorithm>

#include "FontData.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "LookAndFeel/Palette.h"
#include "Preset/Preset.h"
#include "Preset/PresetManager.h"
#include "UI/Controls/Icons/IconPath.h"
#include "UI/LinkOpener.h"
#include "UI/VersionHelper.h"

namespace
{
// Parses embedded SVG text into a drawable, returning null when the text does not parse; callers
// then leave that button without an image.
std::unique_ptr<juce::Drawable> svgDrawable(const char* data, int size)
{
    if (auto xml = juce::parseXML(juce::String::fromUTF8(data, size)))
        return juce::Drawable::createFromSVG(*xml);
    return nullptr;
}

// Image buttons show their image at full opacity, 0.9 under the mouse and
// 0.6 while pressed, and answer clicks anywhere in their box.
void setButtonImage(juce::ImageButton& button, const juce::Image& image, bool resizeToImage)
{
    // Images are rescaled, keeping their proportions, whenever the button is later resized;
    // resizeToImage only decides whether the button takes the image's size now.
    button.setImages(resizeToImage, true, true, image, 1.0f, juce::Colours::transparentBlack, image, 0.9f,
                     juce::Colours::transparentBlack, image, 0.6f, juce::Colours::transparentBlack, 0.0f);
}
} // namespace

PluginHeader::PluginHeader(juce::XmlElement* appLogo, juce::Image smallLogo, juce::Image transparentLogo,
                           std::vector<juce::String> categories, bool showPresetPackInfo, std::string productCode)
{
    // Made before anything else because the browser pointer below is taken from it; it receives
    // this header, which implements the browser's delegate interface.
    overlays = std::make_unique<OverlaysManager>(this, appLogo, transparentLogo, showPresetPackInfo,
                                                 std::move(categories));
    // Not owned: the browser stays the manager's, and the manager lives as long as the header.
    presetBrowser = overlays->presetBrowser;

    appImageButton = std::make_unique<juce::ImageButton>();
    appLogoButton = std::make_unique<juce::DrawableButton>("APP", juce::DrawableButton::ImageStretched);
    helpButton = std::make_unique<juce::DrawableButton>("Help", juce::DrawableButton::ImageStretched);
    makerLogoButton = std::make_unique<juce::DrawableButton>(juce::String("ZELORA") + " website",
                                                             juce::DrawableButton::ImageStretched);
    appNameButton = std::make_unique<juce::TextButton>();
    updateButton = std::make_unique<juce::TextButton>();
    diceButton = std::make_unique<juce::ImageButton>();
    undoButton = std::make_unique<juce::ImageButton>();
    redoButton = std::make_unique<juce::ImageButton>();
    presetBar = std::make_unique<juce::Component>();
    presetButton = std::make_unique<juce::TextButton>();
    // ArrowButton directions are fractions of a turn, so 0.5 points left and 0.0 points right.
    previousButton = std::make_unique<juce::ArrowButton>("previous", 0.5f, juce::Colours::white);
    nextButton = std::make_unique<juce::ArrowButton>("next", 0.0f, juce::Colours::white);

    // Each icon is optional; setImages copies the drawable, so the temporary may be destroyed at
    // the end of the if.
    if (auto help = svgDrawable(FontData::HELP_svg, FontData::HELP_svgSize))
        helpButton->setImages(help.get());
    if (auto maker = svgDrawable(FontData::ZELORA_svg, FontData::ZELORA_svgSize))
        makerLogoButton->setImages(maker.get());

    // The product logo: from the SVG when the design has one, else the small image.
    std::unique_ptr<juce::Drawable> appDrawable;
    // Without an SVG element, or when no drawable can be made from it, the small image button is
    // used instead; only one of the two logo buttons is ever added.
    if (appLogo != nullptr)
        appDrawable = juce::Drawable::createFromSVG(*appLogo);
    if (appDrawable != nullptr)
    {
        appLogoButton->setImages(appDrawable.get());
        addAndMakeVisible(*appLogoButton);
    }
    else
    {
        setButtonImage(*appImageButton, smallLogo, false);
        addAndMakeVisible(*appImageButton);
    }

    // Each icon comes from a path laid out in a 0..100 box and is drawn into a 100-pixel image, so
    // the path fills the image.
    setButtonImage(*diceButton, drawImage(DicePath().path(0, 0, 100, 100), 100, 1.0f), true);
    setButtonImage(*undoButton, drawImage(UndoPath().path(0, 0, 100, 100), 100, 1.5f), true);
    // Redo is the undo path mirrored about x = 50, the centre of the 100 box, so it stays inside
    // the image.
    auto redo = UndoPath().path(0, 0, 100, 100);
    redo.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 50.0f, 50.0f));
    setButtonImage(*redoButton, drawImage(redo, 100, 1.5f), true);

    // The logo button was already added above; the preset bar's own children follow separately.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             appNameButton.get(), helpButton.get(), makerLogoButton.get(), updateButton.get(), diceButton.get(),
             undoButton.get(), redoButton.get(), presetBar.get()})
        addAndMakeVisible(child);
    presetBar->addAndMakeVisible(*previousButton);
    presetBar->addAndMakeVisible(*presetButton);
    presetBar->addAndMakeVisible(*nextButton);
    // Help and the update button stay hidden until updateUI finds usable online texts; undo and
    // redo stay disabled until canUndo and canRedo enable them.
    helpButton->setVisible(false);
    updateButton->setVisible(false);
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);

    // These look-and-feel objects are members of the header, and the destructor detaches them
    // again.
    appNameButton->setLookAndFeel(&appNameLook);
    appNameButton->setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    appNameButton->setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    appNameButton->setColour(juce::TextButton::buttonOnColourId, Zelora::background);
    updateButton->setLookAndFeel(&presetLook);
    updateButton->setColour(juce::TextButton::buttonColourId, Zelora::red);
    updateButton->setColour(juce::TextButton::textColourOnId, Zelora::red);
    updateButton->setColour(juce::TextButton::buttonOnColourId, Zelora::background);
    updateButton->setButtonText("NEW VERSION AVAILABLE");
    presetButton->setLookAndFeel(&presetLook);
    presetButton->setColour(juce::TextButton::buttonColourId, Zelora::background);
    presetButton->setColour(juce::TextButton::textColourOnId, juce::Colours::grey);
    presetButton->setColour(juce::TextButton::buttonOnColourId, Zelora::background);

    // The lambdas capture this; the buttons belong to the header, so no click can arrive after it
    // is gone.
    previousButton->onClick = [this] { onChangePresetClick(false); };
    nextButton->onClick = [this] { onChangePresetClick(true); };
    presetButton->onClick = [this] { onPresetClick(); };
    appImageButton->onClick = [this] { onAboutClick(); };
    appLogoButton->onClick = [this] { onAboutClick(); };
    appNameButton->onClick = [this] { onAboutClick(); };
    makerLogoButton->onClick = [] { LinkOpener::open(LinkOpener::makerWebsite()); };
    diceButton->onClick = [this] { onRandomizeClick(); };
    undoButton->onClick = [this] { onUndoClick(); };
    redoButton->onClick = [this] { onRedoClick(); };
    // The product code is copied into the lambda because the constructor's parameter no longer
    // exists when the click comes.
    updateButton->onClick = [code = productCode] { LinkOpener::open(productPage(code)); };
}

// appNameLook and presetLook are declared after the buttons that use them, so they are destroyed
// first; detaching here keeps the buttons from pointing at a destroyed look-and-feel.
PluginHeader::~PluginHeader()
{
    presetButton->setLookAndFeel(nullptr);
    appNameButton->setLookAndFeel(nullptr);
    updateButton->setLookAndFeel(nullptr);
}

// For example, code "abc" gives the maker's website followed by "/products/abc".
juce::String PluginHeader::productPage(const std::string& productCode)
{
    return LinkOpener::makerWebsite() + "/products/" + juce::String(productCode);
}

juce::Image PluginHeader::drawImage(juce::Path path, float size, float thickness)
{
    // A negative size gives an empty 0 by 0 image, and fractions are truncated, so 99.9 gives a
    // 99-pixel image.
    const int side = std::max(0, static_cast<int>(size));
    juce::Image image(juce::Image::ARGB, side, side, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    // The stroke width scales with the image: size 100 with thickness 1.5 gives 100 / 30 x 1.5 = 5
    // pixels, and the dice at thickness 1 gets about 3.3.
    g.strokePath(path, juce::PathStrokeType(size / 30.0f * thickness, juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt));
    return image;
}

void PluginHeader::setPresetManager(PresetManager* manager)
{
    presetManager = manager;
    // With no manager, or no current preset, the button reads "DEFAULT".
    checkPresetName(manager != nullptr && manager->currentPreset != nullptr ? manager->currentPreset->name
                                                                            : juce::String("DEFAULT"));
}

void PluginHeader::checkPresetName(juce::String name)
{
    // Without a manager the name is never marked as modified.
    const bool modified = presetManager != nullptr && presetManager->presetModified.load();
    // Under automation this runs on every tick: the text is built only when
    // it changes, so the editor's timer does not allocate.
    const auto shown = presetButton->getButtonText();
    // In the modified case the text after the star is compared in place, so no "*" + name string
    // is built; for example, shown "*Pad" with name "Pad" counts as unchanged and the button is
    // left alone.
    const bool unchanged = modified ? shown.startsWithChar('*')
                                          && (shown.getCharPointer() + 1).compare(name.getCharPointer()) == 0
                                    : shown == name;
    if (!unchanged)
        presetButton->setButtonText(modified ? "*" + name : name);
}

void PluginHeader::setPresetName(juce::String name)
{
    // The button is refreshed first; presetName is the name onSavePreset offers for save-as when
    // there is no current preset.
    checkPresetName(name);
    presetName = name;
}

void PluginHeader::canUndo(bool enabled)
{
    undoButton->setEnabled(enabled);
}

void PluginHeader::canRedo(bool enabled)
{
    redoButton->setEnabled(enabled);
}

void PluginHeader::setPresets(std::vector<Preset*> newPresets)
{
    // The browser receives a copy and the header keeps the list, which onPresetDirectorySelected
    // searches for the requested preset.
    presetBrowser->setPresets(newPresets);
    presets = std::move(newPresets);
}

void PluginHeader::setDirectories(std::vector<PresetDirectory*> directories)
{
    presetBrowser->setDirectories(std::move(directories));
}

void PluginHeader::selectDirectory(PresetDirectory* directory)
{
    presetBrowser->setSelectedDirectory(directory);
}

void PluginHeader::selectPreset(Preset* preset)
{
    presetBrowser->setSelectedPreset(preset);
}

void PluginHeader::updatePresetsContent()
{
    presetBrowser->updatePresetsContent();
}

void PluginHeader::updateUI()
{
    // Cleared before it is acted on: a rename reported meanwhile waits for
    // the next tick instead of being lost.
    if (presetManager != nullptr && presetManager->presetNameChanged.exchange(false))
        if (presetManager->currentPreset != nullptr)
            checkPresetName(presetManager->currentPreset->name);

    // The online texts come from outside: Help only for an address the link
    // opener would open, the update button only for a real, newer version.
    const auto help = helpUrl.trim();
    // The isVisible test means the address is checked only until Help appears; after that, the
    // click lambda reads helpUrl at click time rather than the address checked here.
    if (help.isNotEmpty() && !helpButton->isVisible() && LinkOpener::isOpenable(help))
    {
        helpButton->setVisible(true);
        helpButton->onClick = [this] { LinkOpener::open(helpUrl.trim()); };
    }
    // Empty text is skipped before any version parsing. The button appears only when the running
    // version compares lower than a well-formed latest version, and once shown it stays.
    const auto latest = latestVersion.trim().toStdString();
    if (!latest.empty() && !updateButton->isVisible() && VersionHelper::isVersion(latest)
        && VersionHelper::lessThanVersion(ZELORA_VERSION_STRING, latest))
        updateButton->setVisible(true);
}

void PluginHeader::onAboutClick()
{
    // The image logo, the SVG logo and the name button all lead here.
    overlays->toggle(OverlaysManager::About);
}

void PluginHeader::onPresetClick()
{
    // The delegate is told only when toggle returns false.
    if (!overlays->toggle(OverlaysManager::PresetBrowserOverlay) && delegate != nullptr)
        delegate->onPresetBrowserOpened();
}

void PluginHeader::onChangePresetClick(bool next)
{
    // The arrows step from the preset the manager has requested; without a manager, null is passed
    // on to the browser.
    auto* requested = presetManager != nullptr ? presetManager->requestedPreset : nullptr;
    if (next)
        presetBrowser->nextPreset(requested);
    else
        presetBrowser->previousPreset(requested);
}

void PluginHeader::onRandomizeClick()
{
    // Randomise, undo and redo clicks are dropped while no delegate is set.
    if (delegate != nullptr)
        delegate->onRandomize();
}

void PluginHeader::onUndoClick()
{
    if (delegate != nullptr)
        delegate->onUndo();
}

void PluginHeader::onRedoClick()
{
    if (delegate != nullptr)
        delegate->onRedo();
}

void PluginHeader::onPresetDirectorySelected(PresetDirectory* directory)
{
    // The delegate hears of the directory first. The requested preset is then reselected only if
    // the header's last list from setPresets holds a preset of the same name, matched by name
    // rather than by pointer; null entries are skipped.
    if (delegate != nullptr)
        delegate->onPresetDirectorySelected(directory);
    auto* requested = presetManager != nullptr ? presetManager->requestedPreset : nullptr;
    if (requested == nullptr)
        return;
    const bool listed = std::any_of(presets.begin(), presets.end(), [requested](const Preset* p) {
        return p != nullptr && p->name == requested->name;
    });
    if (listed)
        presetBrowser->setSelectedPreset(requested);
}

void PluginHeader::onPresetSelected(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetSelected(preset);
}

void PluginHeader::onSavePreset()
{
    if (delegate == nullptr)
        return;
    // With a current preset, the save goes to savePreset for it. Otherwise it becomes a save-as
    // under the last name from setPresetName or onSavePresetAs, with the manager's selected
    // categories, or none without a manager.
    if (presetManager != nullptr && presetManager->currentPreset != nullptr)
        delegate->savePreset(presetManager->currentPreset);
    else
        delegate->savePresetAs(presetName, presetManager != nullptr ? presetManager->selectedCategories
                                                                    : std::vector<juce::String>{});
}

void PluginHeader::onSavePresetAs(juce::String name, std::vector<juce::String> categories)
{
    if (delegate == nullptr)
        return;
    // Kept so that a later plain save without a current preset reuses this name.
    presetName = name;
    delegate->savePresetAs(name, std::move(categories));
}

void PluginHeader::onDeletePreset()
{
    // Deleting needs a delegate, a manager and a current preset; without them the request is
    // ignored.
    if (delegate != nullptr && presetManager != nullptr && presetManager->currentPreset != nullptr)
        delegate->deletePreset(presetManager->currentPreset);
}

void PluginHeader::onSelectedCategoriesChanged(std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged(std::move(categories));
}

void PluginHeader::onSearchStringChanged(juce::String text)
{
    if (delegate != nullptr)
        delegate->onSearchStringChanged(std::move(text));
}

void PluginHeader::onPresetFav(Preset* preset)
{
    if (delegate != nullptr)
        delegate->onPresetFav(preset);
}

void PluginHeader::resized()
{
    const float hmExact = CommonLookAndFeel::getHorizontalMargin();
    const int x0 = static_cast<int>(hmExact);
    const int y0 = static_cast<int>(CommonLookAndFeel::getVerticalMargin());
    // The inner box is the size minus a margin on each side, clamped at zero. For example, an
    // 800x50 header with horizontal margin 4 and vertical margin 5 gives x0 = 4, y0 = 5, w0 = 792
    // and h0 = 40.
    const int w0 = std::max(0, getWidth() - 2 * x0);
    const int h0 = std::max(0, getHeight() - 2 * y0);

    // The logo sits two more margins in, as a square of the bar height: x 12, 40 px in the
    // example.
    const int logoX = static_cast<int>(static_cast<float>(x0) + 2.0f * hmExact);
    appImageButton->setBounds(logoX, y0, h0, h0);
    appLogoButton->setBounds(logoX, y0, h0, h0);

    // The preset bar is a quarter of the inner width, centred: bw = 198 at x (792 - 198) / 2 + 4 =
    // 301.
    const int bw = w0 / 4;
    const int bx = static_cast<int>(static_cast<float>(w0 - bw) / 2.0f + static_cast<float>(x0));
    presetBar->setBounds(bx, y0, bw, h0);
    // The arrows are 60% of the bar height, centred vertically at the bar's two ends, in
    // presetBar's own coordinates: 24 px at y 8, the next arrow at x 174.
    const int a = static_cast<int>(0.6f * static_cast<float>(h0));
    previousButton->setBounds(0, (h0 - a) / 2, a, a);
    nextButton->setBounds(bw - a, (h0 - a) / 2, a, a);
    // The preset name fills the gap, starting 2 px after the left arrow and ending 4 px before the
    // right one: x 26, width 144.
    const int presetX = previousButton->getRight() + 2;
    presetButton->setBounds(presetX, 0, std::max(0, nextButton->getX() - 4 - presetX), h0);

    // The product name starts 4 px after the logo square and runs to 4 px before the preset bar: x
    // 56, width 241.
    const int nameX = static_cast<int>(static_cast<float>(x0) + 2.0f * hmExact + static_cast<float>(h0) + 4.0f);
    appNameButton->setBounds(nameX, y0, std::max(0, bx - nameX - 4), h0);
    // The update button takes the name's place and, being added later, covers it once updateUI
    // shows it.
    updateButton->setBounds(appNameButton->getBounds());

    // Dice, undo and redo are bar-height squares. Dice and undo are each preceded by an
    // arrow-sized gap, and redo touches undo: x 523, 587 and 627.
    diceButton->setBounds(bx + bw + a, y0, h0, h0);
    undoButton->setBounds(diceButton->getRight() + a, y0, h0, h0);
    redoButton->setBounds(undoButton->getRight(), y0, h0, h0);

    const float h0f = static_cast<float>(h0);
    // Help is a half-height square, centred vertically, placed one bar height left of the maker
    // logo: x 708, y 15, 20 px.
    helpButton->setBounds(static_cast<int>(w0 - 2 * h0 - x0), static_cast<int>(y0 + (h0f - h0f / 2.0f) / 2.0f),
                          static_cast<int>(h0f / 2.0f), static_cast<int>(h0f / 2.0f));
    // The maker logo is placed from the inner width w0, not the full width: x 748, ending at 788.
    makerLogoButton->setBounds(w0 - h0 - x0, y0, h0, h0);
}
