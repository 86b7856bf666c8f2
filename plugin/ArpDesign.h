#pragma once

#include <array>
#include <map>
#include <vector>

#include "UI/PluginDesign.h"

class Page;
class Section;

// The arpeggiator's editor as data: window size and zoom range, the product
// logo, five pages of seventeen sections, one control setting per shown
// parameter, the rules that grey controls, the groups that swap controls
// sharing a slot, and the preset categories.
//
// Ownership: the design owns its pages, sections and logo. The groups it
// builds once and hands out (the same objects on every call) belong to
// whoever takes them: the editor deletes them before it deletes the design.
// The pattern knob in the settings belongs to the caller of getUiSettings.
class ArpDesign : public PluginDesign
{
public:
    ArpDesign();
    ~ArpDesign() override;

    // The fourteen greying rules and the five switchable groups, in the
    // order the editor evaluates them.
    std::vector<ParameterGroup*> getParameterGroups() override;
    std::vector<MutableGroup*> getMutableGroups() override;
    // PERFORMANCE, ARPEGGIATOR, LFO, MOTION, SYNTH.
    std::vector<Page*> getUiStack() override;
    // A new map on every call, with a new pattern knob for `Pattern`.
    std::map<int, ParameterUISettings> getUiSettings() override;
    juce::XmlElement* getAppLogo() override;
    std::vector<juce::String> getCategories() override;

private:
    void buildPerformancePage();
    void buildArpeggiatorPage();
    void buildLfoPage();
    void buildMotionPage();
    void buildSynthPage();
    void buildMutableGroups();
    void buildParameterGroups();

    juce::XmlElement* appLogo = nullptr;

    // Page by page, each page after its own sections (the order of
    // construction; the destructor runs it backwards).
    Section* modWheelSection = nullptr;
    Section* xy1Section = nullptr;
    Section* xy2Section = nullptr;
    Page* performancePage = nullptr;
    Section* resetSection = nullptr;
    Section* triggerSection = nullptr;
    Section* sequenceSection = nullptr;
    Section* patternSection = nullptr;
    Section* polyphonySection = nullptr;
    Section* velocitySection = nullptr;
    Page* arpeggiatorPage = nullptr;
    Section* lfo1Section = nullptr;
    Section* lfo2Section = nullptr;
    Page* lfoPage = nullptr;
    Section* motionSection = nullptr;
    Page* motionPage = nullptr;
    Section* synthSection = nullptr;
    Section* oscSection = nullptr;
    Section* fm1Section = nullptr;
    Section* fm2Section = nullptr;
    Section* delaySection = nullptr;
    Page* synthPage = nullptr;

    // Not owned once handed out (see above).
    MutableGroup* triggerModeGroup = nullptr;
    MutableGroup* resetModeGroup = nullptr;
    MutableGroup* lfo1SyncModeGroup = nullptr;
    MutableGroup* lfo2SyncModeGroup = nullptr;
    MutableGroup* delaySyncModeGroup = nullptr;
    std::array<ParameterGroup*, 14> parameterGroups{}; // in evaluation order

    JUCE_DECLARE_NON_COPYABLE(ArpDesign)
};
