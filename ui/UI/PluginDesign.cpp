/*
 * Supplies the base design's default colour for modulation-destination entries and its build step,
 * which gathers the derived design's pages, settings, logos and categories and hands the
 * header-related ones to a newly made header.
 */
#include "UI/PluginDesign.h"

#include "LookAndFeel/Palette.h"
#include "UI/Page.h"
#include "UI/PluginHeader.h"

PluginDesign::PluginDesign() = default;

PluginDesign::~PluginDesign() = default;

juce::Colour PluginDesign::getCustomColorForModulationDestination(std::string name)
{
    return name == "None" ? Zelora::background : Zelora::white;
}

void PluginDesign::build(std::string productCode)
{
    // build runs after construction has finished, so these virtual getters reach the derived
    // design's overrides rather than the base versions.
    pages = getUiStack();
    uiSettings = getUiSettings();
    auto* appLogo = getAppLogo();
    auto smallLogo = getSmallLogo();
    auto transparentLogo = getTransparentLogo();
    auto categories = getCategories();
    const bool packInfo = showPresetPackInfo();
    header = std::make_unique<PluginHeader>(appLogo, smallLogo, transparentLogo, std::move(categories), packInfo,
                                            std::move(productCode));
}
