// Overlays: the base panel, the alert, the about panel and the manager that
// shows at most one of them.

#include <memory>

#include <gtest/gtest.h>

#include "FontData.h"
#include "LookAndFeel/Palette.h"
#include "gui/Overlays/OverlayRig.h"
#include "UI/Overlays/OverlaysManager.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace
{
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::pixelNear;
using TestSupport::render;

// The SVG is parsed from FontData's embedded bytes; juce::XmlDocument::parse returns null when the
// text cannot be parsed.
std::unique_ptr<juce::XmlElement> appLogo()
{
    return juce::XmlDocument::parse(juce::String::fromUTF8(FontData::ZELORA_svg, FontData::ZELORA_svgSize));
}

juce::Image plainLogo()
{
    // A 20×20 orange canvas, the image form of the logo used when no SVG is given.
    auto image = TestSupport::makeCanvas(20, 20, Zelora::orange);
    return image;
}

// An overlay whose panel is smaller than the overlay, as derived ones set it.
class PanelOverlay : public Overlay
{
public:
    // In the 200×100 overlay the panel spans x 50 to 150 and y 20 to 80, and the tests' press and
    // pixel points are chosen against these edges.
    void resized() override { contentArea = {50, 20, 100, 60}; }
};

TEST(OverlayTest, PressesOutsideThePanelHideIt)
{
    TestSupport::EventClock clock;
    PanelOverlay overlay;
    overlay.setBounds(0, 0, 200, 100);
    overlay.setVisible(true);

    // (100, 50) is inside the panel and keeps the overlay shown; (10, 50) is left of x = 50 and
    // hides it.
    overlay.mouseDown(mouseEvent(overlay, {100.0f, 50.0f}, leftButton(), clock.next()));
    EXPECT_TRUE(overlay.isVisible());
    overlay.mouseDown(mouseEvent(overlay, {10.0f, 50.0f}, leftButton(), clock.next()));
    EXPECT_FALSE(overlay.isVisible());
}

TEST(OverlayTest, PaintsOnlyThePanelInTheTranslucentBackground)
{
    PanelOverlay overlay;
    overlay.setBounds(0, 0, 200, 100);
    const auto image = render(overlay);
    // Inside the panel the background is painted at 0.85 alpha, within a tolerance of 2; (20, 50)
    // lies left of the panel and (100, 90) below it, and both stay transparent.
    EXPECT_TRUE(pixelNear(image, 100, 50, Zelora::background.withAlpha(0.85f), 2));
    EXPECT_TRUE(pixelNear(image, 20, 50, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(image, 100, 90, juce::Colours::transparentBlack));
}

TEST(AlertOverlayTest, ShowsTheMessageAndHidesOnAnyPress)
{
    TestSupport::EventClock clock;
    AlertOverlay alert;
    alert.setBounds(0, 0, 400, 300);
    EXPECT_FALSE(alert.isVisible());
    EXPECT_EQ(alert.messageLabel->getText(), "");

    alert.setMessage("Preset saved");
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(alert.messageLabel->getText(), "Preset saved");
    EXPECT_EQ(alert.messageLabel->getBounds(), alert.getLocalBounds());
    // The font height is 0.08 of the alert's height: 0.08 × 300 = 24.
    EXPECT_FLOAT_EQ(alert.messageLabel->getFont().getHeight(), 0.08f * 300.0f);
    EXPECT_EQ(alert.messageLabel->findColour(juce::Label::textColourId), juce::Colours::white);

    // On the text (the label fills the alert and hands its presses on) ...
    alert.mouseDown(mouseEvent(*alert.messageLabel, {200.0f, 150.0f}, leftButton(), clock.next(), alert.messageLabel));
    EXPECT_FALSE(alert.isVisible());
    // ... or beside it.
    alert.setMessage("Again");
    alert.mouseDown(mouseEvent(alert, {2.0f, 2.0f}, leftButton(), clock.next()));
    EXPECT_FALSE(alert.isVisible());

    alert.setMessage("Preset saved");
    const auto image = render(alert);
    EXPECT_TRUE(pixelNear(image, 5, 150, Zelora::background.withAlpha(0.85f), 2));
}

class AboutOverlayTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::XmlElement> logo = appLogo();
};

TEST_F(AboutOverlayTest, LaysOutLogoNameVersionAndLink)
{
    AboutOverlay about(logo.get(), {});
    about.setBounds(0, 0, 800, 500);

    // h / 9 = 55; 500 - 0.8 x 55 = 456.
    EXPECT_EQ(about.websiteLink->getBounds(), juce::Rectangle<int>(0, 456, 800, 55));
    EXPECT_EQ(about.topPanel->getBounds(), juce::Rectangle<int>(0, 0, 800, 250));
    // s = 0.18 x 500 = 90.
    EXPECT_EQ(about.logoButton->getBounds(), juce::Rectangle<int>(355, 0, 90, 90));
    EXPECT_EQ(about.nameLabel->getBounds(), juce::Rectangle<int>(0, 90, 800, 62));
    EXPECT_EQ(about.versionLabel->getBounds(), juce::Rectangle<int>(0, 144, 800, 31));
    EXPECT_FLOAT_EQ(about.nameLabel->getFont().getHeight(), 0.55f * 90.0f);
    EXPECT_FLOAT_EQ(about.versionLabel->getFont().getHeight(), 0.4f * 90.0f);

    // With an SVG the button holds the logo and the image component is not added; the next test
    // shows the reverse.
    EXPECT_EQ(about.logoButton->getParentComponent(), about.topPanel);
    EXPECT_EQ(about.logoImage->getParentComponent(), nullptr);
    EXPECT_EQ(about.nameLabel->getText(), "ZELORA Arpeggiator");
    EXPECT_TRUE(about.versionLabel->getText().endsWith(" 1.3.0"));
    EXPECT_EQ(about.nameLabel->findColour(juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ(about.versionLabel->findColour(juce::Label::textColourId), Zelora::blue);
    EXPECT_EQ(about.websiteLink->findColour(juce::HyperlinkButton::textColourId), Zelora::blue);
}

TEST_F(AboutOverlayTest, WithoutAnAppLogoTheImageTakesTheLogoPlace)
{
    // Passing null for the SVG makes the image take the button's place and bounds in the top
    // panel.
    AboutOverlay about(nullptr, plainLogo());
    about.setBounds(0, 0, 800, 500);
    EXPECT_EQ(about.logoImage->getParentComponent(), about.topPanel);
    EXPECT_EQ(about.logoButton->getParentComponent(), nullptr);
    EXPECT_EQ(about.logoImage->getBounds(), juce::Rectangle<int>(355, 0, 90, 90));
    EXPECT_TRUE(about.logoImage->getImage().isValid());
}

TEST_F(AboutOverlayTest, APressNeverHidesIt)
{
    TestSupport::EventClock clock;
    AboutOverlay about(logo.get(), {});
    about.setBounds(0, 0, 800, 500);
    about.setVisible(true);
    // Corners and the middle are all pressed, and unlike the base overlay and the alert, none of
    // them hides the panel.
    for (auto at :
         {juce::Point<float>(5.0f, 5.0f), juce::Point<float>(400.0f, 350.0f), juce::Point<float>(795.0f, 495.0f)})
        about.mouseDown(mouseEvent(about, at, leftButton(), clock.next()));
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutOverlayTest, TheLinkGoesThroughTheLinkOpener)
{
    // While the recording launcher is in scope, LinkOpener starts nothing and records the command;
    // the pump is needed because triggerClick is posted.
    OverlayTestSupport::RecordingLauncher launcher;
    AboutOverlay about(logo.get(), {});
    // JUCE's own handler opens a URL set on the button through a shell.
    EXPECT_TRUE(about.websiteLink->getURL().isEmpty());
    about.websiteLink->triggerClick();
    OverlayTestSupport::pumpMessages();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], LinkOpener::browserCommand(LinkOpener::makerWebsite()));
}

TEST_F(AboutOverlayTest, Picture)
{
    AboutOverlay about(logo.get(), {});
    about.setBounds(0, 0, 800, 500);
    const auto image = render(about, Zelora::blackScreen);
    // The translucent panel over black, and the blue link text somewhere in its row.
    EXPECT_TRUE(pixelNear(image, 20, 300, Zelora::blackScreen.overlaidWith(Zelora::background.withAlpha(0.85f)), 2));
    int bluePixels = 0;
    for (int x = 0; x < 800; ++x)
        for (int y = 456; y < 500; ++y)
            if (TestSupport::pixelNear(image, x, y, Zelora::blue, 40))
                ++bluePixels;
    EXPECT_GT(bluePixels, 50);
    EXPECT_TRUE(TestSupport::savePicture(image, "about-overlay"));
}

class OverlaysManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::XmlElement> logo = appLogo();
    // The manager has no delegate, the SVG logo, no image, the pack flag off and two categories;
    // the last test compares against these arguments.
    OverlaysManager manager{nullptr, logo.get(), {}, false, {"Straight", "FX"}};

    std::vector<bool> visibility() const
    {
        std::vector<bool> v;
        for (auto* o : manager.overlayList)
            v.push_back(o->isVisible());
        // The order of the entries follows overlayList, which the first test pins as alert, about,
        // browser.
        return v; // alert, about, browser
    }
};

