/*
 * Tests PresetParser, which converts between a plist-style XML document and a ValueTree of PARAM
 * children, using a ParameterTree host for parameter definitions. Writing runs presetFromValueTree
 * and toString. Reading builds a juce::XmlDocument and runs valueTreeFromPreset, which starts from
 * the default state it is passed. The remaining tests cover categories, pack descriptions, the
 * size and safety checks of readDocumentText and isSafeToParse, and saved inputs that must load
 * without harm.
 */
#include "Preset/PresetParser.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "Common/Parameters/ParameterList.h"
#include "ui/PresetRig.h"

using PresetTestSupport::ParameterTree;

namespace
{
// Wraps raw key/value pairs in the plist and dict elements the reader expects, so each case only
// spells out its pairs.
juce::String plist(const juce::String& pairs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + pairs + "</dict></plist>";
}

// Builds one plist pair, such as pair("Chance", "real", "5") giving
// <key>Chance</key><real>5</real>.
juce::String pair(const juce::String& key, const juce::String& element, const juce::String& text)
{
    return "<key>" + key + "</key><" + element + ">" + text + "</" + element + ">";
}

// Finds the PARAM child whose id matches and reads its value as a float.
float valueIn(const juce::ValueTree& state, const juce::String& id)
{
    return static_cast<float>(state.getChildWithProperty("id", id).getProperty("value"));
}

class PresetParserTest : public ::testing::Test
{
protected:
    // Reads against defaultState, not the host's current values, so missing keys fall back to
    // defaults.
    PresetParser::PresetData read(const juce::String& text)
    {
        juce::XmlDocument document(text);
        return parser.valueTreeFromPreset(defaultState, &document, &host.parameters);
    }

    // Serialises the written document to text, so tests compare the exact bytes a file would hold.
    juce::String write(const juce::ValueTree& state, std::vector<juce::String> categories = {})
    {
        return parser.presetFromValueTree(state, &host.parameters, std::move(categories))->toString();
    }

    // Ids whose value in `state` differs from the default state.
    std::vector<juce::String> changedIds(const juce::ValueTree& state) const
    {
        std::vector<juce::String> ids;
        for (const auto& child : defaultState)
        {
            const auto id = child.getProperty("id").toString();
            if (valueIn(state, id) != static_cast<float>(child.getProperty("value")))
                ids.push_back(id);
        }
        return ids;
    }

