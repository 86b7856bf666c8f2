// The factory's catalogue over the codes built so far: each row builds its
// class, attaches to the tree, paints, takes editor ticks and is destroyed;
// codes outside the catalogue and parameters of the wrong kind build nothing.

#include <algorithm>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "UI/Controls/Animated/FireflyViewContainer.h"
#include "UI/Controls/Animated/MultiOscilloscopeContainer.h"
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"
#include "UI/Controls/Buttons/DropdownListContainer.h"
#include "UI/Controls/Buttons/OnOffContainer.h"
#include "UI/Controls/Buttons/OnOffGroupContainer.h"
#include "UI/Controls/Buttons/RadioContainer.h"
#include "UI/Controls/Buttons/SimpleButtonContainer.h"
#include "UI/Controls/ContainerBuilder.h"
#include "UI/Controls/Curves/ADSRContainer.h"
#include "UI/Controls/Curves/CurveSequencerContainer.h"
#include "UI/Controls/Curves/SimpleCurveContainer.h"
#include "UI/Controls/Curves/StepSequencerContainer.h"
#include "UI/Controls/Dynamics/CompressorViewContainer.h"
#include "UI/Controls/Dynamics/DoubleCompressorViewContainer.h"
#include "UI/Controls/Dynamics/MultibandCompressorContainer.h"
#include "UI/Controls/Filters/DoubleFilterContainer.h"
#include "UI/Controls/Filters/FilterContainer.h"
#include "UI/Controls/Filters/PhaserViewContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/MutableContainer.h"
#include "UI/Controls/Pads/TimeStopXYControlContainer.h"
#include "UI/Controls/Pads/XYMidiContainer.h"
#include "UI/Controls/Samples/GranulizerViewContainer.h"
#include "UI/Controls/Samples/SampleViewContainer.h"
#include "UI/Controls/Shapers/TableWaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WaveshaperViewContainer.h"
#include "UI/Controls/Shapers/WavetableViewContainer.h"
#include "UI/Controls/Sliders/DoubleSliderContainer.h"
#include "UI/Controls/Sliders/KnobContainer.h"
#include "UI/Controls/Sliders/SliderContainer.h"
#include "gui/Curves/CurvesRig.h"
#include "support/ControlRig.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace ControlRig;

struct Row
{
    const char* name;
    int code;
    int parameter;           // rig index, or -1 for none
    std::vector<int> linked; // rig indices, -1 for a null entry
    std::vector<std::string> valueNames;
    std::vector<juce::Colour> colours;
    // Null when the row builds nothing; otherwise checks what was built.
    std::function<bool(UIContainer*)> isExpected;
    bool updated;               // asks for editor ticks once attached
    bool keepsParameter = true; // false: the container is built without it
    bool connectorShows = true; // false: the control's own drawing covers the connector's end
};

template <typename T>
std::function<bool(UIContainer*)> exactly()
{
    return [](UIContainer* c) { return c != nullptr && typeid(*c) == typeid(T); };
}

// A performance pad, with or without its HOLD toggle.
std::function<bool(UIContainer*)> pad(bool withHold)
{
    return [withHold](UIContainer* c) {
        auto* p = dynamic_cast<XYMidiContainer*>(c);
        return p != nullptr && typeid(*c) == typeid(XYMidiContainer) && (p->holdToggle != nullptr) == withHold;
    };
}

// A simple curve, with or without dots and polarity switch.
std::function<bool(UIContainer*)> curve(bool withDots, bool withSwitch)
{
    return [withDots, withSwitch](UIContainer* c) {
        auto* s = dynamic_cast<SimpleCurveContainer*>(c);
        return s != nullptr && typeid(*c) == typeid(SimpleCurveContainer)
               && (s->feedbackParameter != nullptr) == withDots && (s->polarityRadio != nullptr) == withSwitch;
    };
}

// A curve sequencer, with footers (32 parameters) or without (16).
std::function<bool(UIContainer*)> sequencer(bool withFooters)
{
    return [withFooters](UIContainer* c) {
        auto* s = dynamic_cast<CurveSequencerContainer*>(c);
        return s != nullptr && typeid(*c) == typeid(CurveSequencerContainer)
               && (s->valueAreaRatio < 1.0f) == withFooters;
    };
}

// The 31 (or 15) parameters linked to a sequencer's first step value.
std::vector<int> stepsLinked(bool withCurves)
{
    std::vector<int> linked(15, kLevel);
    if (withCurves)
        linked.insert(linked.end(), 16, kShape);
    return linked;
}

// A sampler's eight parameters, from the rig's kinds: reverse, amplitude,
// start, end, loop start, mode, loop, crossfade.
const std::vector<int> kSamplerLinked{kActive, kGain, kAmount, kAmount, kAmount, kShape, kActive, kAmount};

