/*
 * Builds the about panel: a logo, the product name and version, and a website link. The children
 * are raw pointers owned by the overlay and deleted in its destructor. resized lays them out from
 * the content area the base class computes and from the overlay's height. The SVG logo is shown on
 * a button; when it yields no drawable, the image is shown instead.
 */
#include "UI/Overlays/AboutOverlay.h"

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"
#include "UI/LinkOpener.h"

AboutOverlay::AboutOverlay(juce::XmlElement* appLogo, juce::Image logo)
{
    topPanel = new juce::Component();
    // Both logo components are created, but only one is added; resized gives both the same bounds.
    logoButton = new juce::DrawableButton("Logo", juce::DrawableButton::ImageFitted);
    logoImage = new juce::ImageComponent();
    if (appLogo != nullptr)
        logoDrawable = juce::Drawable::createFromSVG(*appLogo);
    if (logoDrawable != nullptr)
    {
        logoButton->setImages(logoDrawable.get());
        topPanel->addAndMakeVisible(logoButton);
    }
    else
    {
        logoImage->setImage(logo);
        topPanel->addAndMakeVisible(logoImage);
    }
    addAndMakeVisible(topPanel);

    nameLabel = new juce::Label({}, ZELORA_PRODUCT_NAME);
    nameLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType(juce::Justification::centred);
    topPanel->addAndMakeVisible(nameLabel);

    versionLabel = new juce::Label({}, juce::String("VERSION ") + ZELORA_VERSION_STRING);
    versionLabel->setColour(juce::Label::textColourId, Zelora::blue);
    versionLabel->setJustificationType(juce::Justification::centred);
    topPanel->addAndMakeVisible(versionLabel);

    // No URL on the button itself: JUCE would open it through a shell.
    websiteLink = new juce::HyperlinkButton();
    websiteLink->setButtonText("WWW.ZELORA-AUDIO.COM");
    websiteLink->setColour(juce::HyperlinkButton::textColourId, Zelora::blue);
    // The lambda captures nothing, so it does not depend on the overlay's lifetime.
    websiteLink->onClick = [] { LinkOpener::open(LinkOpener::makerWebsite()); };
    addAndMakeVisible(websiteLink);
}

AboutOverlay::~AboutOverlay()
{
    // topPanel's children are deleted before topPanel itself.
    delete websiteLink;
    delete versionLabel;
    delete nameLabel;
    delete logoImage;
    delete logoButton;
    delete topPanel;
}

void AboutOverlay::resized()
{
    // The base class sets contentArea, which the layout below reads.
    Overlay::resized();
    const int x = contentArea.getX();
    const int y = contentArea.getY();
    const int w = contentArea.getWidth();
    const int h = contentArea.getHeight();
    // The logo size follows the overlay's height, e.g. 500 gives s = 90.
    const float s = 0.18f * (float)getHeight();

    // For example, with h 900 the link is 100 high at y = 900 - 80 = 820.
    websiteLink->setBounds(x, (int)((float)h - 0.8f * (float)(h / 9)), w, h / 9);
    websiteLink->setFont(Zelora::getFontLight(), true, juce::Justification::horizontallyCentred);

    topPanel->setBounds(x, y, w, h / 2);
    // The logo is centred in topPanel, e.g. width 400 and s 90 give x 155.
    const juce::Rectangle<int> logoArea((int)((float)(topPanel->getWidth() / 2) - 0.5f * s), 0, (int)s, (int)s);
    logoButton->setBounds(logoArea);
    logoImage->setBounds(logoArea);
    nameLabel->setBounds(0, logoArea.getBottom(), w, h / 8);
    // The version label starts 8 px above the bottom of the name label.
    versionLabel->setBounds(0, nameLabel->getBottom() - 8, w, h / 16);

    auto bold = Zelora::getFontBold();
    // Font heights follow s, e.g. s 90 gives a name 49.5 and a version 36 high.
    bold.setHeight(0.55f * s);
    nameLabel->setFont(bold);
    auto light = Zelora::getFontLight();
    light.setHeight(0.4f * s);
    versionLabel->setFont(light);
}
