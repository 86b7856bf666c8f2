/*
 * Shows one preset directory's pack in a panel. fillPackInfo copies the directory's image, pack
 * name, preset count and description into the child components this view owns, and keeps the
 * pack's web address for the button. The button stays hidden when there is no address. resized
 * puts the square image at the top left, the name and count to its right, and the description
 * across the rest, all scaled from the panel's width and height. The unnamed-namespace helpers
 * draw the button's picture and build sized fonts.
 */
#include "UI/Overlays/Browser/PresetPackInfoView.h"

#include "LookAndFeel/Fonts.h"
#include "LookAndFeel/Palette.h"
#include "Preset/PresetDirectory.h"
#include "UI/Controls/Icons/IconPath.h"
#include "UI/LinkOpener.h"

namespace
{
// Draws the 40 by 40 button picture: a rounded square in the background colour at 0.9 alpha, with
// the web path stroked over it in blue.
juce::Image makeWebImage()
{
    juce::Image picture(juce::Image::ARGB, 40, 40, true);
    juce::Graphics g(picture);
    g.setColour(Zelora::background.withAlpha(0.9f));
    g.fillRoundedRectangle(0.0f, 0.0f, 40.0f, 40.0f, 8.0f);
    g.setColour(Zelora::blue);
    g.strokePath(WebUrlPath().path(0.0f, 0.0f, 40.0f, 40.0f),
                 juce::PathStrokeType(2.857143f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return picture;
}

juce::Font lightFont(float height)
{
    auto font = Zelora::getFontLight();
    font.setHeight(height);
    return font;
}
} // namespace

PresetPackInfoView::PresetPackInfoView()
{
    image = new juce::ImageComponent();
    addAndMakeVisible(image);

    nameLabel = new juce::Label();
    nameLabel->setJustificationType(juce::Justification::centred);
    nameLabel->setMinimumHorizontalScale(0.1f);
    addAndMakeVisible(nameLabel);

    countLabel = new juce::Label();
    countLabel->setJustificationType(juce::Justification::centred);
    countLabel->setColour(juce::Label::textColourId, Zelora::blue);
    addAndMakeVisible(countLabel);

    descriptionLabel = new juce::Label();
    descriptionLabel->setJustificationType(juce::Justification::horizontallyJustified);
    addAndMakeVisible(descriptionLabel);

    webButton = new juce::ImageButton();
    const auto picture = makeWebImage();
    // The one picture serves the normal, hover and pressed states, at opacity 1, 0.7 and 0.4, with
    // no overlay colour.
    webButton->setImages(true, true, true, picture, 1.0f, juce::Colours::transparentBlack, picture, 0.7f,
                         juce::Colours::transparentBlack, picture, 0.4f, juce::Colours::transparentBlack);
    webButton->setLookAndFeel(&buttonLookAndFeel);
    // The lambda reads webURL only when clicked, so it opens the address of the last pack filled
    // in.
    webButton->onClick = [this] { LinkOpener::open(webURL); };
    // The button is added hidden; fillPackInfo shows it only when the pack has an address.
    addChildComponent(webButton);
}

PresetPackInfoView::~PresetPackInfoView()
{
    // The look-and-feel is a member of this view, so the button is detached from it before being
    // deleted.
    webButton->setLookAndFeel(nullptr);
    delete webButton;
    delete descriptionLabel;
    delete countLabel;
    delete nameLabel;
    delete image;
}

void PresetPackInfoView::fillPackInfo(PresetDirectory* directory)
{
    if (directory == nullptr)
    {
        // shownInfo is reset together with the fields, so nothing points into a directory that is
        // no longer shown.
        shownInfo = nullptr;
        image->setVisible(false);
        for (auto* label : {nameLabel, countLabel, descriptionLabel})
            label->setText({}, juce::dontSendNotification);
        webButton->setVisible(false);
        return;
    }

    // shownInfo points into the directory itself, so it stays valid only while that directory
    // lives.
    shownInfo = &directory->packInfo;
    const bool hasImage = directory->image.isValid();
    image->setVisible(hasImage);
    if (hasImage)
        image->setImage(directory->image);
    nameLabel->setText(shownInfo->name, juce::dontSendNotification);
    const int count = directory->presetCount();
    // A count of 12 shows "12 presets"; zero or less leaves the label blank rather than showing "0
    // presets".
    countLabel->setText(count > 0 ? juce::String(count) + " presets" : juce::String(), juce::dontSendNotification);
    descriptionLabel->setText(shownInfo->description, juce::dontSendNotification);
    const auto address = shownInfo->webURL.toString(true);
    const bool hasAddress = address.isNotEmpty();
    // Rebuilt from its text rather than copied: JUCE 7's URL copy hands the
    // empty POST data's null pointer to memcpy.
    if (hasAddress)
        webURL = juce::URL(address);
    // The button is shown exactly when the address text is non-empty.
    webButton->setVisible(hasAddress);
}

void PresetPackInfoView::paint(juce::Graphics& g)
{
    g.setColour(Zelora::background);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 0.015f * (float)getHeight());
}

void PresetPackInfoView::resized()
{
    // Example for a 400 by 500 panel: T is 50, m is 20, iw is 360, s is 122.4 and p is 4.896. The
    // image sits at (24, 24) and is 112 square, and the name label sits at x 142 with width 237.
    const float Wp = (float)getWidth();
    const float Hp = (float)getHeight();
    const float T = 0.1f * Hp;
    nameLabel->setFont(lightFont(0.9f * T));
    countLabel->setFont(lightFont(0.6f * T));
    descriptionLabel->setFont(lightFont(0.6f * T));

    const float m = 0.05f * Wp;
    const float iw = (float)(int)(Wp - 2.0f * m);
    const float s = 0.34f * iw;
    const float p = 0.04f * s;
    const auto place = [](juce::Component* c, float x, float y, float w, float h) {
        c->setBounds((int)x, (int)y, (int)w, (int)h);
    };
    place(image, m + p, m + p, s - 2.0f * p, s - 2.0f * p);
    // With the same numbers, the web button is 21 square at (115, 115), inside the image's lower
    // right corner.
    const float side = 0.22f * s - 1.2f * p;
    place(webButton, m + s - 0.22f * s, m + s - 0.22f * s, side, side);
    place(nameLabel, m + s, m, iw - s, s);
    place(countLabel, m + s, m + s - T, iw - s, T);
    // hh is the height below the top margin less one pixel, truncated (479 for a height of 500).
    // The description starts under the image and leaves 0.16 of hh free at the bottom, so it is
    // 279 high.
    const float hh = (float)(int)(Hp - m - 1.0f);
    place(descriptionLabel, m, m + s, iw, hh - s - 0.1f * hh - 0.06f * hh);
}
