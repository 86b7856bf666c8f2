#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/MutableGroup.h"
#include "UI/ParameterGroup.h"
#include "UI/ParameterUISettings.h"

class Page;
class PluginHeader;

// What a product's editor is made of, as data: pages, one settings record
// per parameter index, the groups that grey and swap controls, the header's
// logos and categories, and the window size with its zoom limits.
//
// A product derives from it, sets the size fields and builds its sections
// and pages in its constructor, and deletes them in its destructor. The
// editor deletes the design, and before that every group the two group
// getters return: a design builds its groups once and returns the same
// objects on every call (the editor takes them at construction and again
// when it is destroyed), and never deletes them itself.
class PluginDesign
{
public:
    PluginDesign();
    // Deletes the header; pages and sections belong to the derived design.
    virtual ~PluginDesign();

    virtual std::vector<ParameterGroup*> getParameterGroups() { return {}; }
    virtual std::vector<MutableGroup*> getMutableGroups() { return {}; }
    // Background for the "None" entry of a modulation-destination list,
    // Zelora::white for any other name.
    virtual juce::Colour getCustomColorForModulationDestination(std::string name);
    virtual int getRefreshRate() { return 60; } // Hz
    virtual std::vector<Page*> getUiStack() = 0;
    virtual std::map<int, ParameterUISettings> getUiSettings() = 0;
    virtual juce::Image getSmallLogo() { return {}; }
    virtual juce::Image getTransparentLogo() { return {}; }
    // An SVG document the design keeps; null for none.
    virtual juce::XmlElement* getAppLogo() { return nullptr; }
    virtual std::vector<juce::String> getCategories() { return {}; }
    virtual bool showPresetPackInfo() { return false; }

    // Called once by the editor with the processor's product code: takes the
    // pages and settings (replacing earlier ones; earlier pages are not
    // deleted) and makes a new header, deleting the one held before.
    void build(std::string productCode);

    std::vector<Page*> pages;                      // display order; not owned
    std::map<int, ParameterUISettings> uiSettings; // by parameter index
    std::unique_ptr<PluginHeader> header;
    int width = 0; // design size in pixels
    int height = 0;
    float minZoom = 1.0f; // window scale limits relative to the design size
    float maxZoom = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE(PluginDesign)
};