TEST_F(OverlaysManagerTest, KindsMapToTheirOverlaysNotToListPositions)
{
    EXPECT_EQ(manager.overlayList,
              (std::vector<Overlay*>{manager.alertOverlay, manager.aboutOverlay, manager.presetBrowser}));
    EXPECT_EQ(manager.toOverlay(OverlaysManager::About), manager.aboutOverlay);
    EXPECT_EQ(manager.toOverlay(OverlaysManager::Alert), manager.alertOverlay);
    EXPECT_EQ(manager.toOverlay(OverlaysManager::PresetBrowserOverlay), manager.presetBrowser);
    // Kinds outside the enum, 3 and −1, map to nullptr rather than to an entry of the list.
    EXPECT_EQ(manager.toOverlay(static_cast<OverlaysManager::EOverlay>(3)), nullptr);
    EXPECT_EQ(manager.toOverlay(static_cast<OverlaysManager::EOverlay>(-1)), nullptr);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false}));
}

TEST_F(OverlaysManagerTest, ShowsAtMostOneOverlay)
{
    manager.show(OverlaysManager::About);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, false}));
    manager.show(OverlaysManager::Alert);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
    // Showing an unknown kind hides whatever was shown and shows nothing.
    manager.show(static_cast<OverlaysManager::EOverlay>(9));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false}));

    manager.show(OverlaysManager::PresetBrowserOverlay);
    manager.hideAll();
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false}));

    manager.show(OverlaysManager::About);
    // displayAlert sets the message and, like show, hides the about panel that was open.
    manager.displayAlert("Saved");
    EXPECT_EQ(manager.alertOverlay->messageLabel->getText(), "Saved");
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
}

