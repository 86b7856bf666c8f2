// The header bar: the worked layout, the product logo, the online texts
// taken only when usable, the preset name, undo and redo, every forward to
// the delegate, the browser's toggle, the links, and pictures.

#include <memory>

#include <gtest/gtest.h>

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/PluginHeader.h"
#include "gui/Overlays/OverlayRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using OverlayTestSupport::pumpMessages;
using OverlayTestSupport::RecordingLauncher;
using TestSupport::pixelNear;
using TestSupport::render;

// A 10 × 10 SVG circle, parsed in tests to give the header a vector product logo.
const char* const kLogoSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                             "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#00b8f8\"/></svg>";

// A 47 × 47 opaque image, the same size the layout gives the logo buttons. Its solid colour makes
// it easy to spot in pictures.
juce::Image smallLogo()
{
    juce::Image image(juce::Image::ARGB, 47, 47, true, juce::SoftwareImageType());
    image.clear(image.getBounds(), Zelora::orange);
    return image;
}

// The editor window of the design (590 high at zoom 1), so that the header
// is 1400 x 57 with a horizontal margin of about 2.504.
struct EditorSize : TestSupport::ScopedWindowHeight
{
    // The second argument is the design height. With the default height the zoom is 1, which gives
    // the 1400 × 57 header used in the worked layout.
    explicit EditorSize(float height = 590.0f) : ScopedWindowHeight(height, 590.0f) {}
};

// Passing no XML makes the header use the image logo; passing parsed SVG makes it use the vector
// logo.
std::unique_ptr<PluginHeader> makeHeader(juce::XmlElement* appLogo = nullptr)
{
    return std::make_unique<PluginHeader>(appLogo, smallLogo(), juce::Image(),
                                          std::vector<juce::String>{"Straight", "FX"}, false, "zlraarp");
}

// Each callback appends one short text to calls, so tests can compare the exact sequence of
// forwards, including the case where nothing is forwarded.
class RecordingDelegate : public PluginHeaderDelegate
{
public:
    void onPresetDirectorySelected(PresetDirectory* d) override { note("directory " + d->name); }
    void onPresetSelected(Preset* p) override { note("selected " + p->name); }
    void savePreset(Preset* p) override { note("save " + p->name); }
    void savePresetAs(juce::String name, std::vector<juce::String> categories) override
    {
        note("saveAs " + name + " [" + join(categories) + "]");
    }
    void deletePreset(Preset* p) override { note("delete " + p->name); }
    void onSelectedCategoriesChanged(std::vector<juce::String> categories) override
    {
        note("categories [" + join(categories) + "]");
    }
    void onSearchStringChanged(juce::String text) override { note("search " + text); }
    void onPresetFav(Preset* p) override { note("fav " + p->name); }
    void onRandomize() override { note("randomize"); }
    void onUndo() override { note("undo"); }
    void onRedo() override { note("redo"); }
    void onPresetBrowserOpened() override { note("browserOpened"); }

    // Joins the list with commas and no spaces, e.g. {"fx","glitchy"} gives "fx,glitchy".
    static juce::String join(const std::vector<juce::String>& list)
    {
        juce::StringArray a;
        for (const auto& s : list)
            a.add(s);
        return a.joinIntoString(",");
    }
    void note(const juce::String& call) { calls.push_back(call.toStdString()); }
    std::vector<std::string> calls;
};

