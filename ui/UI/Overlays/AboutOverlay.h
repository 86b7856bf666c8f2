#pragma once

#include <memory>

#include "UI/Overlays/Overlay.h"

// The about panel: the product logo, name and version, and a link to the
// maker's website. Its content area is the whole overlay, so a press on it
// never hides it: the overlays manager closes it.
class AboutOverlay : public Overlay
{
public:
    // The logo is the app logo as SVG when given (shown on a button), else
    // the image.
    AboutOverlay(juce::XmlElement* appLogo, juce::Image logo);
    ~AboutOverlay() override;

    void resized() override;

    juce::Component* topPanel = nullptr;          // owned
    juce::DrawableButton* logoButton = nullptr;   // owned
    juce::ImageComponent* logoImage = nullptr;    // owned
    std::unique_ptr<juce::Drawable> logoDrawable; // the app logo, when given
    juce::Label* nameLabel = nullptr;             // owned
    juce::Label* versionLabel = nullptr;          // owned
    juce::HyperlinkButton* websiteLink = nullptr; // owned; opens the maker's website

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutOverlay)
};