    ParameterTree host;
    // Declared after host, so host is constructed first and its tree already exists when this copy
    // is taken.
    juce::ValueTree defaultState = host.tree.copyState();
    PresetParser parser;
};

// Pins the exact output, which includes CRLF line endings and two-space indentation. Categories
// come first and are lower-cased. Labelled parameters are written as string labels, and others as
// reals with six significant digits, so 114.20499 becomes 114.205. Only the eight PARAM children
// present in the state appear.
TEST_F(PresetParserTest, WritesTheDocumentLayoutExactly)
{
    juce::ValueTree state("Parameters");
    const auto add = [&](const char* id, double value) {
        state.appendChild(juce::ValueTree("PARAM", {{"id", id}, {"value", value}}), nullptr);
    };
    add("BassMode", 2);
    add("Lfo1Destination1", 12);
    add("Lfo1FreeRate", 0.5);
    add("PlayMode", 2);
    add("SynthDelayHighPass", 4000);
    add("TriggerFreeRate", 114.20499);
    add("TriggerSyncRate", 4);
    add("Volume", 0.75);

    const juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "\r\n"
                                  "<plist version=\"1.0\">\r\n"
                                  "  <dict>\r\n"
                                  "    <key>Categories</key>\r\n"
                                  "    <array>\r\n"
                                  "      <string>fx</string>\r\n"
                                  "      <string>glitchy</string>\r\n"
                                  "    </array>\r\n"
                                  "    <key>BassMode</key>\r\n"
                                  "    <string>-2oct</string>\r\n"
                                  "    <key>Lfo1Destination1</key>\r\n"
                                  "    <string>Gate</string>\r\n"
                                  "    <key>Lfo1FreeRate</key>\r\n"
                                  "    <real>0.5</real>\r\n"
                                  "    <key>PlayMode</key>\r\n"
                                  "    <string>Walk Up</string>\r\n"
                                  "    <key>SynthDelayHighPass</key>\r\n"
                                  "    <real>4000</real>\r\n"
                                  "    <key>TriggerFreeRate</key>\r\n"
                                  "    <real>114.205</real>\r\n"
                                  "    <key>TriggerSyncRate</key>\r\n"
                                  "    <string>1/16</string>\r\n"
                                  "    <key>Volume</key>\r\n"
                                  "    <real>0.75</real>\r\n"
                                  "  </dict>\r\n"
                                  "</plist>\r\n";
    EXPECT_EQ(write(state, {"FX", "Glitchy"}), expected);
}

// 142 keys means Categories plus one key per host parameter.
TEST_F(PresetParserTest, WritesEveryHostParameterOnceInCodePointOrder)
{
    const auto document = parser.presetFromValueTree(defaultState, &host.parameters, {"Straight"});
    auto* dictionary = document->getFirstChildElement();
    std::vector<juce::String> keys;
    for (auto* element : dictionary->getChildWithTagNameIterator("key"))
        keys.push_back(element->getAllSubText());

    ASSERT_EQ(keys.size(), 142u);
    EXPECT_EQ(keys.front(), "Categories");
    // Sorting skips Categories, which sits first whatever its code-point rank.
    EXPECT_TRUE(std::is_sorted(keys.begin() + 1, keys.end(),
                               [](const juce::String& a, const juce::String& b) { return a.compare(b) < 0; }));
    // On a sorted range, adjacent_find finds any duplicate key.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(keys[1], "BassMode");
    EXPECT_EQ(keys.back(), "YAxis2Destination");
}

// An empty category list leaves out the Categories pair entirely, and reading it back gives no
// categories.
TEST_F(PresetParserTest, WithoutCategoriesThereIsNoCategoriesPair)
{
    const auto text = write(defaultState);
    EXPECT_FALSE(text.contains("Categories"));
    juce::XmlDocument document(text);
    EXPECT_TRUE(parser.categoriesFromPreset(&document).empty());
}

// Every parameter set away from its default through the host, saved and
// loaded into a second tree: mapped and integer parameters come back exactly,
// linear ones to the six significant digits the format keeps.
TEST_F(PresetParserTest, EveryParameterSurvivesARoundTrip)
{
    // A second, independent tree receives the loaded state, so nothing carries over from host
    // except through the text.
    ParameterTree loaded;
    // Positions are normalised values, covering both ends of every range and a few points between.
    for (const float position : {0.0f, 0.013f, 0.123f, 0.5f, 0.777f, 0.999f, 1.0f})
    {
        for (auto* p : host.parameters.dspParameters)
        {
            auto* hostParameter = host.tree.getParameter(p->name);
            hostParameter->setValueNotifyingHost(position);
        }
        // Each position goes through a full write-then-read round trip.
        auto data = read(write(host.tree.copyState()));
        loaded.tree.replaceState(data.state);

        for (auto* p : host.parameters.dspParameters)
        {
            SCOPED_TRACE(p->name + " at " + std::to_string(position));
            const float expected = host.value(p->name);
            const float actual = loaded.value(p->name);
            // Integer, on/off and mapped parameters must match exactly. Linear floats get a
            // relative tolerance plus a small share of the range. For a 0..100 range at 50, that
            // is 6e-6*50 + 2e-7*100 = 3.2e-4.
            const bool linearFloat = p->unit != ZeloraDSP::kUnitInteger && p->unit != ZeloraDSP::kUnitOnOff
                                     && p->fromNormalised == nullptr;
            if (linearFloat)
                EXPECT_NEAR(actual, expected, 6e-6f * std::abs(expected) + 2e-7f * (p->max - p->min));
            else
                EXPECT_EQ(actual, expected);
        }
    }
}

// The writer's six digits land every point of the 0.001 grid of a mapped
// range back on itself, except at the very start of the cubic ranges, where
// points lie closer together than six digits can tell apart.
TEST_F(PresetParserTest, MappedValuesReloadOnTheSameGridPoint)
{
    // Counts the parameters that have a fromNormalised mapping, and the test expects exactly 10.
    int mapped = 0;
    for (auto* p : host.parameters.dspParameters)
    {
        if (p->fromNormalised == nullptr)
            continue;
        ++mapped;
        const auto& range =
            dynamic_cast<juce::RangedAudioParameter*>(host.tree.getParameter(p->name))->getNormalisableRange();
        // Starting at k = 10 skips the first grid points below 0.010, which the comment above
        // excludes.
        for (int k = 10; k <= 1000; ++k)
        {
            // roundToGrid snaps k*0.001, whose float product is not exact, onto the grid value the
            // parameter layout uses.
            const float gridPoint = ParameterLayout::roundToGrid(static_cast<float>(k) * 0.001f);
            const float plain = range.convertFrom0to1(gridPoint);
            // Turns the plain value into text and parses it back, the same path a saved value
            // takes.
            const double reread = juce::String(plain).getDoubleValue();
            ASSERT_EQ(range.convertTo0to1(static_cast<float>(reread)), gridPoint) << p->name << " at " << k;
        }
    }
    EXPECT_EQ(mapped, 10);
}

// Sets four parameters to indices and checks that each is written as its label. For example,
// TriggerRateMultiplier at index 0 is written as the string "0.125".
TEST_F(PresetParserTest, LabelledAndDestinationParametersAreStoredByText)
{
    auto state = defaultState.createCopy();
    state.getChildWithProperty("id", "BassMode").setProperty("value", 2, nullptr);
    state.getChildWithProperty("id", "Lfo1Destination1").setProperty("value", 12, nullptr);
    state.getChildWithProperty("id", "SequencerMode").setProperty("value", 2, nullptr);
    state.getChildWithProperty("id", "TriggerRateMultiplier").setProperty("value", 0, nullptr);
    const auto text = write(state);

    EXPECT_TRUE(text.contains("<key>BassMode</key>\r\n    <string>-2oct</string>"));
    EXPECT_TRUE(text.contains("<key>Lfo1Destination1</key>\r\n    <string>Gate</string>"));
    EXPECT_TRUE(text.contains("<key>SequencerMode</key>\r\n    <string>Note Change</string>"));
    EXPECT_TRUE(text.contains("<key>TriggerRateMultiplier</key>\r\n    <string>0.125</string>"));
    // Pattern has a label for display but is stored as a number.
    EXPECT_TRUE(text.contains("<key>Pattern</key>\r\n    <real>0</real>"));

    // Reading must map each label back to the index it came from.
    const auto data = read(text);
    EXPECT_EQ(valueIn(data.state, "BassMode"), 2.0f);
    EXPECT_EQ(valueIn(data.state, "Lfo1Destination1"), 12.0f);
    EXPECT_EQ(valueIn(data.state, "SequencerMode"), 2.0f);
    EXPECT_EQ(valueIn(data.state, "TriggerRateMultiplier"), 0.0f);
}

// One reading case. what names the case, pairs is the raw dict content, and id is the parameter to
// check.
struct TextCase
{
    const char* what;
    juce::String pairs;
    const char* id;
    float expected; // NAN: the parameter keeps its default
};

// Makes GoogleTest print the case description instead of the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

// Combines the parser fixture with a parameter, so each TextCase runs with a fresh host and
// parser.
class PresetParserTextTest : public PresetParserTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(PresetParserTextTest, ReadsValues)
{
    const auto& c = GetParam();
    const auto data = read(plist(c.pairs));
    // A NaN expectation resolves to the parameter's default value.
    const float expected = std::isnan(c.expected) ? valueIn(defaultState, c.id) : c.expected;
    EXPECT_EQ(valueIn(data.state, c.id), expected) << c.what;
    // Every parameter other than c.id must still equal its default.
    for (const auto& id : changedIds(data.state))
        EXPECT_EQ(id, juce::String(c.id)) << c.what << ": nothing else changes";
}

// The cases define the reading rules for plain parameters. Only real or integer elements count,
// with surrounding spaces and a plus sign allowed. Values outside the range are clamped, for
// example 1e9 to 100 for Chance. Non-finite, partial or comma-decimal numbers keep the default.
// Labels and destinations must be strings that name an entry of that parameter, and element names
// are case sensitive. The name generator uses Case plus the index because the descriptions contain
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, PresetParserTextTest,
    ::testing::Values(
        TextCase{"a label", pair("PlayMode", "string", "Trance 4 Up"), "PlayMode", 7},
        TextCase{"a text that is no label gives 0", pair("PlayMode", "string", "Sideways"), "PlayMode", 0},
        TextCase{"a label of another parameter gives 0", pair("BassMode", "string", "Walk Up"), "BassMode", 0},
        TextCase{"a rate", pair("Lfo1SyncRate", "string", "8bars"), "Lfo1SyncRate", 4},
        TextCase{"a note name", pair("TriggerMidiNote", "string", "C4"), "TriggerMidiNote", 60},
        TextCase{"a destination", pair("SequencerDestination2", "string", "Lfo2Amount1"), "SequencerDestination2", 34},
        TextCase{"a destination the list lacks", pair("Lfo1Destination1", "string", "Lfo2Amount1"), "Lfo1Destination1",
                 NAN},
        TextCase{"an unknown destination", pair("Lfo1Destination1", "string", "Elsewhere"), "Lfo1Destination1", NAN},
        TextCase{"a number", pair("Chance", "real", "42.5"), "Chance", 42.5f},
        TextCase{"an integer element", pair("Chance", "integer", "30"), "Chance", 30},
        TextCase{"a number with spaces and a plus", pair("Chance", "real", " +12 "), "Chance", 12},
        TextCase{"a number in exponent notation", pair("Chance", "real", "2.5e1"), "Chance", 25},
        TextCase{"a number for a labelled parameter", pair("PlayMode", "real", "3"), "PlayMode", 3},
        TextCase{"a number above the range is clamped", pair("Chance", "real", "1e9"), "Chance", 100},
        TextCase{"a number below the range is clamped", pair("Gate", "real", "-40"), "Gate", 5},
        TextCase{"a labelled number out of range is clamped", pair("PlayMode", "real", "99"), "PlayMode", 19},
        TextCase{"NaN keeps the default", pair("Chance", "real", "nan"), "Chance", NAN},
        TextCase{"infinity keeps the default", pair("Chance", "real", "inf"), "Chance", NAN},
        TextCase{"an overflowing number keeps the default", pair("Chance", "real", "1e400"), "Chance", NAN},
        TextCase{"a non-number keeps the default", pair("Chance", "real", "lots"), "Chance", NAN},
        TextCase{"trailing text keeps the default", pair("Chance", "real", "50%"), "Chance", NAN},
        TextCase{"a decimal comma keeps the default", pair("Chance", "real", "0,5"), "Chance", NAN},
        TextCase{"an empty number keeps the default", pair("Chance", "real", ""), "Chance", NAN},
        TextCase{"text for a plain parameter is ignored", pair("Chance", "string", "50"), "Chance", NAN},
        TextCase{"an array for a plain parameter is ignored", pair("Chance", "array", "<string>5</string>"), "Chance",
                 NAN},
        TextCase{"an empty text is ignored", pair("PlayMode", "string", ""), "PlayMode", NAN},
        TextCase{"a value before any key is ignored", "<real>5</real>" + pair("Chance", "real", "7"), "Chance", 7},
        TextCase{"an empty key names nothing", pair("", "real", "5"), "Chance", NAN},
        TextCase{"a key without a value", "<key>Chance</key>" + pair("Gate", "real", "80"), "Gate", 80},
        TextCase{"unknown keys change nothing",
                 pair("Volume", "real", "0.2") + pair("StepSize", "real", "3") + pair("Gate", "real", "80"), "Gate",
                 80},
        TextCase{"the last value of a key wins", pair("Chance", "real", "10") + pair("Chance", "real", "20"), "Chance",
                 20},
        TextCase{"element names are case sensitive", pair("Chance", "Real", "10"), "Chance", NAN}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Chance is moved to 20 on the host, yet reading gives its default of 100, because reading starts
// from defaultState.
TEST_F(PresetParserTest, MissingKeysLoadTheirDefaultsNotTheCurrentValues)
{
    host.set("Chance", 20);
    const auto data = read(plist(pair("Gate", "real", "80")));
    EXPECT_EQ(valueIn(data.state, "Chance"), 100.0f);
    EXPECT_EQ(valueIn(data.state, "Gate"), 80.0f);
}

// Only keys listed in extraKeys end up in extra, so "Other" is dropped even though it is a string.
TEST_F(PresetParserTest, ExtraKeysCollectTheirTexts)
{
    parser.extraKeys = {"Author"};
    const auto data = read(plist(pair("Author", "string", "Someone") + pair("Other", "string", "x")));
    ASSERT_EQ(data.extra.size(), 1u);
    EXPECT_EQ(data.extra.at("Author"), "Someone");
}

// Tabs, newlines and a DOCTYPE without an internal subset are accepted. The label Converge reads
// as index 9.
TEST_F(PresetParserTest, ReadsThePropertyListFormOfOtherTools)
{
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                              "<plist version=\"1.0\">\n<dict>\n"
                              "\t<key>Categories</key>\n\t<array>\n\t\t<string>Polyphonic</string>\n\t</array>\n"
                              "\t<key>Gate</key>\n\t<real>75.5</real>\n"
                              "\t<key>PlayMode</key>\n\t<string>Converge</string>\n"
                              "</dict>\n</plist>\n";
    const auto data = read(text);
    EXPECT_EQ(valueIn(data.state, "Gate"), 75.5f);
    EXPECT_EQ(valueIn(data.state, "PlayMode"), 9.0f);
    juce::XmlDocument document(text);
    EXPECT_EQ(parser.categoriesFromPreset(&document), std::vector<juce::String>{"polyphonic"});
}

// The array before any Categories key is skipped, as is the second Categories array. Within the
// first array, empty entries are dropped, and the text of a non-string element is still taken and
// lower-cased.
TEST_F(PresetParserTest, CategoriesAreReadFromTheFirstCategoriesArrayOnly)
{
    const auto text = plist(pair("Gate", "real", "1") + "<array><string>fx</string></array>"
                            + "<key>Categories</key><array><string>FX</string><string/><integer>Glitchy</integer>"
                              "</array><key>Categories</key><array><string>late</string></array>");
    juce::XmlDocument document(text);
    EXPECT_EQ(parser.categoriesFromPreset(&document), (std::vector<juce::String>{"fx", "glitchy"}));
}

struct PackInfoCase
{
    const char* what;
    juce::String pairs;
    const char* name;
    const char* description;
    const char* url;
    bool maker;
};

void PrintTo(const PackInfoCase& c, std::ostream* os)
{
    *os << c.what;
}

class PackInfoTest : public PresetParserTest, public ::testing::WithParamInterface<PackInfoCase>
{
};

// packInfoFromPlist sets the type to kPack in every case, even with no dictionary.
TEST_P(PackInfoTest, ReadsPackDescriptions)
{
    const auto& c = GetParam();
    juce::XmlDocument document(plist(c.pairs));
    const auto info = parser.packInfoFromPlist(&document);
    EXPECT_EQ(info.type, PackInfo::kPack) << c.what;
    EXPECT_EQ(info.name, c.name) << c.what;
    EXPECT_EQ(info.description, c.description) << c.what;
    EXPECT_EQ(info.webURL.toString(false), c.url) << c.what;
    EXPECT_EQ(info.isMakerPack, c.maker) << c.what;
}

// A desktop description wins whichever order the two keys appear in. A PackName in a real element
// is ignored, and an empty string leaves the name empty.
INSTANTIATE_TEST_SUITE_P(
    Plists, PackInfoTest,
    ::testing::Values(
        PackInfoCase{"all fields",
                     pair("PackName", "string", "Night Shift") + pair("PackDescription", "string", "Dark arps")
                         + pair("WebURL", "string", "https://example.com/night") + "<key>ZeloraPack</key><false/>",
                     "Night Shift", "Dark arps", "https://example.com/night", true},
        PackInfoCase{"desktop text after the plain one",
                     pair("PackDescription", "string", "short") + pair("PackDescription_desktop", "string", "long"), "",
                     "long", "", false},
        PackInfoCase{"desktop text before the plain one",
                     pair("PackDescription_desktop", "string", "long") + pair("PackDescription", "string", "short"), "",
                     "long", "", false},
        PackInfoCase{"other keys and elements are ignored",
                     pair("Author", "string", "x") + pair("PackName", "real", "5") + pair("PackName", "string", ""), "",
                     "", "", false},
        PackInfoCase{"no dictionary", "", "", "", "", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Damaged or foreign files never crash the reader: they load the default
// state, no categories and an empty pack description.
TEST_F(PresetParserTest, MalformedDocumentsReadAsEmpty)
{
    // The valid text is cut in half to make the truncated case.
    const auto valid = write(defaultState, {"fx"});
    // Opens 100000 dict elements without closing them, to test deep nesting.
    const auto deep = juce::String::repeatedString("<dict>", 100000);
    const std::vector<std::pair<const char*, juce::String>> cases = {
        {"zero bytes", ""},
        {"not XML", "Gate = 80"},
        {"binary", juce::String::createStringFromData("\x00\xff\xfe\x01\x80", 5)},
        {"truncated tag", "<plist version=\"1.0\"><di"},
        {"truncated document", valid.substring(0, valid.length() / 2)},
        {"a root without children", "<plist/>"},
        {"another format", "<html><body><p>Gate</p></body></html>"},
        {"deep nesting", "<plist>" + deep},
        {"self-referring entity",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"&a;x\">]><plist><dict><key>&a;</key><real>1</real>"
         "</dict></plist>"},
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        // The memory stream does not copy the text, so text must outlive it, which holds within
        // this expression.
        const auto safeText = PresetParser::readDocumentText(
            *std::make_unique<juce::MemoryInputStream>(text.toRawUTF8(), text.getNumBytesAsUTF8(), false));
        juce::XmlDocument document(safeText);
        EXPECT_TRUE(changedIds(parser.valueTreeFromPreset(defaultState, &document, &host.parameters).state).empty());
        EXPECT_TRUE(parser.categoriesFromPreset(&document).empty());
        EXPECT_TRUE(parser.packInfoFromPlist(&document).name.isEmpty());
    }
    // A null document is accepted and also yields the default state.
    EXPECT_TRUE(changedIds(parser.valueTreeFromPreset(defaultState, nullptr, &host.parameters).state).empty());
}

TEST_F(PresetParserTest, ReadingRefusesOversizedAndUnsafeDocuments)
{
    const juce::String ordinary = plist(pair("Gate", "real", "80"));
    juce::MemoryInputStream ordinaryStream(ordinary.toRawUTF8(), ordinary.getNumBytesAsUTF8(), false);
    // Ordinary input passes through readDocumentText unchanged.
    EXPECT_EQ(PresetParser::readDocumentText(ordinaryStream), ordinary);

    // A zero-filled block one byte over kMaxDocumentBytes makes readDocumentText return empty
    // text.
    juce::MemoryBlock oversized(static_cast<size_t>(PresetParser::kMaxDocumentBytes + 1), true);
    juce::MemoryInputStream oversizedStream(oversized, false);
    EXPECT_TRUE(PresetParser::readDocumentText(oversizedStream).isEmpty());

    // kMaxElements - 1 elements plus the root make exactly kMaxElements. That is accepted together
    // with an XML declaration, a DOCTYPE without a subset and a comment, while one element more is
    // refused.
    const auto elements = juce::String::repeatedString("<a x=\"1\"/>", PresetParser::kMaxElements - 1);
    EXPECT_TRUE(PresetParser::isSafeToParse("<?xml?><!DOCTYPE x><r>" + elements + "<!-- c --></r>"));
    EXPECT_FALSE(PresetParser::isSafeToParse("<r>" + elements + "<b/></r>"));
    // An entity declaration is refused even when written in lower case.
    EXPECT_FALSE(PresetParser::isSafeToParse("<!DOCTYPE x [<!entity e \"v\">]><x/>"));
    // A processing instruction inside the body is refused even though the XML declaration is
    // allowed.
    EXPECT_FALSE(PresetParser::isSafeToParse("<?xml version=\"1.0\"?><plist><dict><?x?>text</dict></plist>"));
}

// Inputs that once broke the reader (found by the fuzzer) stay harmless.
TEST_F(PresetParserTest, FuzzerRegressionInputsAreHarmless)
{
    // The regression inputs live in a fuzz/regressions folder beside this test's folder. The
    // ASSERT stops the test if that folder is absent.
    const auto folder = juce::File(__FILE__).getParentDirectory().getSiblingFile("fuzz").getChildFile("regressions");
    ASSERT_TRUE(folder.isDirectory());
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false))
    {
        SCOPED_TRACE(file.getFileName().toStdString());
        juce::FileInputStream stream(file);
        juce::XmlDocument document(PresetParser::readDocumentText(stream));
        const auto data = parser.valueTreeFromPreset(defaultState, &document, &host.parameters);
        // Loading must keep one child per default parameter whatever the file holds.
        EXPECT_EQ(data.state.getNumChildren(), defaultState.getNumChildren());
        parser.categoriesFromPreset(&document);
        parser.packInfoFromPlist(&document);
        // The loaded state must still be writable as a document.
        EXPECT_NE(parser.presetFromValueTree(data.state, &host.parameters, {}), nullptr);
    }
}
} // namespace