TEST(PluginHeader, WorkedLayout)
{
    EditorSize size;
    // Both margins are asserted first because every expected rectangle below depends on them. The
    // vertical margin is twice the horizontal one.
    ASSERT_NEAR(CommonLookAndFeel::getHorizontalMargin(), 2.504f, 0.001f);
    ASSERT_NEAR(CommonLookAndFeel::getVerticalMargin(), 5.008f, 0.002f);
    // Both logo buttons get the same bounds whichever logo is used, even though only one of them
    // is a child.
    for (bool svg : {false, true})
    {
        SCOPED_TRACE(svg ? "SVG logo" : "image logo");
        auto xml = juce::parseXML(kLogoSvg);
        auto header = makeHeader(svg ? xml.get() : nullptr);
        header->setBounds(0, 0, 1400, 57);
        using R = juce::Rectangle<int>;
        // The logo sits at the margins: x 7, y 5, and 57 − 2 × 5 = 47 px square.
        EXPECT_EQ(header->appImageButton->getBounds(), R(7, 5, 47, 47));
        EXPECT_EQ(header->appLogoButton->getBounds(), R(7, 5, 47, 47));
        // The preset bar is centred: 525 + 349 / 2 ≈ 700, half of 1400.
        EXPECT_EQ(header->presetBar->getBounds(), R(525, 5, 349, 47));
        // The arrows and the preset button are placed relative to the bar. The next arrow sits at
        // 349 − 28 = 321, and the name fills the 287 px between the arrows.
        EXPECT_EQ(header->previousButton->getBounds(), R(0, 9, 28, 28));
        EXPECT_EQ(header->nextButton->getBounds(), R(321, 9, 28, 28));
        EXPECT_EQ(header->presetButton->getBounds(), R(30, 0, 287, 47));
        // The update button covers exactly the name's area, from just after the logo up to just
        // before the preset bar.
        EXPECT_EQ(header->appNameButton->getBounds(), R(58, 5, 463, 47));
        EXPECT_EQ(header->updateButton->getBounds(), R(58, 5, 463, 47));
        EXPECT_EQ(header->diceButton->getBounds(), R(902, 5, 47, 47));
        EXPECT_EQ(header->undoButton->getBounds(), R(977, 5, 47, 47));
        EXPECT_EQ(header->redoButton->getBounds(), R(1024, 5, 47, 47));
        EXPECT_EQ(header->helpButton->getBounds(), R(1300, 16, 23, 23));
        EXPECT_EQ(header->makerLogoButton->getBounds(), R(1347, 5, 47, 47));
    }
    // A header smaller than its margins lays out without negative sizes.
    auto header = makeHeader();
    // At 3 × 3 the margins exceed the size, and the derived widths must clamp at 0 rather than go
    // negative.
    header->setBounds(0, 0, 3, 3);
    EXPECT_GE(header->presetButton->getWidth(), 0);
    EXPECT_GE(header->appNameButton->getWidth(), 0);
}