// One row a control, wrapped by hand.
// clang-format off
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {"slider", 0, kLevel, {}, {}, {}, exactly<SliderContainer>(), true},
        {"slider of a parameter without cell", 0, kAmount, {}, {"a"}, {}, exactly<SliderContainer>(), false},
        {"slider of a display-only parameter", 0, kActivity, {}, {}, {}, nullptr, false},
        // The band's frame and segments, one margin in, cover the connector's end.
        {"double slider", 1, kCutoff, {kTime}, {}, {Zelora::mauve}, exactly<DoubleSliderContainer>(), true, true,
         false},
        {"double slider without high edge", 1, kCutoff, {kActivity}, {}, {}, nullptr, false},
        {"double slider without parameter", 1, -1, {kCutoff}, {}, {}, nullptr, false},
        {"knob", 2, kTime, {}, {}, {}, exactly<KnobContainer>(), true},
        {"knob with activity", 2, kAmount, {kActivity}, {}, {}, exactly<KnobContainer>(), true},
        {"knob with a null linked entry", 2, kLevel, {-1}, {}, {}, exactly<KnobContainer>(), true},
        {"knob without parameter", 2, -1, {}, {}, {}, nullptr, false},
        {"waveform knob", 3, kLevel, {}, {"waveform|sin|sqr"}, {}, exactly<WaveformKnobContainer>(), true},
        {"waveform knob without name", 3, kLevel, {}, {}, {}, exactly<WaveformKnobContainer>(), true},
        {"toggle", 4, kActive, {}, {"Snap ON", "Snap OFF"}, {}, exactly<OnOffContainer>(), true},
        {"toggle of a display-only parameter", 4, kActivity, {}, {}, {}, nullptr, false},
        {"toggle group", 5, kActive, {kLevel, -1, kActivity}, {"Chord"}, {}, exactly<OnOffGroupContainer>(), true},
        {"toggle group without parameter", 5, -1, {kLevel}, {}, {}, nullptr, false},
        {"bit flags", 6, kFlags, {}, {"Arp", "Lfo 1", "Lfo 2", "Motion"}, {}, exactly<BitFlagsGroupContainer>(),
         true},
        {"bit flags of a display-only parameter", 6, kActivity, {}, {}, {}, nullptr, false},
        // The button's pill and text reach into the margin, over the connector.
        {"push button", 7, kActive, {}, {}, {}, exactly<SimpleButtonContainer>(), false, true, false},
        {"push button of a display-only parameter", 7, kActivity, {}, {}, {}, exactly<SimpleButtonContainer>(), false,
         false, false},
        {"push button without parameter", 7, -1, {}, {}, {}, exactly<SimpleButtonContainer>(), false, true, false},
        // The pads' and curves' frames, one margin in, cover the connector's end.
        {"touch pad", 8, kLevel, {kTranspose}, {}, {}, exactly<XYControlContainer<XYControlView>>(), true, true,
         false},
        {"touch pad with a display-only Y", 8, kLevel, {kActivity}, {}, {}, nullptr, false},
        {"touch pad without parameter", 8, -1, {kTranspose}, {}, {}, nullptr, false},
        {"time-stop pad", 9, kLevel, {kTranspose, kActive}, {}, {}, exactly<TimeStopXYControlContainer>(), true, true,
         false},
        {"time-stop pad with a display-only trigger", 9, kLevel, {kTranspose, kActivity}, {}, {}, nullptr, false},
        {"performance pad", 10, kTranspose, {kLevel}, {}, {}, pad(false), true, true, false},
        {"performance pad with hold", 10, kTranspose, {kLevel, kActive}, {}, {}, pad(true), true, true, false},
        {"performance pad with more linked", 10, kTranspose, {kLevel, kActive, kAmount}, {}, {}, pad(true), true, true,
         false},
        {"performance pad without parameter", 10, -1, {kLevel}, {}, {}, nullptr, false},
        {"filter", 11, kCutoff, {kResonance}, {}, {}, exactly<FilterContainer>(), true, true, false},
        {"filter with a display-only resonance", 11, kCutoff, {kActivity}, {}, {}, nullptr, false},
        {"double filter", 12, kCutoff, {kResonance, kActive, kCutoff, kResonance, kActive}, {}, {},
         exactly<DoubleFilterContainer>(), true, true, false},
        {"double filter of the design example", 12, kCutoff, {kGain, kActive, kCutoff, kResonance, kActive}, {}, {},
         exactly<DoubleFilterContainer>(), true, true, false},
        {"double filter without parameters", 12, -1, {}, {}, {}, exactly<DoubleFilterContainer>(), true, true, false},
        {"radio", 13, kShape, {}, {"Sine", "Triangle", "Saw"}, {}, exactly<RadioContainer>(), true},
        {"radio by label", 13, kMode, {}, {}, {}, exactly<RadioContainer>(), true},
        {"radio of a display-only parameter", 13, kActivity, {}, {"a"}, {}, nullptr, false},
        {"meter", 14, kActivity, {}, {}, {}, exactly<PeakMeterContainer>(), true},
        {"stereo meter cell", 14, kStereoMeter, {}, {}, {}, exactly<PeakMeterContainer>(), true},
        {"meter of a value parameter", 14, kLevel, {}, {}, {}, nullptr, false},
        {"LED", 15, kActivity, {}, {}, {}, exactly<LEDContainer>(), true},
        {"LED of a value parameter", 15, kLevel, {}, {}, {}, nullptr, false},
        {"list", 16, kShape, {}, {"Sine", "Triangle", "Saw"}, {}, exactly<DropdownListContainer>(), true},
        {"coloured list", 16, kShape, {}, {"A", "B", "C"}, {Zelora::red, Zelora::green, Zelora::blue},
         exactly<DropdownListContainer>(), true},
        {"list of a display-only parameter", 16, kSequence, {}, {"A"}, {}, exactly<DropdownListContainer>(), true},
        {"list without parameter", 16, -1, {}, {}, {}, exactly<DropdownListContainer>(), true},
        // The first step's frame, one margin in, covers the connector's end.
        {"step sequencer", 19, kLevel, {kTranspose, -1, kAmount}, {}, {}, exactly<StepSequencerContainer>(), true,
         true, false},
        {"step sequencer without parameter", 19, -1, {kLevel}, {}, {}, nullptr, false},
        // The curves' frame, one margin in, covers the connector's end.
        {"oscilloscope", 17, kActivity, {}, {}, {}, exactly<MultiOscilloscopeContainer>(), true, true, false},
        {"oscilloscope of a value parameter", 17, kLevel, {}, {}, {}, nullptr, false},
        // The granulizer and pitch displays draw no connectors.
        {"granulizer", 18, kActivity, {}, {}, {}, exactly<GranulizerViewContainer>(), false, true, false},
        {"granulizer of a value parameter", 18, kLevel, {}, {}, {}, nullptr, false},
        // The sequencer draws no connectors of its own.
        {"curve sequencer", 20, kLevel, stepsLinked(true), {}, {}, sequencer(true), true, true, false},
        {"value-only sequencer", 20, kLevel, stepsLinked(false), {}, {}, sequencer(false), true, true, false},
        {"sequencer without parameter", 20, -1, stepsLinked(true), {}, {}, nullptr, false},
        // The mutable draws nothing of its own, connectors included.
        {"mutable", 23, kLevel, {kTranspose, kAmount}, {}, {}, exactly<MutableContainer>(), true, true, false},
        {"mutable with a null position", 23, kLevel, {-1, kActivity, kAmount}, {}, {}, exactly<MutableContainer>(),
         true, true, false},
        {"mutable without parameter", 23, -1, {kLevel, kLevel}, {}, {}, nullptr, false},
        // The first slider, one margin in, covers the connector's end.
        {"ADSR", 24, kTime, {kLevel, kTranspose, kAmount}, {}, {}, exactly<ADSRContainer>(), true, true, false},
        {"ADSR with velocity", 24, kAmount, {kLevel, kTranspose, kTime, kLevel}, {}, {}, exactly<ADSRContainer>(),
         false, true, false},
        {"ADSR without parameter", 24, -1, {kLevel, kLevel, kLevel}, {}, {}, nullptr, false},
        // The phaser draws over its whole area, margins included.
        {"phaser", 22, kLevel, {kCutoff}, {}, {}, exactly<PhaserViewContainer>(), false, true, false},
        {"phaser with a display-only frequency", 22, kLevel, {kActivity}, {}, {}, nullptr, false},
        {"pitch display", 25, kPitchDisplay, {}, {}, {}, exactly<FireflyViewContainer>(), true, true, false},
        {"pitch display of a value parameter", 25, kLevel, {}, {}, {}, nullptr, false},
        {"curve", 28, kLevel, {}, {}, {}, curve(false, false), true, true, false},
        {"curve with dots", 28, kLevel, {kSequence}, {}, {}, curve(true, false), true, true, false},
        {"curve with dots and switch", 28, kLevel, {kSequence, kMode}, {}, {}, curve(true, true), true, true,
         false},
        {"curve with more linked", 28, kLevel, {kSequence, kMode, kActive}, {}, {}, curve(true, true), true, true,
         false},
        {"curve without parameter", 28, -1, {kSequence}, {}, {}, nullptr, false},
        // The displays' frames, one margin in, cover the connector's end.
        {"waveshaper", 21, kLevel, {}, {}, {}, exactly<WaveshaperViewContainer>(), false, true, false},
        {"waveshaper with drag", 21, kLevel, {kTranspose, kAmount}, {}, {}, exactly<WaveshaperViewContainer>(), false,
         true, false},
        {"waveshaper without parameter", 21, -1, {}, {}, {}, nullptr, false},
        {"wavetable", 26, kLevel, {kTranspose}, {}, {}, exactly<WavetableViewContainer>(), true, true, false},
        {"wavetable without parameter", 26, -1, {kTranspose}, {}, {}, nullptr, false},
        {"table waveshaper", 27, kLevel, {kTranspose, kActive}, {}, {}, exactly<TableWaveshaperViewContainer>(), true,
         true, false},
        {"table waveshaper without parameter", 27, -1, {kTranspose, kActive}, {}, {}, nullptr, false},
        {"compressor", 29, kCompressorView, {kLevel, kAmount}, {}, {}, exactly<CompressorViewContainer>(), true, true,
         false},
        {"compressor of a value parameter", 29, kLevel, {kLevel, kAmount}, {}, {}, nullptr, false},
        {"multiband", 30, kBandsView, std::vector<int>(6, kGain), {}, {}, exactly<MultibandCompressorContainer>(),
         true, true, false},
        {"multiband with ratios", 30, kBandsView, std::vector<int>(12, kGain), {}, {},
         exactly<MultibandCompressorContainer>(), true, true, false},
        {"multiband of a value parameter", 30, kLevel, std::vector<int>(6, kGain), {}, {}, nullptr, false},
        {"double compressor", 31, kActivity, {kGain, kResonance}, {}, {}, exactly<DoubleCompressorViewContainer>(),
         true, true, false},
        {"double compressor of a value parameter", 31, kLevel, {kGain, kResonance}, {}, {}, nullptr, false},
        {"sample editor", 32, kActivity, kSamplerLinked, {}, {}, exactly<SampleViewContainer>(), true},
        {"sample editor of a value parameter", 32, kLevel, kSamplerLinked, {}, {}, nullptr, false},
        {"code -1", -1, kLevel, {}, {}, {}, nullptr, false},
        {"code 33", 33, kLevel, {}, {}, {}, nullptr, false},
        {"code 1000", 1000, kLevel, {}, {}, {}, nullptr, false},
    };
    return table;
}
// clang-format on

