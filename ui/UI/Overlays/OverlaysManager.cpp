/*
 * Owns the three managed overlays, built in the constructor and deleted in the destructor, and
 * keeps them in overlayList so that show, toggle, hideAll and displayAlert walk one list and leave
 * at most one visible. toOverlay turns a kind into the matching pointer for those walks.
 */
#include "UI/Overlays/OverlaysManager.h"

OverlaysManager::OverlaysManager(PresetBrowserDelegate* browserDelegate, juce::XmlElement* appLogo, juce::Image logo,
                                 bool showPresetPackInfo, std::vector<juce::String> categories)
{
    alertOverlay = new AlertOverlay();
    aboutOverlay = new AboutOverlay(appLogo, logo);
    presetBrowser = new PresetBrowser(std::move(categories), showPresetPackInfo);
    presetBrowser->setDelegate(browserDelegate);
    overlayList = {alertOverlay, aboutOverlay, presetBrowser};
}

OverlaysManager::~OverlaysManager()
{
    // The list is emptied before the deletes, so it never holds pointers to deleted overlays.
    overlayList.clear();
    delete presetBrowser;
    delete aboutOverlay;
    delete alertOverlay;
}

Overlay* OverlaysManager::toOverlay(EOverlay kind) const
{
    switch (kind)
    {
    case About:
        return aboutOverlay;
    case Alert:
        return alertOverlay;
    case PresetBrowserOverlay:
        return presetBrowser;
    }
    return nullptr;
}

void OverlaysManager::show(EOverlay kind)
{
    // An unknown kind gives null, which matches no overlay, so every overlay is hidden.
    const auto* shown = toOverlay(kind);
    for (auto* overlay : overlayList)
        overlay->setVisible(overlay == shown);
}

bool OverlaysManager::toggle(EOverlay kind)
{
    auto* target = toOverlay(kind);
    // A null target gives false; then only the hiding loop has an effect.
    const bool visible = target != nullptr && !target->isVisible();
    for (auto* overlay : overlayList)
        if (overlay != target)
            overlay->setVisible(false);
    if (target != nullptr)
        target->setVisible(visible);
    return visible;
}

void OverlaysManager::hideAll()
{
    for (auto* overlay : overlayList)
        overlay->setVisible(false);
}

void OverlaysManager::displayAlert(juce::String text)
{
    alertOverlay->setMessage(text);
    for (auto* overlay : overlayList)
        overlay->setVisible(overlay == alertOverlay);
}
