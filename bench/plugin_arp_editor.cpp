// The product editor at its design size (1400 x 590), painted by the
// software renderer into an image, as no display is needed. Every measure
// runs once per page (the argument; the label names the page):
//  - Open: ArpProcessor::createEditor, opening on the page, to the first
//    complete paint (target: median below 150 ms);
//  - IdleTick: one timer tick with nothing changed, with the repaint of
//    whatever it invalidates (below 50 us);
//  - PlayingFrame: one 60 Hz frame of a playing processor (a held chord, a
//    rolling transport, the mod wheel sweeping, both LFOs and the motion
//    sequencer running and routed to controls they move, a pattern on):
//    the frame's audio blocks run outside the timing, then the tick and the
//    repaint of the regions the tick invalidated (below 0.5 ms). Before
//    timing, the frames must change pixels on screen, or the figure would be
//    of an empty frame;
//  - FullRepaint: the whole window painted while playing (below 8 ms).
// The run uses a private home and keeps the online texts on a closed local
// port, as the tests do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ArpEditor.h"
#include "ArpParameterIndex.h"
#include "ArpProcessor.h"
#include "ModulationDestinations.h"
#include "RunBenchmarks.h"
#include "UI/Page.h"
#include "UI/PluginDesign.h"
#include "support/DirtyRegion.h"
#include "support/MovingPlayHead.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using namespace ArpParameterIndex;

constexpr double kRate = 48000.0;
constexpr int kFrames = 400; // two blocks per 60 Hz frame
constexpr int kPageCount = 5;
// Whether a page shows something that playing moves: the mod wheel's curve,
// the modulated and pattern knobs, the LFO meters, the sequencer's playhead.
// The synth page has none; there only the keyboard below the page moves.
constexpr bool kPageMoves[kPageCount] = {true, true, true, true, false};

using TestSupport::DirtyRegion;

// Pixels that differ between two images of the same size, within `area`.
int64_t changedPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    int64_t count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* ra = reinterpret_cast<const uint32_t*>(da.getLinePointer(y));
        const auto* rb = reinterpret_cast<const uint32_t*>(db.getLinePointer(y));
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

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

    // Routes a modulator's destination parameter to the parameter `name`;
    // false when the list has no such name.
    bool route(int destination, std::string_view name, int amount, float percent)
    {
        const auto& list = ModulationDestinations::kMasterList;
        const auto it = std::find(list.begin(), list.end(), name);
        if (it == list.end())
            return false;
        set(destination, static_cast<float>(it - list.begin()));
        set(amount, percent);
        return true;
    }

    // Everything that moves on some page: both LFOs (free running at their
    // default 1 Hz), each shown moving a knob; the motion sequencer over
    // steps of alternating values, moving a knob of LFO 2; a pattern; the
    // mod wheel sweeping (its dots on the curve and the keyboard's wheel).
    bool setPlaying()
    {
        for (int index : {kLfo1State, kLfo2State, kSequencerState})
            set(index, 1.0f);
        set(kPattern, 9.0f);
        set(kTriggerSyncRate, 4.0f); // 1/16
        for (int step = 1; step <= 16; ++step)
            set(stepValue(step), step % 2 == 0 ? 0.9f : 0.1f);
        sweepWheel = true;
        return route(kLfo1Destination1, "Gate", kLfo1Amount1, 50.0f)
               && route(kLfo2Destination1, "Lfo1Amount1", kLfo2Amount1, 50.0f)
               && route(kSequencerDestination1, "Lfo2Amount1", kSequencerAmount1, 50.0f);
    }

    // The product editor on `page`. Null, the run skipped with an error, when
    // createEditor fell back to JUCE's generic editor: that would measure
    // nothing of the product.
    ArpEditor* open(int page, benchmark::State& state)
    {
        processor->currentPage = page;
        std::unique_ptr<juce::AudioProcessorEditor> opened(processor->createEditor());
        if (dynamic_cast<ArpEditor*>(opened.get()) == nullptr)
        {
            state.SkipWithError("createEditor gave JUCE's generic editor: the product editor could not be built");
            return nullptr;
        }
        editor.reset(static_cast<ArpEditor*>(opened.release()));
        editor->setVisible(true);
        return editor.get();
    }

    // Hands the editor's repaints to `dirty` from now on.
    void watchRepaints()
    {
        dirty = new DirtyRegion();
        editor->setCachedComponentImage(dirty); // the editor owns it
    }

    std::string pageName(int page) const { return editor->design->pages[static_cast<size_t>(page)]->name; }
    juce::Rectangle<int> pageBounds(int page) const
    {
        return editor->design->pages[static_cast<size_t>(page)]->getBounds();
    }

    void paint(juce::Rectangle<int> area)
    {
        juce::Graphics g(image);
        g.reduceClipRegion(area);
        editor->paintEntireComponent(g, true);
    }
    void paintAll() { paint(image.getBounds()); }

    // One tick and the repaint of what it invalidated; the area repainted.
    double tickAndRepaint()
    {
        editor->timerCallback();
        double area = 0.0;
        if (dirty->all)
        {
            paintAll();
            area = image.getBounds().getWidth() * image.getBounds().getHeight();
        }
        else
            for (const auto& r : dirty->region)
            {
                paint(r);
                area += r.getWidth() * r.getHeight();
            }
        dirty->clear();
        return area;
    }

    void block(bool withChord = false)
    {
        juce::AudioBuffer<float> audio(2, kFrames);
        audio.clear();
        midi.clear();
        if (withChord)
            for (int pitch : {60, 64, 67})
                midi.addEvent(juce::MidiMessage::noteOn(1, pitch, juce::uint8{100}), 0);
        if (sweepWheel)
        {
            // Up and down over 254 blocks, about 2 s.
            const int phase = static_cast<int>((playHead.now / kFrames) % 254);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, phase < 127 ? phase : 253 - phase), 0);
        }
        processor->processBlock(audio, midi);
        playHead.now += kFrames;
    }

    // The audio of one 60 Hz frame.
    void frameOfAudio()
    {
        block();
        block();
    }

    MovingPlayHead playHead{kRate};
    std::unique_ptr<ArpProcessor> processor;
    std::unique_ptr<ArpEditor> editor;
    DirtyRegion* dirty = nullptr; // the editor's
    juce::MidiBuffer midi;
    bool sweepWheel = false;
    juce::Image image{juce::Image::ARGB, 1400, 590, true, juce::SoftwareImageType()};
};