TEST(ControlCatalogue, EveryRowBuildsAttachesPaintsTicksAndGoes)
{
    TestSupport::ScopedWindowHeight size(360.0f);
    Rig rig;
    ContainerBuilder builder;
    RecordingDelegate delegate;
    for (const auto& row : rows())
    {
        SCOPED_TRACE(row.name);
        std::vector<ZeloraDSP::ParameterBase*> linked;
        for (int index : row.linked)
            linked.push_back(index < 0 ? nullptr : rig.parameter(index));
        auto* parameter = row.parameter < 0 ? nullptr : rig.parameter(row.parameter);

        // Through the base pointer, as the editor calls it.
        ContainerBuilder& factory = builder;
        std::unique_ptr<UIContainer> built(factory.build(parameter, row.name, row.code, linked, row.valueNames,
                                                         row.colours));
        if (!row.isExpected)
        {
            EXPECT_EQ(built, nullptr);
            continue;
        }
        ASSERT_TRUE(row.isExpected(built.get()));
        EXPECT_EQ(built->title, juce::String(row.name).toUpperCase().toStdString());
        EXPECT_EQ(built->parameter, row.keepsParameter ? parameter : nullptr);

        // What the editor does with it.
        built->delegate = &delegate;
        built->attach(rig.tree());
        built->connectors = {true, true};
        built->setMainColor(Zelora::green);
        built->setBounds(0, 0, 90, 110);
        EXPECT_EQ(built->needsUpdate, row.updated);
        rig.writeCell(kActivity, 1.0f);
        if (parameter != nullptr && rig.kernel().feedbackCells[(size_t)parameter->id] != nullptr)
            rig.writeCell(parameter->id, 0.3f);
        for (int tick = 0; tick < 3; ++tick)
        {
            built->setIsGrey(tick == 1);
            Rig::tick(*built);
            const auto image = Rig::paint(*built);
            const float label = built->getLabelHeight();
            const int y = (int)((110.0f - label) * 0.5f + label);
            if (row.connectorShows)
            {
                EXPECT_TRUE(TestSupport::pixelNear(image, 1, y, Zelora::green, 24)) << "the left connector line";
            }
        }
    }
}

