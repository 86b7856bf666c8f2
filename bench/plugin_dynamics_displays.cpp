// The compressor, multiband, waveshaper, wavetable and table waveshaper
// displays at the sizes a 590-pixel window gives them: what a change costs
// (the values taken on the tick and the display painted into a software
// image), what a tick costs when nothing changed, and what rebuilding a
// wave stack from the product's table costs against moving the current wave.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Common/Parameters/Parameter.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/CompressorViewContainer.h"
#include "UI/Controls/DoubleCompressorViewContainer.h"
#include "UI/Controls/MultibandCompressorContainer.h"
#include "UI/Controls/TableWaveshaperViewContainer.h"
#include "UI/Controls/WaveshaperViewContainer.h"
#include "UI/Controls/WavetableViewContainer.h"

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
        const auto db = ZeloraDSP::kUnitDecibels;
        const auto number = ZeloraDSP::kUnitNumber;
        add("CompressorThreshold", -60, 0, -20, db);
        add("CompressorRatio", 1, 20, 4, number);
        add("UpperThreshold", -60, 0, -10, db);
        add("LowerThreshold", -60, 0, -40, db);
        for (const char* band : {"Low", "Mid", "High"})
        {
            add(juce::String(band) + "LowerThreshold", -60, 0, -40, db);
            add(juce::String(band) + "UpperThreshold", -60, 0, -20, db);
            add(juce::String(band) + "LowerRatio", 1, 20, 2, number);
            add(juce::String(band) + "UpperRatio", 1, 20, 4, number);
        }
        add("ShaperType", 0, 11, 0, number);
        add("ShaperOffset", -100, 100, 0, number);
        add("ShaperDrive", -1, 1, 0, number);
        add("TablePosition", 0, 100, 0, number);
        add("TableHorizontal", -100, 100, 0, number);
        add("TableSymmetry", 0, 1, 1, number);
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (auto& p : parameters)
        {
            const juce::String id(p->name);
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                id, id, juce::NormalisableRange<float>(p->min, p->max), p->defaultValue));
        }
        tree = std::make_unique<juce::AudioProcessorValueTreeState>(processor, &undo, "Parameters",
                                                                     std::move(layout));
        // Seven waves from a sine to a near square.
        for (int k = 0; k < 7; ++k)
            for (int i = 0; i < 400; ++i)
                table.push_back(std::tanh((1.0f + 3.0f * (float)k) * std::sin(6.2831853f * (float)i / 400.0f)));
    }

    void add(const juce::String& name, float min, float max, float value, ZeloraDSP::ParameterUnit unit)
    {
        parameters.push_back(std::make_unique<Parameter>((int)parameters.size(), name.toStdString(), min, max,
                                                         value, unit, std::vector<ZeloraDSP::ParameterFlags>{},
                                                         1.0f));
    }
    Parameter* parameter(const char* name)
    {
        for (auto& p : parameters)
            if (p->name == name)
                return p.get();
        return nullptr;
    }
    std::vector<Parameter*> bandList()
    {
        std::vector<Parameter*> list;
        for (size_t i = 4; i < 16; ++i)
            list.push_back(parameters[i].get());
        return list;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<Parameter>> parameters;
    TreeHolder processor;
    juce::UndoManager undo;
    std::unique_ptr<juce::AudioProcessorValueTreeState> tree;
    std::vector<float> table;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

juce::Image canvasFor(const juce::Component& control)
{
    return juce::Image(juce::Image::ARGB, std::max(1, control.getWidth()), std::max(1, control.getHeight()), true,
                       juce::SoftwareImageType());
}

void paintInto(juce::Component& control, juce::Image& image)
{
    juce::Graphics g(image);
    control.paintEntireComponent(g, true);
}

// The single compressor: the kernel publishes a new threshold and peak each
// block; the tick takes them and the window paints.
void BM_CompressorChange(benchmark::State& state)
{
    auto& f = fixture();
    CompressorViewContainer compressor(nullptr, f.parameter("CompressorThreshold"), f.parameter("CompressorRatio"),
                                       "Compressor");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(*f.tree);
    float cells[5] = {-30, 0.25f, 6, -18, 4};
    auto& w = *compressor.window;
    w.thresholdCell = cells;
    w.slopeCell = cells + 1;
    w.kneeCell = cells + 2;
    w.peakCell = cells + 3;
    w.makeupCell = cells + 4;
    auto image = canvasFor(compressor);
    int i = 0;
    for (auto _ : state)
    {
        cells[0] = -30.0f + (float)(i % 10);
        cells[3] = -18.0f - (float)(++i % 20);
        compressor.update();
        paintInto(compressor, image);
    }
}
BENCHMARK(BM_CompressorChange)->Unit(benchmark::kMicrosecond);

void BM_DoubleCompressorChange(benchmark::State& state)
{
    auto& f = fixture();
    DoubleCompressorViewContainer compressor(nullptr, f.parameter("UpperThreshold"), f.parameter("LowerThreshold"),
                                             "Expander");
    compressor.setBounds(0, 0, 180, 200);
    compressor.attach(*f.tree);
    float peak = -24.0f;
    compressor.setPeakBuffer(&peak);
    compressor.setKneeValue(5.0f);
    auto image = canvasFor(compressor);
    int i = 0;
    for (auto _ : state)
    {
        peak = -24.0f - (float)(++i % 20);
        compressor.update();
        paintInto(compressor, image);
    }
}
BENCHMARK(BM_DoubleCompressorChange)->Unit(benchmark::kMicrosecond);

// Three bands with ratio lines: new levels in every band each tick.
void BM_MultibandChange(benchmark::State& state)
{
    auto& f = fixture();
    MultibandCompressorContainer bands(nullptr, f.bandList(), "Bands");
    bands.setBounds(0, 0, 240, 200);
    bands.attach(*f.tree);
    bands.setUIStyleInBands(MultibandCompressorBandContainer::kRatioLines);
    float levels[6] = {-24, -30, -9, -14, -40, -45};
    for (size_t b = 0; b < 3; ++b)
        bands.bands[b]->levelCells = levels + 2 * b;
    auto image = canvasFor(bands);
    int i = 0;
    for (auto _ : state)
    {
        levels[1] = -30.0f - (float)(++i % 20);
        levels[3] = -14.0f - (float)(i % 20);
        levels[5] = -45.0f + (float)(i % 20);
        bands.update();
        paintInto(bands, image);
    }
}
BENCHMARK(BM_MultibandChange)->Unit(benchmark::kMicrosecond);

// One editor tick over the six displays when nothing changed: the cost of
// each timer tick while they wait.
void BM_IdleTicks(benchmark::State& state)
{
    auto& f = fixture();
    CompressorViewContainer compressor(nullptr, f.parameter("CompressorThreshold"), f.parameter("CompressorRatio"),
                                       "Compressor");
    DoubleCompressorViewContainer expander(nullptr, f.parameter("UpperThreshold"), f.parameter("LowerThreshold"),
                                           "Expander");
    MultibandCompressorContainer bands(nullptr, f.bandList(), "Bands");
    WavetableViewContainer wavetable(f.parameter("TablePosition"), f.parameter("TableHorizontal"), "Wavetable");
    TableWaveshaperViewContainer shaper(f.parameter("TablePosition"), f.parameter("TableHorizontal"),
                                        f.parameter("TableSymmetry"), "Table");
    float cells[5] = {-30, 0.25f, 6, -18, 4}, levels[6] = {}, position = 0.3f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true, redraw = false, shaperChanged = true, shaperStacked = true;
    compressor.window->thresholdCell = cells;
    compressor.window->slopeCell = cells + 1;
    compressor.window->kneeCell = cells + 2;
    compressor.window->peakCell = cells + 3;
    compressor.window->makeupCell = cells + 4;
    expander.setPeakBuffer(cells + 3);
    for (size_t b = 0; b < 3; ++b)
        bands.bands[b]->levelCells = levels + 2 * b;
    std::vector<UIContainer*> displays{&compressor, &expander, &bands, &wavetable, &shaper};
    for (auto* d : displays)
    {
        d->setBounds(0, 0, 200, 200);
        d->attach(*f.tree);
    }
    wavetable.window->positionCell = &position;
    wavetable.window->horizontalCell = &horizontal;
    wavetable.setWavetableData(f.table.data(), &count, &changed, &stacked);
    shaper.window->positionCell = &position;
    shaper.window->horizontalCell = &horizontal;
    shaper.setTableData(f.table.data(), &count, &shaperChanged, &shaperStacked, &redraw);
    for (auto* d : displays)
        d->update();
    for (auto _ : state)
        for (auto* d : displays)
            if (d->needsUpdate)
                d->update();
}
BENCHMARK(BM_IdleTicks)->Unit(benchmark::kMicrosecond);

// The waveshaper's curve is rebuilt at every paint: the cost per algorithm.
void BM_WaveshaperPaint(benchmark::State& state)
{
    auto& f = fixture();
    WaveshaperViewContainer shaper(f.parameter("ShaperType"), f.parameter("ShaperOffset"),
                                   f.parameter("ShaperDrive"), "Shaper");
    shaper.setBounds(0, 0, 180, 200);
    shaper.attach(*f.tree);
    shaper.setAlgorithm((WaveshaperWindow::Algorithm)state.range(0));
    shaper.setValues(0.2f, 0.3f, 0.4f, 1.0f);
    auto image = canvasFor(shaper);
    for (auto _ : state)
        paintInto(*shaper.window, image);
}
BENCHMARK(BM_WaveshaperPaint)
    ->Arg(WaveshaperWindow::HardClip)
    ->Arg(WaveshaperWindow::HyperbolicTangent)
    ->Arg(WaveshaperWindow::Asym1)
    ->Unit(benchmark::kMicrosecond);

// Stacked wavetable: a horizontal value change rebuilds the stack from the
// table (arg 1); a position change rebuilds the current wave only (arg 0).
void BM_WavetableChange(benchmark::State& state)
{
    auto& f = fixture();
    WavetableViewContainer wavetable(f.parameter("TablePosition"), f.parameter("TableHorizontal"), "Wavetable");
    wavetable.setBounds(0, 0, 260, 200);
    wavetable.attach(*f.tree);
    float position = 0.0f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true;
    wavetable.window->positionCell = &position;
    wavetable.window->horizontalCell = &horizontal;
    wavetable.setWavetableData(f.table.data(), &count, &changed, &stacked);
    auto image = canvasFor(*wavetable.window);
    const bool rebuildStack = state.range(0) != 0;
    int i = 0;
    for (auto _ : state)
    {
        (rebuildStack ? horizontal : position) = (float)(++i % 100) / 100.0f;
        wavetable.window->update();
        paintInto(*wavetable.window, image);
    }
}
BENCHMARK(BM_WavetableChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TableWaveshaperRedraw(benchmark::State& state)
{
    auto& f = fixture();
    TableWaveshaperViewContainer shaper(f.parameter("TablePosition"), f.parameter("TableHorizontal"),
                                        f.parameter("TableSymmetry"), "Table");
    shaper.setBounds(0, 0, 260, 200);
    shaper.attach(*f.tree);
    float position = 0.3f, horizontal = 0.0f;
    int count = 7;
    bool changed = true, stacked = true, redraw = false;
    shaper.window->positionCell = &position;
    shaper.window->horizontalCell = &horizontal;
    shaper.setTableData(f.table.data(), &count, &changed, &stacked, &redraw);
    auto image = canvasFor(*shaper.window);
    for (auto _ : state)
    {
        redraw = true;
        shaper.window->update();
        paintInto(*shaper.window, image);
    }
}
BENCHMARK(BM_TableWaveshaperRedraw)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