void Open(benchmark::State& state)
{
    Fixture f;
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        auto* editor = f.open(page, state);
        if (editor == nullptr)
            break;
        f.paintAll();
        benchmark::DoNotOptimize(f.image.getPixelAt(700, 300));
        state.PauseTiming();
        if (editor->getWidth() != 1400)
            state.SkipWithError("the editor did not open at the design size");
        if (f.processor->currentPage != page)
            state.SkipWithError("the editor did not open on the page asked for");
        state.SetLabel(f.pageName(page));
        f.editor.reset();
        state.ResumeTiming();
    }
}
// Each run listed: the first opening in a process also loads the fonts.
BENCHMARK(Open)->DenseRange(0, kPageCount - 1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

void IdleTick(benchmark::State& state)
{
    Fixture f;
    const int page = static_cast<int>(state.range(0));
    if (f.open(page, state) == nullptr)
        return;
    f.watchRepaints();
    for (int i = 0; i < 10; ++i)
        f.tickAndRepaint();
    f.paintAll();
    f.dirty->clear();
    state.SetLabel(f.pageName(page));

    double repaintedArea = 0.0;
    for (auto _ : state)
        repaintedArea += f.tickAndRepaint();
    state.counters["repainted_px"] = benchmark::Counter(repaintedArea, benchmark::Counter::kAvgIterations);
}
BENCHMARK(IdleTick)->DenseRange(0, kPageCount - 1)->Unit(benchmark::kMicrosecond);

void PlayingFrame(benchmark::State& state)
{
    Fixture f;
    const int page = static_cast<int>(state.range(0));
    if (!f.setPlaying())
    {
        state.SkipWithError("a modulation destination is missing");
        return;
    }
    if (f.open(page, state) == nullptr)
        return;
    f.watchRepaints();
    state.SetLabel(f.pageName(page));
    f.block(true);
    for (int i = 0; i < 60; ++i)
    {
        f.frameOfAudio();
        f.tickAndRepaint();
    }
    f.paintAll();
    f.dirty->clear();

    // Outside the timing: a second of frames must change what is on screen,
    // on the page itself where something there moves (the keyboard below the
    // page moves on every page), or the frame timed would be an empty one.
    constexpr int kCheckFrames = 60;
    int64_t changed = 0;
    int64_t changedOnPage = 0;
    for (int i = 0; i < kCheckFrames; ++i)
    {
        const juce::Image before = f.image.createCopy();
        f.frameOfAudio();
        f.tickAndRepaint();
        changed += changedPixels(before, f.image, f.image.getBounds());
        changedOnPage += changedPixels(before, f.image, f.pageBounds(page));
    }
    if ((kPageMoves[page] ? changedOnPage : changed) == 0)
    {
        state.SkipWithError(kPageMoves[page] ? "a second of playing changed no pixel of the page"
                                             : "a second of playing changed no pixel");
        return;
    }

    double repaintedArea = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        f.frameOfAudio();
        state.ResumeTiming();
        repaintedArea += f.tickAndRepaint();
    }
    state.counters["repainted_px"] = benchmark::Counter(repaintedArea, benchmark::Counter::kAvgIterations);
    state.counters["changed_px"] = static_cast<double>(changed) / kCheckFrames;
    state.counters["changed_page_px"] = static_cast<double>(changedOnPage) / kCheckFrames;
}
BENCHMARK(PlayingFrame)->DenseRange(0, kPageCount - 1)->Unit(benchmark::kMicrosecond);

void FullRepaint(benchmark::State& state)
{
    Fixture f;
    const int page = static_cast<int>(state.range(0));
    if (!f.setPlaying())
    {
        state.SkipWithError("a modulation destination is missing");
        return;
    }
    if (f.open(page, state) == nullptr)
        return;
    f.block(true);
    for (int i = 0; i < 60; ++i)
    {
        f.frameOfAudio();
        f.editor->timerCallback();
    }
    state.SetLabel(f.pageName(page));
    for (auto _ : state)
    {
        f.paintAll();
        benchmark::DoNotOptimize(f.image.getPixelAt(700, 300));
    }
}
BENCHMARK(FullRepaint)->DenseRange(0, kPageCount - 1)->Unit(benchmark::kMillisecond);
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
            result = runBenchmarks(argc, argv);
        }
    }
    home.deleteRecursively();
    return result;
}
