// The composite controls as a musician sees them, each at three window
// heights (small, default, large) stacked in one picture: a mutable
// container under two configurations, a double slider with its three
// segments, a step sequencer at length 8 mid-blink, and an ADSR editor with
// its preview. Each sheet is probed where its control must colour it.

#include <functional>

#include <gtest/gtest.h>

#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "support/CompositeRig.h"
#include "support/LookAndFeelRig.h"
#include "support/Pictures.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace CompositeRig;
using TestSupport::paintAt;

using Probes = std::vector<TestSupport::Probe>;
using Draw = std::function<Probes(Rig&, juce::Graphics&, std::function<int(float)>)>;

// One sheet per window height, drawn by `draw` (which gets the rig and a
// pixel scale and returns the colours the sheet must show), stacked small,
// default, large; saved under `name`.
bool saveAtThreeSizes(const juce::String& name, int width, int height, const Draw& draw)
{
    const auto all = TestSupport::atThreeSizes([&](float windowHeight) {
        const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
        const float u = windowHeight / 590.0f;
        const auto px = [u](float v) { return juce::roundToInt(v * u); };
        Rig rig;
        auto sheet = TestSupport::makeCanvas(px((float)width), px((float)height), Zelora::background);
        juce::Graphics g(sheet);
        const auto probes = draw(rig, g, px);
        TestSupport::checkProbes({name.toStdString() + " at " + std::to_string((int)windowHeight),
                                  [&] { return sheet; }, probes});
        return sheet;
    });
    return TestSupport::savePicture(all, name);
}

TEST(CompositePictures, MutableContainerUnderTwoConfigurations)
{
    EXPECT_TRUE(saveAtThreeSizes("mutable-container", 240, 190, [](Rig& rig, juce::Graphics& g, auto px) {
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
        MutableConfiguration::Table table{
            {"Volume", {&volume}}, {"Chord", {&amount, &mode}}, {"Gate", {&amount, &enable}}};
        rig.setValue(kMacro1, 0.75f);
        rig.setValue(kMacro2, 0.5f);
        const char* names[] = {"Volume", "Chord", "Gate"};
        const juce::Colour colours[] = {Zelora::blue, Zelora::green, Zelora::orange};
        juce::Rectangle<int> slider;
        for (int i = 0; i < 3; ++i)
        {
            MutableContainer macro(rig.list({kMacro1, kMacro2, kMacro3}), "Macro");
            macro.setConfigurations(&table);
            macro.setMainColor(colours[i]);
            macro.setBounds(0, 0, px(80), px(190));
            macro.attach(rig.tree());
            macro.setMutation(names[i]);
            ControlRig::Rig::tick(macro);
            ControlRig::Rig::paint(macro); // lays the controls out
            paintAt(g, macro, px(80.0f * (float)i), 0);
            if (i == 1) // "Chord": the amount slider on top, showing the first parameter
            {
                auto& track = *macro.slider1->slider;
                slider = macro.getLocalArea(&track, track.getLocalBounds()) + juce::Point<int>(px(80), 0);
            }
        }
        // At 0.75: filled in green from a quarter of its height down, below
        // its value text.
        const auto filled = TestSupport::pointIn(slider, 0.25f, 0.4f);
        return Probes{{filled.x, filled.y, Zelora::green}};
    }));
}

