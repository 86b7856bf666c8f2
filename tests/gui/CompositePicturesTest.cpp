// The composite controls as a musician sees them, each at three window
// heights (small, default, large) stacked in one picture: a mutable
// container under two configurations, a double slider with its three
// segments, a step sequencer at length 8 mid-blink, and an ADSR editor with
// its preview. For looking at; the probes of the other tests are the
// assertions.

#include <functional>

#include <gtest/gtest.h>

#include "CompositeBench.h"
#include "UI/Controls/ADSRContainer.h"
#include "UI/Controls/DoubleSliderContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/StepSequencerContainer.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"

namespace
{
using namespace CompositeBench;

// Paints `control` at (x, y) of the sheet, as its window would.
void paintAt(juce::Graphics& g, juce::Component& control, int x, int y)
{
    juce::Graphics::ScopedSaveState save(g);
    g.setOrigin(x, y);
    control.paintEntireComponent(g, true);
}

// One sheet per window height, drawn by `draw` (which gets the bench and a
// pixel scale), stacked small, default, large; saved under `name`.
bool saveAtThreeSizes(const juce::String& name, int width, int height,
                      const std::function<void(Bench&, juce::Graphics&, std::function<int(float)>)>& draw)
{
    const auto all = TestSupport::atThreeSizes([&](float windowHeight) {
        CommonLookAndFeel::initValues(590.0f, true, true);
        CommonLookAndFeel::setCurrentWindowHeight(windowHeight);
        const float u = windowHeight / 590.0f;
        const auto px = [u](float v) { return juce::roundToInt(v * u); };
        Bench bench;
        auto sheet = TestSupport::makeCanvas(px((float)width), px((float)height), Zelora::background);
        juce::Graphics g(sheet);
        draw(bench, g, px);
        return sheet;
    });
    return TestSupport::savePicture(all, name);
}

TEST(CompositePictures, MutableContainerUnderTwoConfigurations)
{
    EXPECT_TRUE(saveAtThreeSizes("mutable-container", 240, 190, [](Bench& bench, juce::Graphics& g, auto px) {
        MutableConfiguration::ValueSettings decibels, percent, scale;
        decibels.min = -60.0f;
        decibels.max = 0.0f;
        decibels.unit = " dB";
        percent.max = 100.0f;
        percent.unit = "%";
        percent.greyTarget = 2;
        MutableConfiguration::Control volume{MutableConfiguration::kKnob, 1, "Volume", &decibels};
        MutableConfiguration::Control amount{MutableConfiguration::kSlider, 2, "Amount", &percent};
        MutableConfiguration::Control mode{MutableConfiguration::kRadioGroup, 1, "Scale", &scale};
        MutableConfiguration::Control enable{MutableConfiguration::kToggle, 1, "Enable", &scale};
        MutableConfiguration::Table table{{"Volume", {&volume}}, {"Chord", {&amount, &mode}},
                                          {"Gate", {&amount, &enable}}};
        bench.setValue(kMacro1, 0.75f);
        bench.setValue(kMacro2, 0.5f);
        const char* names[] = {"Volume", "Chord", "Gate"};
        const juce::Colour colours[] = {Zelora::blue, Zelora::green, Zelora::orange};
        for (int i = 0; i < 3; ++i)
        {
            MutableContainer macro(bench.list({kMacro1, kMacro2, kMacro3}), "Macro");
            macro.setConfigurations(&table);
            macro.setMainColor(colours[i]);
            macro.setBounds(0, 0, px(80), px(190));
            macro.attach(bench.tree());
            macro.setMutation(names[i]);
            ControlBench::Bench::tick(macro);
            ControlBench::Bench::paint(macro); // lays the controls out
            paintAt(g, macro, px(80.0f * (float)i), 0);
        }
    }));
}

TEST(CompositePictures, DoubleSliderWithItsThreeSegments)
{
    EXPECT_TRUE(saveAtThreeSizes("double-slider", 300, 240, [](Bench& bench, juce::Graphics& g, auto px) {
        bench.setValue(kLowCut, 180.0f);
        bench.setValue(kHighCut, 2400.5f);
        const std::function<void(DoubleSliderContainer&)> looks[] = {
            [](DoubleSliderContainer&) {},
            [](DoubleSliderContainer& s) { s.setIsGrey(std::vector<bool>{true, false, true}); },
            [](DoubleSliderContainer& s) { s.setIsGrey(true); },
        };
        int y = 0;
        for (const auto& look : looks)
        {
            DoubleSliderContainer band(bench.dspParameter(kLowCut), bench.dspParameter(kHighCut), "Band", {});
            band.setBounds(0, 0, px(300), px(80));
            band.attach(bench.tree());
            look(band);
            ControlBench::Bench::tick(band);
            paintAt(g, band, 0, y);
            y += px(80);
        }
    }));
}

TEST(CompositePictures, StepSequencerAtLengthEight)
{
    EXPECT_TRUE(saveAtThreeSizes("step-sequencer", 320, 110, [](Bench& bench, juce::Graphics& g, auto px) {
        const float heights[] = {1.0f, 0.0f, 0.5f, 1.0f, 0.25f, 0.0f, 0.75f, 1.0f};
        for (int i = 0; i < 8; ++i)
            bench.setValue(kGate0 + i, heights[i]);
        StepSequencerContainer steps(bench.dspParameter(kGate0), bench.furtherGates(), "Gates");
        steps.setMainColor(Zelora::mauve);
        steps.setBounds(0, 0, px(320), px(110));
        steps.attach(bench.tree());
        steps.setSequencerLength(8);
        steps.setResolution(0.5f);
        steps.blinkStep(3);
        ControlBench::Bench::tick(steps, 3);
        paintAt(g, steps, 0, 0);
    }));
}

TEST(CompositePictures, ADSREditorWithItsPreview)
{
    EXPECT_TRUE(saveAtThreeSizes("adsr-editor", 300, 140, [](Bench& bench, juce::Graphics& g, auto px) {
        bench.setValue(kAttack, 0.6f);
        bench.setValue(kDecay, 2.0f);
        bench.setValue(kSustain, -12.0f);
        bench.setValue(kRelease, 3.0f);
        ADSRContainer adsr(bench.dspParameter(kAttack),
                           bench.list({kDecay, kSustain, kRelease, kVelocityAmount, kCurve}), "Envelope");
        adsr.setMainColor(Zelora::green);
        adsr.setBounds(0, 0, px(300), px(140));
        adsr.attach(bench.tree());
        paintAt(g, adsr, 0, 0);
    }));
}
} // namespace
