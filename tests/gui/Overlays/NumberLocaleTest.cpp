// Every parameter of the product under a host's comma locale: its value
// texts (the DSP parameter's and the host's) and what typing them into the
// control editor writes are those of the "C" locale.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Parameters/ParameterList.h"
#include "Processors/PluginProcessor.h"
#include "UI/Overlays/ControlEditorParameter.h"
#include "support/ScopedCommaLocale.h"
#include "support/ScopedTestHome.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
struct Texts
{
    std::string parameter;  // the parameter's name and the value
    std::string shown;      // the DSP parameter's text of the value
    std::string host;       // the host parameter's text of the value
    std::string typedBack;  // the text of what typing `shown` into the control editor wrote
    std::string editor;     // the control editor's entry for the value
    std::string editorBack; // the text of what confirming that entry wrote
};

class NumberLocale : public ::testing::Test
{
protected:
    // Minimum, default, maximum, the middle and a random value of every parameter.
    std::vector<Texts> textsOfEveryParameter()
    {
        std::vector<Texts> result;
        juce::Random random(3); // the same values on every call
        for (auto* p : processor->getParameters()->dspParameters)
        {
            auto* host = processor->hostParameter(p->id);
            if (host == nullptr)
                continue;
            const float anywhere = p->min + (p->max - p->min) * random.nextFloat();
            for (float v : {p->min, p->defaultValue, p->max, 0.5f * (p->min + p->max), anywhere})
            {
                Texts t;
                t.parameter = p->name + " at " + juce::String(v).toStdString();
                t.shown = p->stringFromValue(v);
                t.host = host->getText(host->convertTo0to1(v), 1024).toStdString();

                host->setValueNotifyingHost(host->convertTo0to1(v));
                row.setControl(EditableParameter{host, ControlParameter(p->name, p)});
                t.editor = row.valueEditor->getText().toStdString();
                row.onConfirm();
                t.editorBack = textOf(*p, *host);

                row.setControl(EditableParameter{host, ControlParameter(p->name, p)});
                row.valueEditor->setText(t.shown, false);
                row.onConfirm();
                t.typedBack = textOf(*p, *host);
                result.push_back(t);
            }
        }
        return result;
    }

    static std::string textOf(ZeloraDSP::Parameter& p, juce::RangedAudioParameter& host)
    {
        return p.stringFromValue(host.convertFrom0to1(host.getValue()));
    }

    TestSupport::ScopedTestHome home;
    std::unique_ptr<PluginProcessor> processor{static_cast<PluginProcessor*>(createPluginFilter())};
    ControlEditorParameter row{&processor->getTreeState()};
};

TEST_F(NumberLocale, TextsAndTypedValuesOfEveryParameterAreThoseOfTheCLocale)
{
    const auto expected = textsOfEveryParameter();
    ASSERT_GT(expected.size(), 100u);

    int withDecimals = 0;
    for (const auto& e : expected)
        withDecimals += e.shown.find('.') != std::string::npos ? 1 : 0;
    // Texts with decimals, where a locale's comma would show.
    EXPECT_GT(withDecimals, 50);

    // A host sets the C locale alone, or the C++ global locale (and with it C's).
    using Scope = TestSupport::ScopedCommaLocale::Scope;
    for (const auto scope : {Scope::cLocale, Scope::cAndCppLocales})
    {
        SCOPED_TRACE(scope == Scope::cLocale ? "setlocale" : "std::locale::global");
        std::vector<Texts> underComma;
        {
            TestSupport::ScopedCommaLocale comma(scope);
            ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
            underComma = textsOfEveryParameter();
        }
        ASSERT_EQ(underComma.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto& e = expected[i];
            const auto& c = underComma[i];
            SCOPED_TRACE(e.parameter);
            EXPECT_EQ(c.shown, e.shown);
            EXPECT_EQ(c.host, e.host);
            EXPECT_EQ(c.typedBack, e.typedBack) << "typed \"" << c.shown << "\"";
            EXPECT_EQ(c.editor, e.editor);
            EXPECT_EQ(c.editorBack, e.editorBack);
        }
    }
}
} // namespace
