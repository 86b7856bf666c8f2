/*
 * Converts between plist-style preset documents and the plug-in's parameter ValueTree, and reads
 * categories and pack details from such documents. Reading walks the root's first child as a run
 * of key elements, each naming the parameter that the value elements after it apply to. Writing
 * emits the same shape: categories first, then any extra elements, then one key and value per
 * state child. Numbers are clamped to the parameter's range, while destination and label
 * parameters travel as text. Text read from a file or stream must pass the size cap and
 * isSafeToParse before the XML reader sees it.
 */
#include "Preset/PresetParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "Common/Parameters/ModulationDestination.h"
#include "Common/Parameters/ParameterList.h"
#include "Processors/NumberStrings.h"

namespace
{
using ZeloraDSP::Parameter;
using ZeloraDSP::ParameterList;

const juce::Identifier kIdProperty("id");
const juce::Identifier kValueProperty("value");
const juce::String kCategoriesKey("Categories");

// Returns the first DSP parameter whose name equals the id, or null for a missing list or an empty
// id; callers then treat the key as a plain value.
Parameter* findParameter(ParameterList* parameters, const juce::String& id)
{
    if (parameters == nullptr || id.isEmpty())
        return nullptr;
    const std::string key = id.toStdString();
    for (auto* p : parameters->dspParameters)
        if (p != nullptr && p->name == key)
            return p;
    return nullptr;
}

bool isDestinationChoice(const Parameter& p)
{
    return p.destinationGroup != nullptr;
}

// Position of the first destination of that name; -1 when the list lacks it.
int destinationIndex(const Parameter& p, const std::string& name)
{
    // destinationGroup is dereferenced without a test, so callers must check isDestinationChoice
    // first.
    const auto& list = p.destinationGroup->destinations;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool isStoredByLabel(const Parameter& p)
{
    return (p.flags & ZeloraDSP::kFlagStoredByLabel) != 0;
}

// A decimal number in C notation, nothing else: no locale, no trailing text.
std::optional<double> parseNumber(const juce::String& text)
{
    const std::string s = text.trim().toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes a leading minus but not a plus, so one plus is skipped: "+0.5" gives 0.5,
    // while "0.5dB" fails because parsing stops before "dB".
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Infinity and NaN text parse, but they are rejected here so they never reach a parameter.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double clampToRange(double value, const Parameter& p)
{
    // The bounds are ordered first, so with min 10 and max 0 a value of 12 becomes 10 and -3
    // becomes 0.
    return std::clamp(value, static_cast<double>(std::min(p.min, p.max)), static_cast<double>(std::max(p.min, p.max)));
}

// The index a plain value selects, kept inside 0..count-1.
int indexOf(float value, size_t count)
{
    if (count == 0 || !std::isfinite(value))
        return 0;
    // Truncates, then clamps: with three entries 2.7 gives 2, 5 gives 2 and -1 gives 0.
    return static_cast<int>(std::clamp(std::trunc(value), 0.0f, static_cast<float>(count - 1)));
}

int integerValueOf(float value, const Parameter& p)
{
    // Example: with min 0.5 and max 4.5 the whole-number range is 1..4, so 3.9 gives 3 and 7 gives
    // 4.
    if (!std::isfinite(value))
        value = p.defaultValue;
    return static_cast<int>(std::clamp(std::trunc(value), std::ceil(std::min(p.min, p.max)),
                                       std::floor(std::max(p.min, p.max))));
}

// The document's root when it holds a dictionary (its first child element,
// whatever its tag); null otherwise.
std::unique_ptr<juce::XmlElement> rootWithDictionary(juce::XmlDocument* document)
{
    auto root = document != nullptr ? document->getDocumentElement() : nullptr;
    // Only checks that the root has a child element; neither tag is checked.
    return root != nullptr && root->getFirstChildElement() != nullptr ? std::move(root) : nullptr;
}

juce::String textOf(const juce::XmlElement& element)
{
    return element.getAllSubText();
}

void addTextElement(juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    parent.createNewChildElement(tag)->addTextElement(text);
}
} // namespace

PresetParser::PresetData PresetParser::valueTreeFromPreset(juce::ValueTree defaultState, juce::XmlDocument* document,
                                                           ParameterList* parameters)
{
    // Parameters the document omits or gives bad values keep their defaults; a document with no
    // dictionary returns the defaults unchanged and no extras.
    PresetData data{defaultState.createCopy(), {}};
    const auto root = rootWithDictionary(document);
    if (root == nullptr)
        return data;
    auto* dictionary = root->getFirstChildElement();

    // The last key seen applies to every value after it; values before any key are looked up under
    // an empty id.
    juce::String key;
    for (auto* element : dictionary->getChildIterator())
    {
        const auto& tag = element->getTagName();
        if (tag == "key")
        {
            key = textOf(*element);
        }
        else if (tag == "real" || tag == "integer")
        {
            auto child = data.state.getChildWithProperty(kIdProperty, key);
            const auto number = parseNumber(textOf(*element));
            // A number whose key matches no state child is dropped; a known parameter's number is
            // clamped, while an unknown one is stored as read.
            if (!child.isValid() || !number)
                continue;
            const auto* p = findParameter(parameters, key);
            child.setProperty(kValueProperty, p != nullptr ? clampToRange(*number, *p) : *number, nullptr);
        }
        else if (tag == "string")
        {
            const auto text = textOf(*element);
            // Empty strings are ignored entirely, extra keys included.
            if (text.isEmpty())
                continue;
            // Extras are captured even when the key also names a parameter; a later string under
            // the same key overwrites the earlier one.
            if (std::find(extraKeys.begin(), extraKeys.end(), key) != extraKeys.end())
                data.extra[key] = text;
            auto* p = findParameter(parameters, key);
            if (p == nullptr)
                continue;
            auto child = data.state.getChildWithProperty(kIdProperty, key);
            if (isDestinationChoice(*p))
            {
                // The text must equal a destination name exactly; an unknown name leaves the
                // default.
                const int index = destinationIndex(*p, text.toStdString());
                if (index >= 0 && child.isValid())
                    child.setProperty(kValueProperty, index, nullptr);
            }
            else if (isStoredByLabel(*p) && child.isValid())
            {
                // The parameter turns the label into a number, which is then made a whole number
                // in range; a non-finite result becomes the default.
                const float index = p->stringToIntValue(text.toRawUTF8());
                child.setProperty(kValueProperty, integerValueOf(index, *p), nullptr);
            }
        }
    }
    return data;
}

std::unique_ptr<juce::XmlElement> PresetParser::presetFromValueTree(juce::ValueTree state, ParameterList* parameters,
                                                                    std::vector<juce::String> categories)
{
    auto root = std::make_unique<juce::XmlElement>("plist");
    root->setAttribute("version", "1.0");
    auto* dictionary = new juce::XmlElement("dict");

    // Categories go first and in lower case, matching what categoriesFromPreset returns; with no
    // categories no key is written.
    if (!categories.empty())
    {
        addTextElement(*dictionary, "key", kCategoriesKey);
        auto* array = dictionary->createNewChildElement("array");
        for (const auto& category : categories)
            addTextElement(*array, "string", category.toLowerCase());
    }
    addExtraElementsToPreset(dictionary);

    // Values are read as float whatever type the tree holds.
    for (const auto& child : state)
    {
        const auto id = child.getProperty(kIdProperty).toString();
        const auto value = static_cast<float>(child.getProperty(kValueProperty));
        addTextElement(*dictionary, "key", id);

        auto* p = findParameter(parameters, id);
        // A destination parameter with an empty list falls through to the label or number
        // branches.
        if (p != nullptr && isDestinationChoice(*p) && !p->destinationGroup->destinations.empty())
        {
            const auto& list = p->destinationGroup->destinations;
            addTextElement(*dictionary, "string", list[static_cast<size_t>(indexOf(value, list.size()))].name);
        }
        else if (p != nullptr && isStoredByLabel(*p))
            addTextElement(*dictionary, "string", p->stringFromValue(static_cast<float>(integerValueOf(value, *p))));
        else
            addTextElement(*dictionary, "real", NumberStrings::plain(value));
    }
    root->addChildElement(dictionary);
    return root;
}

void PresetParser::addExtraElementsToPreset(juce::XmlElement*)
{
}

std::vector<juce::String> PresetParser::categoriesFromPreset(juce::XmlDocument* document) const
{
    std::vector<juce::String> categories;
    const auto root = rootWithDictionary(document);
    if (root == nullptr)
        return categories;
    auto* dictionary = root->getFirstChildElement();

    juce::String key;
    // Only the first array after a Categories key is read, and the loop stops after it.
    for (auto* element : dictionary->getChildIterator())
    {
        if (element->hasTagName("key"))
        {
            key = textOf(*element);
        }
        else if (element->hasTagName("array") && key == kCategoriesKey)
        {
            for (auto* item : element->getChildIterator())
                if (const auto text = textOf(*item); text.isNotEmpty())
                    categories.push_back(text.toLowerCase());
            break;
        }
    }
    return categories;
}

std::vector<juce::String> PresetParser::categoriesFromFile(const juce::File& file) const
{
    // A missing, oversized or refused file gives empty text, hence no root and no categories.
    juce::XmlDocument document(readDocumentText(file));
    return categoriesFromPreset(&document);
}

PackInfo PresetParser::packInfoFromPlist(juce::XmlDocument* document)
{
    PackInfo info;
    info.type = PackInfo::kPack;
    const auto root = rootWithDictionary(document);
    if (root == nullptr)
        return info;
    auto* dictionary = root->getFirstChildElement();

    juce::String key;
    bool hasDesktopDescription = false;
    for (auto* element : dictionary->getChildIterator())
    {
        if (element->hasTagName("key"))
        {
            key = textOf(*element);
            if (key == "ZeloraPack")
                info.isMakerPack = true;
        }
        else if (element->hasTagName("string"))
        {
            const auto text = textOf(*element);
            if (key == "PackName")
                info.name = text;
            else if (key == "PackDescription" && !hasDesktopDescription)
                info.description = text;
            else if (key == "PackDescription_desktop")
            {
                info.description = text;
                hasDesktopDescription = true;
            }
            else if (key == "WebURL")
                info.webURL = juce::URL(text);
        }
    }
    return info;
}

void PresetParser::getExtraStateInformation(juce::ValueTree*)
{
}

void PresetParser::setExtraStateInformation(juce::XmlElement*)
{
}

juce::String PresetParser::readDocumentText(const juce::File& file)
{
    // Returns the same empty text as an empty file, so callers cannot tell the two apart.
    if (!file.existsAsFile() || file.getSize() > kMaxDocumentBytes)
        return {};
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return {};
    return readDocumentText(stream);
}

juce::String PresetParser::readDocumentText(juce::InputStream& stream)
{
    juce::MemoryBlock block;
    // One byte more than allowed tells an oversized document from a full one.
    const auto read = stream.readIntoMemoryBlock(block, kMaxDocumentBytes + 1);
    if (read > kMaxDocumentBytes)
        return {};
    auto text = juce::String::createStringFromData(block.getData(), static_cast<int>(block.getSize()));
    // Text that fails the check is dropped whole, never partly parsed.
    return isSafeToParse(text) ? text : juce::String();
}

bool PresetParser::isSafeToParse(const juce::String& text)
{
    // The XML reader expands entities declared in a DTD recursively, so one
    // that refers to itself never ends; presets declare none.
    if (text.containsIgnoreCase("<!ENTITY"))
        return false;

    // The reader recurses once per nested element, so the count of element
    // starts bounds its stack; property lists hold a few hundred elements.
    // And a processing instruction inside the root followed by text sends it
    // round in circles; presets have none after the XML declaration.
    int elements = 0;
    // Switches on at the first element start, so only the XML declaration before the root may use
    // "<?".
    bool insideRoot = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;
        const auto next = *(p + 1);
        if (next == '?' && insideRoot)
            return false;
        // Closing tags, comments, declarations and processing instructions are not counted; every
        // other "<" counts as one element start.
        if (next != '?' && next != '!' && next != '/')
        {
            insideRoot = true;
            if (++elements > kMaxElements)
                return false;
        }
    }
    return true;
}