// Lists too short for what a code reads throw, before anything is built.
TEST(ControlCatalogue, ShortLinkedListsThrow)
{
    Rig rig;
    ContainerBuilder builder;
    struct Case
    {
        int code;
        size_t linked;
    };
    for (const auto& c :
         {Case{8, 0}, Case{10, 0}, Case{20, 0}, Case{20, 14}, Case{1, 0}, Case{23, 1}, Case{24, 2}, Case{32, 7}})
    {
        const std::vector<ZeloraDSP::ParameterBase*> linked(c.linked, rig.parameter(kLevel));
        EXPECT_THROW(builder.build(rig.parameter(kLevel), "", c.code, linked, {}, {}), std::out_of_range)
            << c.code << " with " << c.linked;
    }
}

// What the rows that read linked parameters hand their containers, entry by
// entry: the converted kinds, in the settings' order, nulls kept in place.
TEST(ControlCatalogue, LinkedRowsHandEachParameterToItsPlace)
{
    Rig rig;
    ContainerBuilder builder;
    auto build = [&](int code, int parameter, const std::vector<int>& linked) {
        std::vector<ZeloraDSP::ParameterBase*> list;
        for (int index : linked)
            list.push_back(index < 0 ? nullptr : rig.parameter(index));
        return std::unique_ptr<UIContainer>(builder.build(rig.parameter(parameter), "", code, list, {}, {}));
    };

    // Code 5: the design parameter first; a null and a display-only entry
    // keep their places as toggles without parameter.
    auto group = build(5, kActive, {kLevel, -1, kActivity});
    auto* toggles = dynamic_cast<OnOffGroupContainer*>(group.get());
    ASSERT_NE(toggles, nullptr);
    ASSERT_EQ(toggles->buttons.size(), 4u);
    EXPECT_EQ(toggles->buttons[0]->parameter, rig.parameter(kActive));
    EXPECT_EQ(toggles->buttons[1]->parameter, rig.parameter(kLevel));
    EXPECT_EQ(toggles->buttons[2]->parameter, nullptr);
    EXPECT_EQ(toggles->buttons[3]->parameter, nullptr);

    // Code 8: X is the design parameter, Y the first linked.
    auto touch = build(8, kLevel, {kTranspose});
    auto* touchPad = dynamic_cast<XYControlContainer<XYControlView>*>(touch.get());
    ASSERT_NE(touchPad, nullptr);
    EXPECT_EQ(touchPad->view->xParameter, rig.dspParameter(kLevel));
    EXPECT_EQ(touchPad->view->yParameter, rig.dspParameter(kTranspose));

    // Code 10: Y, then the hold parameter; a third is not read.
    struct PadCase
    {
        std::vector<int> linked;
        int hold; // -1: no toggle
    };
    for (const auto& c :
         {PadCase{{kLevel}, -1}, PadCase{{kLevel, kActive}, kActive}, PadCase{{kLevel, kActive, kAmount}, kActive}})
    {
        SCOPED_TRACE(c.linked.size());
        auto built = build(10, kTranspose, c.linked);
        auto* pad = dynamic_cast<XYMidiContainer*>(built.get());
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->view->xParameter, rig.dspParameter(kTranspose));
        EXPECT_EQ(pad->view->yParameter, rig.dspParameter(kLevel));
        EXPECT_EQ(pad->holdToggle != nullptr ? pad->holdToggle->parameter : nullptr,
                  c.hold < 0 ? nullptr : rig.parameter(c.hold));
    }

    // Code 28: the dots' display-only parameter, then the polarity; a
    // longer list reads its first two, and the wrong kinds give nulls.
    struct CurveCase
    {
        std::vector<int> linked;
        int feedback, polarity; // -1: none
    };
    for (const auto& c :
         {CurveCase{{}, -1, -1}, CurveCase{{kSequence}, kSequence, -1}, CurveCase{{kSequence, kMode}, kSequence, kMode},
          CurveCase{{kSequence, kMode, kActive}, kSequence, kMode}, CurveCase{{kLevel, kActivity}, -1, -1}})
    {
        SCOPED_TRACE(c.linked.size());
        auto built = build(28, kLevel, c.linked);
        auto* curve = dynamic_cast<SimpleCurveContainer*>(built.get());
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->parameter, rig.parameter(kLevel));
        EXPECT_EQ(curve->feedbackParameter, c.feedback < 0 ? nullptr : rig.uiParameter(c.feedback));
        EXPECT_EQ(curve->polarityRadio != nullptr ? curve->polarityRadio->parameter : nullptr,
                  c.polarity < 0 ? nullptr : rig.parameter(c.polarity));
    }

    // Code 20: sixteen step values, then their sixteen curve modes.
    CurvesRig::Rig steps;
    std::vector<ZeloraDSP::ParameterBase*> linked;
    for (auto* p : steps.stepList(true))
        linked.push_back(p);
    std::unique_ptr<UIContainer> built(builder.build(steps.parameter(CurvesRig::kStepValue0), "", 20, linked, {}, {}));
    auto* sequencer = dynamic_cast<CurveSequencerContainer*>(built.get());
    ASSERT_NE(sequencer, nullptr);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(sequencer->grid->steps[(size_t)i]->valueParameter, steps.dspParameter(CurvesRig::kStepValue0 + i))
            << i;
        EXPECT_EQ(sequencer->grid->steps[(size_t)i]->curveParameter, steps.dspParameter(CurvesRig::kStepCurve0 + i))
            << i;
    }
}