TEST(PluginHeader, ChildrenAndTheirStartingState)
{
    auto xml = juce::parseXML(kLogoSvg);
    // With an SVG logo only the vector button, named "APP", is a child; the image button stays
    // detached.
    auto withSvg = makeHeader(xml.get());
    EXPECT_EQ(withSvg->appLogoButton->getParentComponent(), withSvg.get());
    EXPECT_EQ(withSvg->appLogoButton->getName(), "APP");
    EXPECT_EQ(withSvg->appImageButton->getParentComponent(), nullptr) << "only one product logo";

    auto withImage = makeHeader();
    EXPECT_EQ(withImage->appImageButton->getParentComponent(), withImage.get());
    EXPECT_TRUE(withImage->appImageButton->isVisible());
    EXPECT_EQ(withImage->appLogoButton->getParentComponent(), nullptr);

    auto& h = *withImage;
    // Drawing order, bottom to top.
    const std::vector<juce::Component*> order{h.appImageButton.get(),  h.appNameButton.get(), h.helpButton.get(),
                                              h.makerLogoButton.get(), h.updateButton.get(),  h.diceButton.get(),
                                              h.undoButton.get(),      h.redoButton.get(),    h.presetBar.get()};
    // The count check ensures the order list covers every child, so no hidden extra component can
    // sit on top.
    ASSERT_EQ(h.getNumChildComponents(), static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(h.getChildComponent(static_cast<int>(i)), order[i]) << i;
    // The arrows and the preset name are children of the preset bar, not of the header, so their
    // bounds are relative to the bar.
    EXPECT_EQ(h.presetBar->getChildComponent(0), h.previousButton.get());
    EXPECT_EQ(h.presetBar->getChildComponent(1), h.presetButton.get());
    EXPECT_EQ(h.presetBar->getChildComponent(2), h.nextButton.get());
    EXPECT_EQ(h.helpButton->getName(), "Help");
    EXPECT_EQ(h.previousButton->getName(), "previous");
    EXPECT_EQ(h.nextButton->getName(), "next");

    // Help and update stay hidden until updateUI accepts online text. Undo and redo stay disabled
    // until canUndo and canRedo enable them, each independently of the other.
    EXPECT_FALSE(h.helpButton->isVisible());
    EXPECT_FALSE(h.updateButton->isVisible());
    EXPECT_FALSE(h.undoButton->isEnabled());
    EXPECT_FALSE(h.redoButton->isEnabled());
    h.canUndo(true);
    EXPECT_TRUE(h.undoButton->isEnabled());
    EXPECT_FALSE(h.redoButton->isEnabled());
    h.canRedo(true);
    h.canUndo(false);
    EXPECT_FALSE(h.undoButton->isEnabled());
    EXPECT_TRUE(h.redoButton->isEnabled());

    // The header shares its overlays' preset browser and is that browser's delegate, so browser
    // events come back through the header.
    EXPECT_EQ(h.presetBrowser, h.overlays->presetBrowser);
    EXPECT_EQ(h.presetBrowser->delegate, &h);
}

TEST(PluginHeader, UpdateButtonOnlyForANewerRealVersion)
{
    // Surrounding whitespace is trimmed, and parts compare as numbers: 1.10.0 beats 1.3.x, though
    // it would lose as text. 1.3.0 is hidden while 1.3.1 and " 1.4 " are shown. Error pages,
    // four-part versions and a part too large for an int are refused.
    const std::pair<const char*, bool> cases[] = {
        {"1.3.1", true},
        {"1.3.1\n", true},
        {"1.10.0", true},
        {"2.0.0", true},
        {" 1.4 \r\n", true},
        {"1.3.0", false},
        {"1.2.9", false},
        {"", false},
        {"\n", false},
        {"404 page not found", false},
        {"<html>", false},
        {"2.0.0.1", false},
        {"99999999999.0.0", false},
    };
    for (const auto& [text, shown] : cases)
    {
        auto header = makeHeader();
        header->latestVersion = text;
        header->updateUI();
        EXPECT_EQ(header->updateButton->isVisible(), shown) << '"' << text << '"';
    }

    // Once shown it stays, whatever arrives later.
    auto header = makeHeader();
    // A newer version shows the button. A later empty answer through updateUI does not hide it.
    header->latestVersion = "1.3.2";
    header->updateUI();
    header->latestVersion = "";
    header->updateUI();
    EXPECT_TRUE(header->updateButton->isVisible());
}

TEST(PluginHeader, HelpOnlyForAnOpenableAddressReadAtClickTime)
{
    // Only a trimmed https address counts. Shell substitution, file: and javascript: addresses
    // keep Help hidden.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/help", true},
        {" https://example.org/help\n", true},
        {"", false},
        {"404 page not found", false},
        {"<html>", false},
        {"http://x/$(touch F)", false},
        {"file:///etc/passwd", false},
        {"javascript:x", false},
    };
    for (const auto& [text, shown] : cases)
    {
        auto header = makeHeader();
        header->helpUrl = text;
        header->updateUI();
        EXPECT_EQ(header->helpButton->isVisible(), shown) << '"' << text << '"';
    }

    // The launcher records each open request. The second URL is set without updateUI yet is the
    // one opened, so the address is read when clicked. The backtick address leaves the visible
    // button in place but launches nothing.
    RecordingLauncher launcher;
    auto header = makeHeader();
    header->helpUrl = "https://example.org/help\n";
    header->updateUI();
    header->helpButton->triggerClick();
    pumpMessages();
    header->helpUrl = "https://example.org/other";
    header->helpButton->triggerClick();
    pumpMessages();
    header->helpUrl = "http://x/`touch F`";
    header->updateUI();
    EXPECT_TRUE(header->helpButton->isVisible()) << "never hidden again";
    header->helpButton->triggerClick();
    pumpMessages();
    ASSERT_EQ(launcher.started.size(), 2u) << "the unsafe address is refused";
    // The launch command is xdg-open with the trimmed address as its only argument.
    EXPECT_EQ(launcher.started[0], juce::StringArray({"xdg-open", "https://example.org/help"}));
    EXPECT_EQ(launcher.started[1], juce::StringArray({"xdg-open", "https://example.org/other"}));
}

