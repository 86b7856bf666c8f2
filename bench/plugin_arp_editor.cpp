// The product editor at its design size (1400 x 590), painted by the
// software renderer into an image, as no display is needed:
//  - Open: ArpProcessor::createEditor to the first complete paint of the
//    page it opens on (target: median below 150 ms);
//  - IdleTick: one timer tick with nothing changed (below 50 us);
//  - PlayingFrame: one 60 Hz frame of a playing processor (a held chord, a
//    rolling transport, both LFOs, the motion sequencer and a pattern on):
//    the frame's audio blocks run outside the timing, then the tick and the
//    repaint of the regions the tick invalidated (below 0.5 ms);
//  - FullRepaint/<page>: the whole window painted, one page shown (below 8 ms).
// The run uses a private home and keeps the online texts on a closed local
// port, as the tests do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ArpEditor.h"
#include "ArpParameterIndex.h"
#include "ArpProcessor.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using namespace ArpParameterIndex;

constexpr double kRate = 48000.0;
constexpr int kFrames = 400; // two blocks per 60 Hz frame

class MovingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(120.0);
        info.setTimeSignature(TimeSignature{4, 4});
        info.setPpqPosition(static_cast<double>(now) * 2.0 / kRate);
        info.setTimeInSamples(now);
        return info;
    }
    int64_t now = 0;
};

// Records what the editor's repaints invalidate, in place of a window: the
// framework hands every repaint of the editor and its children to it.
class DirtyRegion : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        all = true;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        region.add(area);
        return false;
    }
    void releaseResources() override {}

    bool isEmpty() const { return !all && region.isEmpty(); }
    void clear()
    {
        all = false;
        region.clear();
    }

    juce::RectangleList<int> region;
    bool all = false;
};

struct Fixture
{
    Fixture()
    {
        processor.reset(static_cast<ArpProcessor*>(createPluginFilter()));
        processor->setPlayHead(&playHead);
        processor->setRateAndBufferSizeDetails(kRate, kFrames);
        processor->prepareToPlay(kRate, kFrames);
        midi.ensureSize(4096);
    }
    ~Fixture()
    {
        editor.reset();
        processor->setPlayHead(nullptr);
    }

    void set(int index, float value)
    {
        auto* p = processor->hostParameter(index);
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }

    ArpEditor& open()
    {
        editor.reset(static_cast<ArpEditor*>(processor->createEditor()));
        editor->setVisible(true);
        return *editor;
    }

    void paint(juce::Rectangle<int> area)
    {
        juce::Graphics g(image);
        g.reduceClipRegion(area);
        editor->paintEntireComponent(g, true);
    }
    void paintAll() { paint(image.getBounds()); }

    void block(bool withChord = false)
    {
        juce::AudioBuffer<float> audio(2, kFrames);
        audio.clear();
        midi.clear();
        if (withChord)
            for (int pitch : {60, 64, 67})
                midi.addEvent(juce::MidiMessage::noteOn(1, pitch, juce::uint8{100}), 0);
        processor->processBlock(audio, midi);
        playHead.now += kFrames;
    }

    MovingPlayHead playHead;
    std::unique_ptr<ArpProcessor> processor;
    std::unique_ptr<ArpEditor> editor;
    juce::MidiBuffer midi;
    juce::Image image{juce::Image::ARGB, 1400, 590, true, juce::SoftwareImageType()};
};

void Open(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
    {
        auto& editor = f.open();
        f.paintAll();
        benchmark::DoNotOptimize(f.image.getPixelAt(700, 300));
        state.PauseTiming();
        if (editor.getWidth() != 1400)
            state.SkipWithError("the editor did not open at the design size");
        f.editor.reset();
        state.ResumeTiming();
    }
}
// Each run listed: the first opening in a process also loads the fonts.
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

void IdleTick(benchmark::State& state)
{
    Fixture f;
    auto& editor = f.open();
    for (int i = 0; i < 10; ++i)
        editor.timerCallback();
    f.paintAll();
    for (auto _ : state)
        editor.timerCallback();
}
BENCHMARK(IdleTick)->Unit(benchmark::kMicrosecond);

void PlayingFrame(benchmark::State& state)
{
    Fixture f;
    for (int index : {kLfo1State, kLfo2State, kSequencerState})
        f.set(index, 1.0f);
    f.set(kPattern, 9.0f);
    f.set(kTriggerSyncRate, 4.0f); // 1/16
    auto& editor = f.open();
    auto* dirty = new DirtyRegion();
    editor.setCachedComponentImage(dirty); // the editor owns it
    f.block(true);
    for (int i = 0; i < 60; ++i)
    {
        f.block();
        f.block();
        editor.timerCallback();
    }
    f.paintAll();
    dirty->clear();

    double repaintedArea = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        f.block();
        f.block();
        state.ResumeTiming();
        editor.timerCallback();
        if (dirty->all)
            f.paintAll();
        else
            for (const auto& area : dirty->region)
            {
                f.paint(area);
                repaintedArea += area.getWidth() * area.getHeight();
            }
        dirty->clear();
    }
    state.counters["repainted_px"] = benchmark::Counter(repaintedArea, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PlayingFrame)->Unit(benchmark::kMicrosecond);

void FullRepaint(benchmark::State& state)
{
    Fixture f;
    auto& editor = f.open();
    const int page = static_cast<int>(state.range(0));
    editor.onPageSelected(page);
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    state.SetLabel(editor.design->pages[static_cast<size_t>(page)]->name);
    for (auto _ : state)
    {
        f.paintAll();
        benchmark::DoNotOptimize(f.image.getPixelAt(700, 300));
    }
}
BENCHMARK(FullRepaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // A private home: the processor writes its settings and preset folders there.
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("zelora-bench-home", {}, false);
    home.createDirectory();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.getFullPathName().toRawUTF8(), 1);
    setenv("ZELORA_ONLINE_BASE_URL", "http://127.0.0.1:9", 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        {
            // The editor opens at the design size, as on a wide display.
            Editor::ScopedDisplayWidth display(1920.0f);
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv))
                result = 1;
            else
                benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    home.deleteRecursively();
    return result;
}
