// The filter, double filter, phaser and time-stop displays at the sizes a
// 590-pixel window gives them: what one change costs (the response outlines
// rebuilt and the control painted into a software image), what a tick costs
// when nothing changed, and one frame of the time-stop pad's holding blink.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/DoubleFilterContainer.h"
#include "UI/Controls/FilterContainer.h"
#include "UI/Controls/PhaserViewContainer.h"
#include "UI/Controls/TimeStopXYControlContainer.h"

namespace
{
using ZeloraDSP::Parameter;

// A processor that only holds a parameter tree for the displays to bind to.
class TreeHolder : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "displays"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

struct Fixture
{
    Fixture()
    {
        CommonLookAndFeel::initValues(590.0f, true, true);
        CommonLookAndFeel::setCurrentWindowHeight(590.0f);
        const auto hz = ZeloraDSP::kUnitHz;
        const auto db = ZeloraDSP::kUnitDecibels;
        const auto onOff = ZeloraDSP::kUnitOnOff;
        const auto number = ZeloraDSP::kUnitNumber;
        add("Filter1Frequency", 20, 20000, 3000, hz);
        add("Filter1Resonance", -24, 24, 6, db);
        add("Filter1Gain", -24, 24, 0, db);
        add("Filter1On", 0, 1, 1, onOff);
        add("Filter2Frequency", 20, 20000, 150, hz);
        add("Filter2Resonance", -24, 24, 3, db);
        add("Filter2Gain", -24, 24, 0, db);
        add("Filter2On", 0, 1, 1, onOff);
        add("PhaserDepth", 0, 100, 80, number);
        add("TimeStopShape", 0, 1, 0.7f, number);
        add("TimeStopTime", 0, 1, 0.6f, number);
        add("TimeStopTrigger", 0, 1, 0, onOff);
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (auto& p : parameters)
        {
            const juce::String id(p->name);
            if (p->unit == onOff)
                layout.add(std::make_unique<juce::AudioParameterBool>(id, id, p->defaultValue > 0.5f));
            else
                layout.add(std::make_unique<juce::AudioParameterFloat>(
                    id, id, juce::NormalisableRange<float>(p->min, p->max), p->defaultValue));
        }
        tree = std::make_unique<juce::AudioProcessorValueTreeState>(processor, &undo, "Parameters",
                                                                     std::move(layout));
    }

    void add(const char* name, float min, float max, float value, ZeloraDSP::ParameterUnit unit)
    {
        parameters.push_back(std::make_unique<Parameter>((int)parameters.size(), name, min, max, value, unit,
                                                         std::vector<ZeloraDSP::ParameterFlags>{}, 1.0f));
    }
    Parameter* parameter(size_t index) { return parameters.at(index).get(); }
    FilterParameterGroup group(size_t first)
    {
        return {parameter(first), parameter(first + 1), parameter(first + 2), parameter(first + 3)};
    }

    // A cell the kernel would publish, for the modulated curves.
    static void publish(FeedbackBinding& binding, float* cell)
    {
        binding.cell = cell;
        binding.size = 1;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<Parameter>> parameters;
    TreeHolder processor;
    juce::UndoManager undo;
    std::unique_ptr<juce::AudioProcessorValueTreeState> tree;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void paintInto(juce::Component& control, juce::Image& image)
{
    juce::Graphics g(image);
    control.paintEntireComponent(g, true);
}

juce::Image canvasFor(const juce::Component& control)
{
    return juce::Image(juce::Image::ARGB, control.getWidth(), control.getHeight(), true, juce::SoftwareImageType());
}

// A parameter change: both outlines of a 240 x 160 filter display rebuilt
// (response and modulated curve) and the control painted.
void FilterChange(benchmark::State& state)
{
    auto& f = fixture();
    FilterContainer filter(f.parameter(0), f.parameter(1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(*f.tree);
    float note = 110.0f, level = 3.0f;
    Fixture::publish(filter.view->modulationCells[0], &note);
    Fixture::publish(filter.view->modulationCells[1], &level);
    auto image = canvasFor(filter);
    for (auto _ : state)
    {
        filter.view->needsRepaint = true;
        filter.update();
        paintInto(filter, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilterChange)->Unit(benchmark::kMicrosecond);

// The editor tick of a filter display when nothing changed.
void FilterIdleTick(benchmark::State& state)
{
    auto& f = fixture();
    FilterContainer filter(f.parameter(0), f.parameter(1), "Filter");
    filter.setBounds(0, 0, 240, 160);
    filter.attach(*f.tree);
    float note = 110.0f, level = 3.0f;
    Fixture::publish(filter.view->modulationCells[0], &note);
    Fixture::publish(filter.view->modulationCells[1], &level);
    filter.update();
    for (auto _ : state)
    {
        filter.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FilterIdleTick);

// A parameter change of a 300 x 180 double filter: combined response,
// modulated response, discs and labels, then the paint.
void DoubleFilterChange(benchmark::State& state)
{
    auto& f = fixture();
    DoubleFilterContainer filters(f.group(0), f.group(4), "Filters");
    filters.attach(*f.tree);
    filters.setBounds(0, 0, 300, 180);
    float cells[6] = {100.0f, 6.0f, 0.0f, 51.0f, 3.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        Fixture::publish(filters.view->modulationCells[(size_t)i], &cells[i]);
    auto image = canvasFor(filters);
    for (auto _ : state)
    {
        filters.view->needsRepaint = true;
        filters.update();
        paintInto(filters, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DoubleFilterChange)->Unit(benchmark::kMicrosecond);

// One repaint of a 300 x 120 phaser display with two rows of four notches.
void PhaserPaint(benchmark::State& state)
{
    auto& f = fixture();
    PhaserViewContainer phaser(f.parameter(8), f.parameter(0), "Phaser");
    phaser.setBounds(0, 0, 300, 120);
    phaser.attach(*f.tree);
    float centres[2] = {60.0f, 90.0f};
    float spreads[2] = {16.0f, 24.0f};
    phaser.setValues(centres, spreads);
    phaser.setNotchesCount(4);
    auto image = canvasFor(phaser);
    for (auto _ : state)
    {
        paintInto(phaser, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PhaserPaint)->Unit(benchmark::kMicrosecond);

// One frame of a 200 x 200 time-stop pad while the effect holds: the tick
// and the repaint it asks for (the spiral stays cached).
void TimeStopHoldingFrame(benchmark::State& state)
{
    auto& f = fixture();
    TimeStopXYControlContainer pad(f.parameter(9), f.parameter(10), f.parameter(11), "Time Stop");
    pad.setBounds(0, 0, 200, 200);
    pad.attach(*f.tree);
    pad.setSpeed(0.6f);
    pad.setIsTriggerHolding(true);
    auto image = canvasFor(pad);
    for (auto _ : state)
    {
        pad.update();
        paintInto(pad, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TimeStopHoldingFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
