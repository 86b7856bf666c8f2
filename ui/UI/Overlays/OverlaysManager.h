#pragma once

#include <vector>

#include "UI/Overlays/AboutOverlay.h"
#include "UI/Overlays/AlertOverlay.h"
#include "UI/Overlays/Browser/PresetBrowser.h"

// Creates the about overlay, the alert and the preset browser, and shows at
// most one of them at a time. The control editor is not among them.
class OverlaysManager
{
public:
    // The kinds of managed overlay. These numbers are not positions in
    // overlayList: toOverlay maps them.
    enum EOverlay : int
    {
        About = 0,
        Alert = 1,
        PresetBrowserOverlay = 2
    };

    OverlaysManager(PresetBrowserDelegate* browserDelegate, juce::XmlElement* appLogo, juce::Image logo,
                    bool showPresetPackInfo, std::vector<juce::String> categories);
    virtual ~OverlaysManager();

    // The overlay of that kind; null for any other value.
    Overlay* toOverlay(EOverlay kind) const;
    // Exactly the overlay of that kind is visible (any other value hides all).
    void show(EOverlay kind);
    // The overlay of that kind changes its visibility and every other one is
    // hidden; true when it is visible afterwards.
    bool toggle(EOverlay kind);
    void hideAll();
    // The alert shows the text, and only the alert is visible.
    void displayAlert(juce::String text);

    std::vector<Overlay*> overlayList; // alert, about, preset browser
    AboutOverlay* aboutOverlay = nullptr;
    PresetBrowser* presetBrowser = nullptr;
    AlertOverlay* alertOverlay = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlaysManager)
};
