#include "UI/Controls/Shapers/WaveStack.h"

#include <algorithm>
#include <cmath>

namespace WaveStack
{
namespace
{
float drawableSample(float v)
{
    if (std::isnan(v))
        return 0.0f;
    return std::clamp(v, -100.0f, 100.0f);
}
} // namespace

juce::Point<float> toScreen(const Layout& layout, float x, float y, float z)
{
    const float n = (float)layout.displayedWaves;
    // In the stack a wave's zero line lies at (z n + 1) / (n + 2) of the
    // height and 1 rises 0.38 / n of it; alone, 1 reaches 0.05 from the top.
    const float fraction = layout.stacked ? y * -0.38f / n + (z * n + 1.0f) / (n + 2.0f) : y * -0.45f + 0.5f;
    return {x * layout.width, fraction * layout.height};
}

float drawablePosition(float position)
{
    if (std::isnan(position))
        return 0.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

void addWave(juce::Path& path, const Layout& layout, const float* data, std::size_t waveCount, std::size_t waveSize,
             float position)
{
    if (data == nullptr || waveCount == 0 || waveSize == 0)
        return;
    const float p = drawablePosition(position);
    const float a = p * (float)(waveCount - 1);
    const std::size_t lower = std::min((std::size_t)std::floor(a), waveCount - 1);
    const std::size_t upper = std::min((std::size_t)std::ceil(a), waveCount - 1);
    const float f = a - (float)lower;
    const float z = waveCount == 1 ? 0.5f : 1.0f - p;
    const float* low = data + lower * waveSize;
    const float* high = data + upper * waveSize;
    const auto sample = [&](std::size_t i) { return drawableSample((1.0f - f) * low[i] + f * high[i]); };
    path.startNewSubPath(toScreen(layout, 0.0f, sample(0), z));
    // Steps of 1 / size: the last point lies at (size - 1) / size of the width.
    for (std::size_t i = 1; i < waveSize; ++i)
        path.lineTo(toScreen(layout, (float)i / (float)waveSize, sample(i), z));
}

void addStack(juce::Path& path, const Layout& layout, const float* data, std::size_t waveCount, std::size_t waveSize)
{
    const float step = layout.displayedWaves <= 1 ? 2.0f : 1.0f / (float)(layout.displayedWaves - 1);
    for (float p = 0.0f; p <= 1.0f; p += step)
        addWave(path, layout, data, waveCount, waveSize, p);
}
} // namespace WaveStack