TEST(PluginHeader, MakerLogoAndUpdateOpenOurPages)
{
    RecordingLauncher launcher;
    auto header = makeHeader();
    // Setting a newer version first makes the update button visible, so its click can be recorded.
    header->latestVersion = "9.0.0";
    header->updateUI();
    header->makerLogoButton->triggerClick();
    header->updateButton->triggerClick();
    pumpMessages();
    ASSERT_EQ(launcher.started.size(), 2u);
    // The maker logo opens the maker's site, and the update button opens a page under it ending
    // with the string passed to makeHeader. Both addresses must pass isOpenable.
    EXPECT_EQ(launcher.started[0][1], LinkOpener::makerWebsite());
    EXPECT_TRUE(launcher.started[1][1].startsWith(LinkOpener::makerWebsite() + "/"));
    EXPECT_TRUE(launcher.started[1][1].endsWith("zlraarp"));
    EXPECT_TRUE(LinkOpener::isOpenable(launcher.started[1][1]));
    EXPECT_TRUE(header->updateButton->getButtonText().isNotEmpty());
}

TEST(PluginHeader, DrawImageStrokesInWhite)
{
    juce::Path line;
    line.startNewSubPath(10, 50);
    line.lineTo(90, 50);
    // The image size is truncated to 100, and the stroke width is size × factor / 30, about 3.36
    // here. Rows 49 and 50 are inked while 53 is not, and x 8 before the start at 10 stays clear.
    const auto thin = PluginHeader::drawImage(line, 100.9f, 1.0f); // width 100.9 / 30
    EXPECT_EQ(thin.getWidth(), 100);
    EXPECT_EQ(thin.getHeight(), 100);
    EXPECT_TRUE(pixelNear(thin, 50, 50, juce::Colours::white));
    EXPECT_TRUE(pixelNear(thin, 50, 49, juce::Colours::white));
    EXPECT_TRUE(pixelNear(thin, 50, 53, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(thin, 8, 50, juce::Colours::transparentBlack)) << "butt ends";
    // 100 × 1.5 / 30 = 5, so the stroke covers about 47.5 to 52.5: row 48 is inked, 53 is not.
    const auto thick = PluginHeader::drawImage(line, 100.0f, 1.5f); // width 5
    EXPECT_TRUE(pixelNear(thick, 50, 48, juce::Colours::white));
    EXPECT_TRUE(pixelNear(thick, 50, 53, juce::Colours::transparentBlack));
}

class HeaderWithPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three presets in USER: ALPHA in fx, BRAVO with no category, and CHARLIE in straight. The
        // header gets the manager, the recording delegate, the directories and USER's list, in
        // that order.
        rig.start({{"ALPHA", {"fx"}}, {"BRAVO", {}}, {"CHARLIE", {"straight"}}});
        header = makeHeader();
        header->setPresetManager(rig.manager.get());
        header->setDelegate(&delegate);
        header->setDirectories(rig.manager->directories);
        list = rig.presetsOf("USER");
        ASSERT_EQ(list.size(), 3u);
        header->setPresets(list);
    }

    OverlayTestSupport::PresetRig rig;
    std::unique_ptr<PluginHeader> header;
    RecordingDelegate delegate;
    std::vector<Preset*> list;
};

TEST_F(HeaderWithPresets, PresetNameWithModifiedMark)
{
    auto& manager = *rig.manager;
    auto text = [this] { return header->presetButton->getButtonText(); };
    // Before any name is set, the button shows the manager's current preset or DEFAULT when there
    // is none.
    EXPECT_EQ(text(), manager.currentPreset != nullptr ? manager.currentPreset->name : juce::String("DEFAULT"));

    manager.currentPreset = list[1];
    manager.presetModified = true;
    // A modified preset gets a leading '*' on the button, while presetName keeps the bare name.
    header->setPresetName("BRAVO");
    EXPECT_EQ(text(), "*BRAVO");
    EXPECT_EQ(header->presetName, "BRAVO");

    // updateUI rewrites the text only when the manager reports presetNameChanged, so the '*'
    // survives while nothing is reported.
    header->updateUI(); // nothing reported: the mark stays
    manager.presetNameChanged = false;
    header->updateUI();
    EXPECT_EQ(text(), "*BRAVO");

    manager.presetModified = false;
    // A reported change rewrites the text from the now unmodified preset and clears the flag, so
    // each report is handled once.
    manager.presetNameChanged = true;
    header->updateUI();
    EXPECT_EQ(text(), "BRAVO");
    EXPECT_FALSE(manager.presetNameChanged.load());

    // Without a current preset the report is consumed and the name kept.
    manager.currentPreset = nullptr;
    manager.presetNameChanged = true;
    header->updateUI();
    EXPECT_EQ(text(), "BRAVO");
    EXPECT_FALSE(manager.presetNameChanged.load());

    // With no manager the header falls back to DEFAULT, and updateUI must cope with a null
    // manager.
    PluginHeader bare(nullptr, {}, {}, {}, false, "zlraarp");
    bare.setPresetManager(nullptr);
    EXPECT_EQ(bare.presetButton->getButtonText(), "DEFAULT");
    bare.updateUI();
}

