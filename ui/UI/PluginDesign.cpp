#include "UI/PluginDesign.h"

#include "LookAndFeel/Palette.h"
#include "UI/Page.h"

PluginDesign::PluginDesign() = default;

PluginDesign::~PluginDesign() = default;

juce::Colour PluginDesign::getCustomColorForModulationDestination(std::string name)
{
    return name == "None" ? Zelora::background : Zelora::white;
}

void PluginDesign::build(std::string productCode)
{
    pages = getUiStack();
    uiSettings = getUiSettings();
    auto* appLogo = getAppLogo();
    auto smallLogo = getSmallLogo();
    auto transparentLogo = getTransparentLogo();
    auto categories = getCategories();
    const bool packInfo = showPresetPackInfo();
    juce::ignoreUnused(appLogo, smallLogo, transparentLogo, categories, packInfo, productCode);
}

// Until the header bar is built, a design holds none.
class PluginHeader
{
};