// The listener rows show a value that arrives between ticks on the next
// tick, without writing it back.
TEST(ControlCatalogue, ListenerRowsShowValuesOnTheNextTickOnly)
{
    Rig rig;
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> toggle(builder.build(rig.parameter(kActive), "", 4, {}, {}, {}));
    std::unique_ptr<UIContainer> list(builder.build(rig.parameter(kShape), "", 16, {}, {"A", "B", "C"}, {}));
    toggle->attach(rig.tree());
    list->attach(rig.tree());
    Rig::tick(*toggle);
    Rig::tick(*list);

    HostCalls calls(*rig.processor);
    rig.setValue(kActive, 1.0f);
    rig.setValue(kShape, 2.0f);
    auto* t = dynamic_cast<OnOffContainer*>(toggle.get());
    auto* l = dynamic_cast<DropdownListContainer*>(list.get());
    EXPECT_FALSE(t->button->getToggleState());
    EXPECT_EQ(l->valueLabel->getText(), "A");
    rig.clearUndo();
    Rig::tick(*toggle);
    Rig::tick(*list);
    EXPECT_TRUE(t->button->getToggleState());
    EXPECT_EQ(l->valueLabel->getText(), "C");
    EXPECT_EQ(calls.count.load(), 2);
    EXPECT_FALSE(rig.hasUndoStep());
}
} // namespace