TEST_F(HeaderWithPresets, ForwardsToTheDelegate)
{
    auto& manager = *rig.manager;
    // These categories go with save-as when no preset is current, e.g. "saveAs TYPED
    // [fx,glitchy]".
    manager.selectedCategories = {"fx", "glitchy"};
    header->setPresetName("TYPED");
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    // Cases run in order and share the header, so Undo enables the button before its click.
    // UndoDisabled relies on undo still being disabled, and SaveAs leaves presetName as "Mine".
    const std::vector<Case> cases{
        {"Preset", [&] { header->onPresetSelected(list[0]); }, {"selected ALPHA"}},
        {"Directory",
         [&] { header->onPresetDirectorySelected(manager.directories[0]); },
         {("directory " + manager.directories[0]->name).toStdString()}},
        {"SaveCurrent",
         [&] {
             manager.currentPreset = list[2];
             header->onSavePreset();
         },
         {"save CHARLIE"}},
        {"SaveWithoutCurrent",
         [&] {
             manager.currentPreset = nullptr;
             header->onSavePreset();
         },
         {"saveAs TYPED [fx,glitchy]"}},
        {"SaveAs", [&] { header->onSavePresetAs("Mine", {"straight"}); }, {"saveAs Mine [straight]"}},
        {"DeleteCurrent",
         [&] {
             manager.currentPreset = list[1];
             header->onDeletePreset();
         },
         {"delete BRAVO"}},
        {"DeleteWithoutCurrent",
         [&] {
             manager.currentPreset = nullptr;
             header->onDeletePreset();
         },
         {}},
        {"Categories",
         [&] {
             header->onSelectedCategoriesChanged({"fx", "template"});
         },
         {"categories [fx,template]"}},
        {"Search", [&] { header->onSearchStringChanged("br"); }, {"search br"}},
        {"Favourite", [&] { header->onPresetFav(list[2]); }, {"fav CHARLIE"}},
        {"Dice", [&] { header->diceButton->triggerClick(); }, {"randomize"}},
        {"UndoDisabled", [&] { header->undoButton->triggerClick(); }, {}},
        {"Undo",
         [&] {
             header->canUndo(true);
             header->undoButton->triggerClick();
         },
         {"undo"}},
        {"Redo",
         [&] {
             header->canRedo(true);
             header->redoButton->triggerClick();
         },
         {"redo"}},
        {"RandomizeClick", [&] { header->onRandomizeClick(); }, {"randomize"}},
        {"UndoClick", [&] { header->onUndoClick(); }, {"undo"}},
        {"RedoClick", [&] { header->onRedoClick(); }, {"redo"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        delegate.calls.clear();
        c.act();
        // Button clicks are delivered through the message loop, so messages are pumped before
        // reading the calls.
        pumpMessages();
        EXPECT_EQ(delegate.calls, c.calls);
    }
    EXPECT_EQ(header->presetName, "Mine") << "save-as remembers the typed name";

    // Without a delegate nothing is forwarded and nothing breaks.
    header->setDelegate(nullptr);
    delegate.calls.clear();
    manager.currentPreset = list[0];
    for (const auto& c : cases)
        c.act();
    // Two preset clicks open and then close the browser, which with a delegate would report
    // browserOpened.
    header->onPresetClick();
    header->onPresetClick();
    pumpMessages();
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(HeaderWithPresets, TheClickThatClosesTheBrowserReportsIt)
{
    header->presetButton->triggerClick();
    pumpMessages();
    EXPECT_TRUE(header->presetBrowser->isVisible());
    EXPECT_TRUE(delegate.calls.empty()) << "opening tells nobody";

    // Only the closing click reports to the delegate, and it uses the onPresetBrowserOpened
    // callback.
    header->presetButton->triggerClick();
    pumpMessages();
    EXPECT_FALSE(header->presetBrowser->isVisible());
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"browserOpened"});

    // The about overlay: the logo and the name toggle it, and hide the browser.
    delegate.calls.clear();
    // The browser is opened first, so the test can see the about overlay hide it. The name button
    // opens the overlay and the logo closes it, without telling the delegate.
    header->onPresetClick();
    header->appNameButton->triggerClick();
    pumpMessages();
    EXPECT_TRUE(header->overlays->aboutOverlay->isVisible());
    EXPECT_FALSE(header->presetBrowser->isVisible());
    header->appImageButton->triggerClick();
    pumpMessages();
    EXPECT_FALSE(header->overlays->aboutOverlay->isVisible());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(HeaderWithPresets, ArrowsStepFromTheRequestedPreset)
{
    // The request is reset before each arrow. From ALPHA, next gives BRAVO, and previous wraps to
    // CHARLIE, the last in the list.
    rig.manager->requestedPreset = list[0];
    header->nextButton->triggerClick();
    pumpMessages();
    rig.manager->requestedPreset = list[0];
    header->previousButton->triggerClick();
    pumpMessages();
    // true steps forward like the next arrow, and the recorded result is BRAVO again.
    header->onChangePresetClick(true);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"selected BRAVO", "selected CHARLIE", "selected BRAVO"}));
}

