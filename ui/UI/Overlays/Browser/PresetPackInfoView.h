#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "Preset/PackInfo.h"

class PresetDirectory;

// The pack panel of the preset browser: the shown directory's image, name,
// preset count, description and a button to its web page.
class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    // Shows the directory's pack; null shows nothing.
    void fillPackInfo(PresetDirectory* directory);

    // The whole panel, rounded (corner 0.015 x height), in the background colour.
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::ImageComponent* image = nullptr;   // owned
    juce::Label* nameLabel = nullptr;        // owned
    juce::Label* countLabel = nullptr;       // owned
    juce::Label* descriptionLabel = nullptr; // owned
    juce::ImageButton* webButton = nullptr;  // owned; opens webURL
    PresetButtonLookAndFeel buttonLookAndFeel;
    juce::URL webURL;
    PackInfo* shownInfo = nullptr; // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetPackInfoView)
};