TEST(CompositePictures, DoubleSliderWithItsThreeSegments)
{
    EXPECT_TRUE(saveAtThreeSizes("double-slider", 300, 240, [](Rig& rig, juce::Graphics& g, auto px) {
        rig.setValue(kLowCut, 180.0f);
        rig.setValue(kHighCut, 2400.5f);
        const std::function<void(DoubleSliderContainer&)> looks[] = {
            [](DoubleSliderContainer&) {},
            [](DoubleSliderContainer& s) {
                s.setIsGrey(std::vector<bool>{true, false, true});
            },
            [](DoubleSliderContainer& s) { s.setIsGrey(true); },
        };
        // Below the handles, clear of the labels: the plain band's middle
        // segment, the second band's greyed low segment, the greyed band's middle.
        const auto grey = [](juce::Colour c) { return Zelora::background.overlaidWith(c.withAlpha(0.3f)); };
        const juce::Colour expected[] = {Zelora::blue, grey(Zelora::green), grey(Zelora::blue)};
        Probes probes;
        int y = 0;
        for (size_t i = 0; i < 3; ++i)
        {
            DoubleSliderContainer band(rig.dspParameter(kLowCut), rig.dspParameter(kHighCut), "Band", {});
            band.setBounds(0, 0, px(300), px(80));
            band.attach(rig.tree());
            looks[i](band);
            ControlRig::Rig::tick(band);
            paintAt(g, band, 0, y);
            const float low = band.view->lowLocation.load(), high = band.view->highLocation.load();
            const auto at = TestSupport::pointIn(band.view->getBounds() + juce::Point<int>(0, y),
                                                 i == 1 ? low / 2.0f : (low + high) / 2.0f, 0.92f);
            probes.push_back({at.x, at.y, expected[i]});
            y += px(80);
        }
        return probes;
    }));
}

TEST(CompositePictures, StepSequencerAtLengthEight)
{
    EXPECT_TRUE(saveAtThreeSizes("step-sequencer", 320, 110, [](Rig& rig, juce::Graphics& g, auto px) {
        const float heights[] = {1.0f, 0.0f, 0.5f, 1.0f, 0.25f, 0.0f, 0.75f, 1.0f};
        for (int i = 0; i < 8; ++i)
            rig.setValue(kGate0 + i, heights[i]);
        StepSequencerContainer steps(rig.dspParameter(kGate0), rig.furtherGates(), "Gates");
        steps.setMainColor(Zelora::mauve);
        steps.setBounds(0, 0, px(320), px(110));
        steps.attach(rig.tree());
        steps.setSequencerLength(8);
        steps.setResolution(0.5f);
        steps.blinkStep(3);
        ControlRig::Rig::tick(steps, 3);
        paintAt(g, steps, 0, 0);
        // Half a beat per step: frames in pairs of white and mauve. The third
        // step is mauve at 0.5: its bar fills the lower half translucently.
        const auto frame = [&](int i, juce::Colour c) {
            const auto b = steps.steps[(size_t)i]->getBounds();
            return TestSupport::Probe{(float)b.getX(), (float)b.getCentreY(), c};
        };
        const auto bar = steps.steps[2]->getBounds();
        const auto filled = TestSupport::pointIn(bar, 0.5f, 0.75f), empty = TestSupport::pointIn(bar, 0.5f, 0.25f);
        return Probes{frame(0, juce::Colours::white),
                      frame(2, Zelora::mauve),
                      {filled.x, filled.y, Zelora::background.overlaidWith(Zelora::mauve.withAlpha(0.4f))},
                      {empty.x, empty.y, Zelora::background}};
    }));
}

TEST(CompositePictures, ADSREditorWithItsPreview)
{
    EXPECT_TRUE(saveAtThreeSizes("adsr-editor", 300, 140, [](Rig& rig, juce::Graphics& g, auto px) {
        rig.setValue(kAttack, 0.6f);
        rig.setValue(kDecay, 2.0f);
        rig.setValue(kSustain, -12.0f);
        rig.setValue(kRelease, 3.0f);
        ADSRContainer adsr(rig.dspParameter(kAttack), rig.list({kDecay, kSustain, kRelease, kVelocityAmount, kCurve}),
                           "Envelope");
        adsr.setMainColor(Zelora::green);
        adsr.setBounds(0, 0, px(300), px(140));
        adsr.attach(rig.tree());
        paintAt(g, adsr, 0, 0);
        // The preview lies behind the sliders, filled faintly under its
        // outline: just after the attack's peak (under a tenth of its width),
        // above the first slider's fill; nothing above the sustain.
        const auto preview = adsr.getLocalArea(adsr.shape, adsr.shape->getLocalBounds());
        const auto under = TestSupport::pointIn(preview, 0.1f, 0.35f),
                   over = TestSupport::pointIn(preview, 0.3f, 0.05f);
        return Probes{{under.x, under.y, Zelora::background.overlaidWith(Zelora::white.withAlpha(0.2f))},
                      {over.x, over.y, Zelora::background}};
    }));
}
} // namespace
