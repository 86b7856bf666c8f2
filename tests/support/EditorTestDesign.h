#pragma once
// A small design over the product's parameters, for opening the editor frame
// in tests: the window size and zoom limits of the product, the eight preset
// categories in order, no pack panel, and two pages (or one) of sections with
// the controls the shell places: knobs, a slider, on/off state buttons,
// activity LEDs and lists of modulation destinations.
//
//   page "MODULATION": "LFO 1" (blue; state Lfo1State, LED Lfo1Meter):
//                        Smooth | FreeRate (alternative SyncRate) | Destination1 | Amount1
//                      "LFO 2" (orange; state Lfo2State, LED Lfo2Meter):
//                        Smooth | Destination1 | Amount1
//   page "ARPEGGIATOR": "ARP" (yellow; no state): Gate | Chance | OctaveRange
//                       "SYNTH" (green; state SynthState): SynthVolume
// With one page, the second page's sections are left out.
//
// Groups: UseFixedVelocity greys Gate unless it is 1; Lfo1SyncMode shows
// FreeRate (0) or SyncRate (1). Pattern asks for a control code the builder
// does not know, so it gets none. Every other parameter has no settings.
// shortenRow makes a design the builder cannot serve.

#include <map>
#include <vector>

#include "ArpParameterIndex.h"
#include "LookAndFeel/Palette.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "UI/Section.h"

namespace TestSupport
{
class EditorTestDesign : public PluginDesign
{
public:
    enum Codes
    {
        kSlider = 0,
        kKnob = 2,
        kOnOff = 4,
        kPad = 10,
        kLed = 15,
        kDropdown = 16,
        kUnknownCode = 40
    };

    // `deletions`, when given, counts the designs destroyed.
    explicit EditorTestDesign(int pageCount = 2, int* deletions = nullptr) : deleted(deletions)
    {
        using namespace ArpParameterIndex;
        width = 1400;
        height = 590;
        minZoom = 0.5f;
        maxZoom = 1.2f;

        lfo1 = new Section({column(kLfo1Smooth), UIColumn{{UIParameter{kLfo1FreeRate, 1, 0, 1, {kLfo1SyncRate}}}, 1},
                            column(kLfo1Destination1), column(kLfo1Amount1)},
                           "Lfo 1", Zelora::blue, kLfo1State, kLfo1Meter, false, true, true);
        lfo2 = new Section({column(kLfo2Smooth), column(kLfo2Destination1), column(kLfo2Amount1)}, "Lfo 2",
                           Zelora::orange, kLfo2State, kLfo2Meter, false, true, true);
        arp = new Section({column(kGate), column(kChance), column(kOctaveRange)}, "Arp", Zelora::yellow, -1, -1, false,
                          true, true);
        synth = new Section({column(kSynthVolume)}, "Synth", Zelora::green, kSynthState, -1, false, true, true);

        pageList.push_back(new Page({UISection{lfo1, 3, 0, 1, 0}, UISection{lfo2, 2, 0, 1, 0}}, "MODULATION"));
        if (pageCount > 1)
            pageList.push_back(new Page({UISection{arp, 3, 0, 1, 0}, UISection{synth, 1, 0, 1, 0}}, "ARPEGGIATOR"));

        for (int index :
             {kLfo1Smooth, kLfo1FreeRate, kLfo1SyncRate, kLfo2Smooth, kGate, kChance, kOctaveRange, kSynthVolume})
            settings[index] = ParameterUISettings("", kKnob, {}, {}, {}, {});
        for (int index : {kLfo1Amount1, kLfo2Amount1})
            settings[index] = ParameterUISettings("Amount", kSlider, {}, {}, {}, {});
        for (int index : {kLfo1Destination1, kLfo2Destination1})
            settings[index] = ParameterUISettings("Destination", kDropdown, {}, {}, {}, {});
        for (int index : {kLfo1State, kLfo2State, kSynthState})
            settings[index] = ParameterUISettings("", kOnOff, {}, {}, {}, {});
        for (int index : {kLfo1Meter, kLfo2Meter})
            settings[index] = ParameterUISettings("", kLed, {}, {}, {}, {});
        settings[kPattern] = ParameterUISettings("Pattern", kUnknownCode, {}, {}, {}, {});

        fixedVelocityGroup = new ParameterGroup({ParameterGroup::StateParameter(kUseFixedVelocity, {1})}, {kGate},
                                                false);
        rateGroup = new MutableGroup{kLfo1SyncMode, {{kLfo1FreeRate}, {kLfo1SyncRate}}};
    }

    ~EditorTestDesign() override
    {
        for (auto* page : pageList)
            delete page;
        for (auto* section : {lfo1, lfo2, arp, synth})
            delete section;
        if (deleted != nullptr)
            ++*deleted;
    }

    // Gives the parameter a pad without its Y axis: the builder reads a
    // linked parameter the row does not have and throws std::out_of_range.
    void shortenRow(int index) { settings[index] = ParameterUISettings("Pad", kPad, {}, {}, {}, {}); }

    std::vector<Page*> getUiStack() override { return pageList; }
    std::map<int, ParameterUISettings> getUiSettings() override { return settings; }
    std::vector<ParameterGroup*> getParameterGroups() override { return {fixedVelocityGroup}; }
    std::vector<MutableGroup*> getMutableGroups() override { return {rateGroup}; }
    std::vector<juce::String> getCategories() override
    {
        return {"Straight", "Syncopated", "Glitchy", "Evolving", "Polyphonic", "FX", "MIDI Trigger", "Template"};
    }
    // A small blue-ringed mark, so that the logo shows in pictures.
    juce::Image getSmallLogo() override
    {
        juce::Image logo(juce::Image::ARGB, 64, 64, true);
        juce::Graphics g(logo);
        g.setColour(Zelora::blue);
        g.drawEllipse(6.0f, 6.0f, 52.0f, 52.0f, 8.0f);
        return logo;
    }

    Section *lfo1, *lfo2, *arp, *synth;
    std::vector<Page*> pageList;
    std::map<int, ParameterUISettings> settings;
    ParameterGroup* fixedVelocityGroup;
    MutableGroup* rateGroup;

private:
    static UIColumn column(int index) { return UIColumn{{UIParameter{index, 1, 0, 1, {}}}, 1}; }

    int* deleted = nullptr;
};
} // namespace TestSupport