namespace
{
// Toggles, LEDs and lists at one window height, for looking at.
juce::Image firstControlsSheet(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const int w = juce::roundToInt(80 * u), h = juce::roundToInt(60 * u);

    Rig rig;
    rig.setValue(kActive, 1.0f);
    rig.setValue(kShape, 1.0f);
    std::vector<std::unique_ptr<UIContainer>> controls;
    controls.push_back(std::make_unique<OnOffContainer>(rig.dspParameter(kActive), "Chord",
                                                        std::vector<std::string>{}));
    controls.push_back(std::make_unique<OnOffContainer>(rig.dspParameter(kAmount), "Fixed",
                                                        std::vector<std::string>{}));
    auto state = std::make_unique<OnOffContainer>(rig.dspParameter(kActive), "State", std::vector<std::string>{});
    state->setIsStateButton();
    controls.push_back(std::move(state));
    auto record = std::make_unique<OnOffContainer>(rig.dspParameter(kActive), "Record", std::vector<std::string>{});
    record->setIsRecordButton();
    controls.push_back(std::move(record));
    auto led = std::make_unique<LEDContainer>(rig.uiParameter(kStereoMeter), "Meter");
    led->setLEDCount(2);
    controls.push_back(std::move(led));
    controls.push_back(std::make_unique<DropdownListContainer>(
        rig.parameter(kShape), "Shape", std::vector<std::string>{"SineWave", "Triangle", "SawTooth"},
        std::vector<juce::Colour>{}));
    const juce::Colour colours[] = {Zelora::blue, Zelora::orange, Zelora::green,
                                    Zelora::red,  Zelora::yellow, Zelora::mauve};
    auto sheet = TestSupport::makeCanvas(7 * w, h, Zelora::background);
    juce::Graphics g(sheet);
    int x = 0;
    std::vector<int> lefts;
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& c = *controls[i];
        const int width = i == controls.size() - 1 ? 2 * w : w;
        c.setBounds(0, 0, width, h);
        c.setMainColor(colours[i]);
        c.attach(rig.tree());
        rig.writeCell(kStereoMeter, 0.8f, 1);
        Rig::tick(c);
        juce::Graphics::ScopedSaveState save(g);
        g.setOrigin(x, 0);
        c.paintEntireComponent(g, true);
        lefts.push_back(x);
        x += width;
    }

