#pragma once
// What the controls' benchmarks share: a software image the size of a
// control and the window's paint into it, the editor's ticks over displays
// that wait, and a main that starts JUCE's GUI
// subsystem with HOME in a private folder (the processor of the tests' rigs
// opens its settings and preset folders there) and the size model of a
// 590-pixel window. The rigs themselves are the tests' (tests/gui), so that
// a benchmark measures the controls the tests check.

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "RunBenchmarks.h"
#include "UI/Controls/UIContainer.h"
#include "support/ScopedTestHome.h"
#include "support/ScopedWindowHeight.h"

namespace ControlBenchmarks
{
inline juce::Image canvasFor(const juce::Component& control)
{
    return juce::Image(juce::Image::ARGB, std::max(1, control.getWidth()), std::max(1, control.getHeight()), true,
                       juce::SoftwareImageType());
}

// Paints the control with its children, as its window would.
inline void paintInto(juce::Component& control, juce::Image& image)
{
    juce::Graphics g(image);
    control.paintEntireComponent(g, true);
}

// The editor's timer over displays that wait: each updated once, then the
// timed ticks, which update only those that asked for it.
inline void idleTicks(benchmark::State& state, const std::vector<UIContainer*>& displays)
{
    for (auto* d : displays)
        d->update();
    for (auto _ : state)
        for (auto* d : displays)
            if (d->needsUpdate)
                d->update();
}

inline int runBenchmarks(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestSupport::ScopedTestHome home;
    const TestSupport::ScopedWindowHeight size(590.0f, 590.0f);
    return ::runBenchmarks(argc, argv);
}
} // namespace ControlBenchmarks
