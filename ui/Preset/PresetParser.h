#pragma once

#include <map>
#include <memory>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>

#include "Preset/PackInfo.h"

namespace ZeloraDSP
{
class ParameterList;
}

// Reads and writes the ".arpprs" preset documents (XML property lists) and
// the packs' "packInfo.plist". A product may derive from it to store extra
// values in presets and in the plug-in state.
class PresetParser
{
public:
    struct PresetData
    {
        // A copy of the default state with the document's values applied.
        juce::ValueTree state;
        // The values of extraKeys found in the document.
        std::map<juce::String, juce::String> extra;
    };

    // Preset documents are a few kilobytes; anything larger than this is not
    // a preset and is read as an unreadable file.
    static constexpr juce::int64 kMaxDocumentBytes = 1 << 20;
    static constexpr int kMaxElements = 4096;

    PresetParser() = default;
    virtual ~PresetParser() = default;

    // Parameters the document lacks keep their defaults. Numbers out of a
    // parameter's range are clamped into it; non-numbers, NaN and infinities
    // leave the default.
    virtual PresetData valueTreeFromPreset(juce::ValueTree defaultState, juce::XmlDocument* document,
                                           ZeloraDSP::ParameterList* parameters);
    virtual std::unique_ptr<juce::XmlElement> presetFromValueTree(juce::ValueTree state,
                                                                  ZeloraDSP::ParameterList* parameters,
                                                                  std::vector<juce::String> categories);
    virtual void addExtraElementsToPreset(juce::XmlElement* dictionary);
    virtual PackInfo packInfoFromPlist(juce::XmlDocument* document);
    virtual void getExtraStateInformation(juce::ValueTree* state);
    virtual void setExtraStateInformation(juce::XmlElement* state);

    // Lower case, in document order; empty without a "Categories" array.
    std::vector<juce::String> categoriesFromPreset(juce::XmlDocument* document) const;
    std::vector<juce::String> categoriesFromFile(const juce::File& file) const;

    // The text of a document file or stream; empty when it cannot be read, is
    // larger than kMaxDocumentBytes or is not safe to parse. Parsing from text never makes the
    // XML reader open other files (external DTDs or entities).
    static juce::String readDocumentText(const juce::File& file);
    static juce::String readDocumentText(juce::InputStream& stream);
    // Whether the XML reader can take the text safely: no entity
    // declarations, no processing instruction after the root's start and at
    // most kMaxElements elements. readDocumentText answers an empty text for
    // a document that fails this.
    static bool isSafeToParse(const juce::String& text);

    // Keys whose "string" values are copied into PresetData::extra.
    std::vector<juce::String> extraKeys;
};