    // "Chord" is on: its box filled in blue beside its text; "Record" is on:
    // a red square in the middle of its ring, 0.6 of the symbol across, where
    // the off disc fills the whole symbol. 0.4 of the symbol above the middle
    // the disc would be red; the square leaves the background.
    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    const auto boxOf = [&](size_t i) {
        return dynamic_cast<OnOffContainer&>(*controls[i]).button->getBounds() + juce::Point<int>(lefts[i], 0);
    };
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(boxOf(0), 0.05f, 0.5f), Zelora::blue));
    const auto recordBox = boxOf(3);
    const auto recordCentre = TestSupport::pointIn(recordBox, 0.5f, 0.5f);
    const float symbol = 0.5f * (float)std::min(recordBox.getWidth(), recordBox.getHeight());
    EXPECT_TRUE(TestSupport::somePixelNear(sheet, {(int)recordCentre.x - 1, (int)recordCentre.y - 1, 3, 3},
                                           juce::Colours::red));
    // The pixel that holds the point; at the smallest size the band between
    // the disc's edge and the square's is about a pixel high, and the
    // square's anti-aliased edge tints it a little.
    const auto besideTheSquare = (recordCentre - juce::Point<float>(0.0f, 0.4f * symbol)).toInt();
    EXPECT_TRUE(TestSupport::pixelNear(sheet, besideTheSquare.x, besideTheSquare.y, Zelora::background, 40))
        << "beside the square, inside the off disc";
    return sheet;
}
} // namespace

TEST(ControlCataloguePictures, TogglesLEDsAndListsAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(firstControlsSheet), "toggles-leds-lists"));
}

