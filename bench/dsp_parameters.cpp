// Per-block cost of the parameter ramps: a list shaped like the product's
// (149 slots, 141 value-carrying: 66 ramped, 75 step, 8 display-only)
// rendered into per-sample buffers for 512-frame blocks at 48 kHz.
#include "Common/Parameters/ParameterList.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace ZeloraDSP;

namespace
{
constexpr int kSlots = 149;
constexpr int kRamped = 66;
constexpr int kStep = 75;
constexpr unsigned long kFrames = 512;

class BenchList : public ParameterList
{
public:
    BenchList() : ParameterList(kSlots)
    {
        int id = 0;
        for (int i = 0; i < kRamped; ++i, ++id)
            add(id, nameOf(id), 0, 100, 50, kUnitNumber, {}, 0.01f);
        for (int i = 0; i < kStep; ++i, ++id)
            add(id, nameOf(id), 0, 10, 1, kUnitInteger, {kFlagStep}, 1);
        for (; id < kSlots; ++id)
            addUI(id, nameOf(id), 1);
        rampLength = rampLengthFor(48000);
        for (Parameter* p : dspParameters)
        {
            p->setValue(p->defaultValue * p->factor, 0);
            p->init();
        }
    }

    std::vector<unsigned long> getFavourites() override { return {}; }

private:
    static std::string nameOf(int id)
    {
        std::string name(1, 'P');
        name += std::to_string(id);
        return name;
    }
};

std::vector<ParameterElement> modulatedParameters()
{
    std::vector<ParameterElement> elements;
    for (unsigned long i = 0; i < 37; ++i)
        elements.push_back({i, false});
    return elements;
}

void renderBlocks(benchmark::State& state)
{
    const int ramping = static_cast<int>(state.range(0));
    BenchList list;
    ParameterBufferList buffers(kSlots);
    buffers.setModulatedParameters(modulatedParameters(), 1);
    // Settle: the first blocks fill every constant buffer once.
    for (int i = 0; i < 2; ++i)
    {
        list.prepareParameters();
        list.checkOutBuffers(kFrames, &buffers);
    }

    bool up = true;
    for (auto _ : state)
    {
        // Retarget every block so `ramping` ramps always run.
        for (int i = 0; i < ramping; ++i)
            list.dspParameters[i]->setValue(up ? 0.9f : 0.1f, list.rampLength);
        up = !up;
        list.prepareParameters();
        list.checkOutBuffers(kFrames, &buffers);
        benchmark::DoNotOptimize(buffers.buffers[0]->buffer);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(renderBlocks)->Arg(0)->Arg(15)->ArgName("ramping");