TEST_F(HeaderWithPresets, ADirectoryChoiceReselectsTheRequestedPresetWhenListed)
{
    auto* rows = header->presetBrowser->presetsList;
    rows->deselectAllRows();
    rig.manager->requestedPreset = list[2];
    // Choosing a directory reselects the row of the requested preset, here row 2 for CHARLIE.
    header->onPresetDirectorySelected(rig.directory("USER"));
    EXPECT_EQ(rows->getSelectedRow(), 2);

    // A requested preset whose name the list does not hold selects nothing.
    rows->deselectAllRows();
    // With CHARLIE no longer listed, the same choice leaves no row selected.
    header->setPresets({list[0], list[1]});
    header->onPresetDirectorySelected(rig.directory("USER"));
    EXPECT_EQ(rows->getSelectedRow(), -1);
}

// The header as the musician sees it, plain and with Help and the update
// button, at the editor's default, smallest and largest sizes.
TEST(PluginHeaderPicture, PlainAndWithUpdateAndHelp)
{
    // Each zoom sets its own window height, so the header height is read from the look-and-feel
    // after EditorSize is in place.
    for (float zoom : {1.0f, 0.5f, 1.2f})
    {
        SCOPED_TRACE(zoom);
        EditorSize size(590.0f * zoom);
        const int w = static_cast<int>(1400 * zoom);
        const int h = static_cast<int>(CommonLookAndFeel::getHeaderHeight());
        for (bool online : {false, true})
        {
            auto xml = juce::parseXML(kLogoSvg);
            auto header = makeHeader(xml.get());
            header->setPresetName("SMILEALOT");
            header->canUndo(true);
            header->setBounds(0, 0, w, h);
            if (online)
            {
                header->latestVersion = "1.4.0";
                header->helpUrl = "https://example.org/help";
                header->updateUI();
            }
            const auto image = render(*header, Zelora::background);
            TestSupport::savePicture(image,
                                     juce::String("header-") + (online ? "online-" : "plain-") + juce::String(zoom, 1));

            // The update button covers the name with its red face; Help shows
            // white strokes in its square.
            const auto name = header->appNameButton->getBounds();
            // A point 6 px inside the right end of the name area shows the update button's red
            // only when the online text was accepted.
            const int px = name.getRight() - 6, py = name.getCentreY();
            EXPECT_TRUE(pixelNear(image, px, py, online ? Zelora::red : Zelora::background, 12));
            const auto help = header->helpButton->getBounds();
            // Help's ink is counted in both whites with a tolerance of 60, because the stroke
            // edges are antialiased.
            const int helpInk = TestSupport::countPixels(image, help, juce::Colours::white, 60)
                                + TestSupport::countPixels(image, help, Zelora::white, 60);
            if (online)
                EXPECT_GT(helpInk, 0);
            else
                EXPECT_EQ(helpInk, 0);
            // The preset button's dark face with its grey outline.
            const auto preset = header->presetButton->getBounds() + header->presetBar->getPosition();
            // The preset button's bounds are relative to the bar, so the bar's position is added
            // before probing 6 px inside its corner.
            EXPECT_TRUE(pixelNear(image, preset.getX() + 6, preset.getY() + 6, Zelora::background, 12));
        }
    }
}
} // namespace