namespace
{
using TestSupport::paintAt;

// Toggles, push button, bit flags, radio rows, a list with its pop-up, a
// stereo meter and fading LEDs at one window height, for looking at.
juce::Image choicesSheet(float windowHeight)
{
    const TestSupport::ScopedWindowHeight size(windowHeight, 590.0f);
    const float u = windowHeight / 590.0f;
    const auto px = [u](float v) { return juce::roundToInt(v * u); };
    const int w = px(80), h = px(60);

    Rig rig;
    rig.setValue(kActive, 1.0f);
    rig.setValue(kFlags, 5.0f);
    rig.setValue(kShape, 1.0f);
    rig.setValue(kMode, 2.0f);
    const int top = px(90); // row 1's height: the record ring needs room
    auto sheet = TestSupport::makeCanvas(10 * w, top + 3 * h + px(40), Zelora::background);
    juce::Graphics g(sheet);

    // Row 1: toggles on, off, greyed, square, state on and off, record on and off.
    struct Toggle
    {
        int parameter;
        const char* title;
        std::function<void(OnOffContainer&)> look;
    };
    const Toggle toggles[] = {
        {kActive, "On", [](OnOffContainer&) {}},
        {kTranspose, "Off", [](OnOffContainer&) {}},
        {kActive, "Greyed", [](OnOffContainer& t) { t.setIsGrey(true); }},
        {kActive, "Square", [](OnOffContainer& t) { t.setForceSquare(true); }},
        {kActive, "State", [](OnOffContainer& t) { t.setIsStateButton(); }},
        {kTranspose, "State", [](OnOffContainer& t) { t.setIsStateButton(); }},
        {kActive, "Record", [](OnOffContainer& t) { t.setIsRecordButton(); }},
        {kTranspose, "Record", [](OnOffContainer& t) { t.setIsRecordButton(); }},
    };
    int x = 0;
    juce::Rectangle<int> onBox, recordOffBox;
    for (const auto& t : toggles)
    {
        OnOffContainer toggle(rig.dspParameter(t.parameter), t.title, {"Snap ON", "Snap OFF"});
        toggle.setMainColor(Zelora::orange);
        toggle.setBounds(0, 0, w, top);
        t.look(toggle);
        toggle.attach(rig.tree());
        Rig::tick(toggle);
        paintAt(g, toggle, x, 0);
        if (x == 0) // "On": the box filled in orange left of its text
            onBox = toggle.button->getBounds();
        if (&t == std::end(toggles) - 1) // "Record" off
            recordOffBox = toggle.button->getBounds() + juce::Point<int>(x, 0);
        x += w;
    }
    SimpleButtonContainer reset(nullptr, "Reset");
    reset.setMainColor(Zelora::orange);
    reset.setBounds(0, 0, w, h);
    paintAt(g, reset, x, (top - h) / 2);

    // Row 2: bit flags with "ALL", a waveform radio row, a labelled radio column.
    BitFlagsGroupContainer flags(rig.dspParameter(kFlags), "Reset Target", {"Arp", "Lfo 1", "Lfo 2", "Motion"});
    flags.setUseSelectAllButton();
    flags.setMainColor(Zelora::green);
    flags.setBounds(0, 0, 2 * w, 2 * h);
    flags.attach(rig.tree());
    Rig::tick(flags);
    paintAt(g, flags, 0, top);
    RadioContainer waves(rig.dspParameter(kMode), "Shape", {"sin", "tri", "saw", "isaw", "sqr", "rand"});
    waves.setIsWaveform(true);
    waves.setIsHorizontal(true);
    waves.setMainColor(Zelora::mauve);
    waves.setBounds(0, 0, 5 * w, h);
    waves.attach(rig.tree());
    Rig::tick(waves);
    paintAt(g, waves, 2 * w, top);
    RadioContainer modes(rig.dspParameter(kMode), "Mode", {});
    modes.setMainColor(Zelora::blue);
    modes.setBounds(0, 0, w, 2 * h);
    modes.attach(rig.tree());
    Rig::tick(modes);
    paintAt(g, modes, 7 * w, top);
    PeakMeterContainer meter(rig.uiParameter(kStereoMeter), "Output");
    meter.setIsStereo(true);
    meter.setMainColor(Zelora::yellow);
    meter.setBounds(0, 0, w, 2 * h);
    meter.attach(rig.tree());
    rig.writeCell(kStereoMeter, -3.0f, 0);
    rig.writeCell(kStereoMeter, -15.0f, 1);
    Rig::tick(meter);
    paintAt(g, meter, 8 * w, top);
    LEDContainer leds(rig.uiParameter(kPitchDisplay), "Trig");
    leds.setLEDCount(4);
    leds.setTrigMode(true);
    leds.setMainColor(Zelora::red);
    leds.setBounds(0, 0, w / 2, 2 * h);
    leds.attach(rig.tree());
    for (int i = 0; i < 4; ++i) // one LED flashed on each tick: the older ones have faded
    {
        rig.writeCell(kPitchDisplay, 1.0f, 3 - i);
        Rig::tick(leds);
    }
    paintAt(g, leds, 9 * w, top);

    // Row 3: a coloured list with its arrows, and its pop-up as the list's
    // look draws it.
    DropdownListContainer list(rig.parameter(kShape), "Destination", {"LfoRate", "GateLength", "SwingAmount"}, {});
    list.setColors({Zelora::red, Zelora::green, Zelora::mauve});
    list.setMainColor(Zelora::blue);
    list.setBounds(0, 0, 3 * w, h);
    list.attach(rig.tree());
    Rig::tick(list);
    paintAt(g, list, 0, top + 2 * h);
    {
        juce::Graphics::ScopedSaveState save(g);
        const int rowHeight = px(30), menuWidth = 3 * w;
        g.setOrigin(3 * w + px(10), top + 2 * h);
        g.reduceClipRegion(0, 0, menuWidth, 3 * rowHeight); // the background fills all it may
        list.comboLookAndFeel.drawPopupMenuBackground(g, menuWidth, 3 * rowHeight);
        juce::PopupMenu::MenuItemIterator items(*list.comboBox->getRootMenu());
        int row = 0;
        while (items.next())
        {
            const auto& item = items.getItem();
            const juce::Rectangle<int> area(0, row * rowHeight, menuWidth, rowHeight);
            juce::Graphics::ScopedSaveState rowState(g);
            g.setOrigin(area.getPosition());
            list.comboLookAndFeel.drawPopupMenuItem(g, area.withZeroOrigin(), false, true, row == 2,
                                                    item.itemID == list.comboBox->getSelectedId(), false, item.text, {},
                                                    nullptr, &item.colour);
            ++row;
        }
    }

    SCOPED_TRACE("window " + std::to_string((int)windowHeight));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(onBox, 0.05f, 0.5f), Zelora::orange));
    // "Record" off: a red disc as wide as the symbol, red 0.4 of the symbol
    // above the middle, where the on square (0.6 of it across) would leave
    // the background.
    const float symbol = 0.5f * (float)std::min(recordOffBox.getWidth(), recordOffBox.getHeight());
    const auto inTheDisc =
        (TestSupport::pointIn(recordOffBox, 0.5f, 0.5f) - juce::Point<float>(0.0f, 0.4f * symbol)).toInt();
    EXPECT_TRUE(TestSupport::pixelNear(sheet, inTheDisc.x, inTheDisc.y, juce::Colours::red, 40))
        << "the off disc beside where the on square would be";
    // The stereo meter's bars hang from the top: -3 dB to 0.95 and -15 dB to
    // 0.75 of the height.
    const auto bars = meter.view->getBounds() + juce::Point<int>(8 * w, top);
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(bars, 0.35f, 0.9f), Zelora::yellow));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(bars, 0.65f, 0.7f), Zelora::yellow));
    EXPECT_TRUE(TestSupport::pixelNear(sheet, TestSupport::pointIn(bars, 0.65f, 0.85f),
                                       Zelora::background.overlaidWith(Zelora::yellow.withAlpha(0.15f))));
    return sheet;
}
} // namespace

TEST(ControlCataloguePictures, TogglesChoicesAndMetersAtThreeSizes)
{
    EXPECT_TRUE(TestSupport::savePicture(TestSupport::atThreeSizes(choicesSheet), "toggles-choices-meters"));
}