TEST_F(OverlaysManagerTest, ToggleShowsHidesAndReplaces)
{
    // toggle returns whether the overlay is visible afterwards; toggling another kind replaces the
    // open one, and an unknown kind hides everything and returns false.
    EXPECT_TRUE(manager.toggle(OverlaysManager::About));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(manager.toggle(OverlaysManager::About));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false}));

    manager.toggle(OverlaysManager::About);
    EXPECT_TRUE(manager.toggle(OverlaysManager::PresetBrowserOverlay));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, true}));

    EXPECT_FALSE(manager.toggle(static_cast<OverlaysManager::EOverlay>(5)));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false}));
}

TEST_F(OverlaysManagerTest, TheBrowserGetsCategoriesPackFlagAndDelegate)
{
    // Every override is empty, since only the delegate's address is compared.
    struct NullDelegate : PresetBrowserDelegate
    {
        void onPresetDirectorySelected(PresetDirectory*) override {}
        void onPresetSelected(Preset*) override {}
        void onSavePreset() override {}
        void onSavePresetAs(juce::String, std::vector<juce::String>) override {}
        void onDeletePreset() override {}
        void onSelectedCategoriesChanged(std::vector<juce::String>) override {}
        void onSearchStringChanged(juce::String) override {}
        void onPresetFav(Preset*) override {}
    } delegate;
    OverlaysManager withPack(&delegate, logo.get(), {}, true, {"Glitchy"});
    EXPECT_EQ(withPack.presetBrowser->delegate, &delegate);
    EXPECT_TRUE(withPack.presetBrowser->showPackInfo);
    EXPECT_EQ(withPack.presetBrowser->categories, (std::vector<juce::String>{"Glitchy"}));
    // The fixture's manager was built with the pack flag false, so its browser has no pack info,
    // unlike withPack.
    EXPECT_FALSE(manager.presetBrowser->showPackInfo);
}
} // namespace
