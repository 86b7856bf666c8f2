#include "DelayLine.h"

#include "Common/Math/FloatVector.h"
#include "Common/ProcessBlock/SlotChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void DelayWrite::init(double sampleRate, float maxTimeMs)
{
    float samples = std::trunc(maxTimeMs * static_cast<float>(sampleRate) * 0.001f);
    unsigned long n = samples >= 1.0f ? static_cast<unsigned long>(samples) : 1;
    n = (n + 3) / 4 * 4;
    ringLength = n + 64;
    ring.assign(ringLength + kGuard, 0.0f);
    writePosition = kGuard;
}

void DelayWrite::clear()
{
    std::fill(ring.begin(), ring.end(), 0.0f);
}

void DelayWrite::write(const float* in, unsigned long frames)
{
    if (ring.empty())
        return;
    const unsigned long end = ringLength + kGuard;
    while (frames > 0)
    {
        if (writePosition >= end)
            writePosition -= ringLength;
        const unsigned long count = std::min(frames, end - writePosition);
        std::memcpy(ring.data() + writePosition, in, count * sizeof(float));
        writePosition += count;
        in += count;
        frames -= count;
    }
    // Refresh the guard copies after every write (also one that ends exactly
    // at the last index), so an interpolated read across the wrap never mixes
    // in samples a lap old.
    std::memcpy(ring.data(), ring.data() + ringLength, kGuard * sizeof(float));
}

void DelayRead::init(double rate)
{
    sampleRate = rate;
    readPosition = DelayWrite::kGuard;
}

namespace
{
using ZeloraDSP::float4;
using namespace ZeloraDSP::FloatVector;

// Third-order Lagrange interpolation at fraction f between the newest of four
// neighbours y0 (node -1) and y3 (node 2): out = y1 + f (A - c (B + f (y3 - y0 - 3 A)))
// with A = y2 - y1, B = 2 y0 - 3 y1 + y3, c = (1 - f) / 6.
inline float lagrange(float y0, float y1, float y2, float y3, float f)
{
    const float a = y2 - y1;
    const float b = 2.0f * y0 - 3.0f * y1 + y3;
    const float c = (1.0f - f) * (1.0f / 6.0f);
    return y1 + f * (a - c * (b + f * (y3 - y0 - 3.0f * a)));
}

// The same interpolation at one fraction over neighbours that lie side by
// side in the ring (index j - 3 .. j for out[i], j = first + i): as weights.
void readRun(const float* ring, long first, float* out, unsigned long n, float f)
{
    const float w0 = -f * (f - 1.0f) * (f - 2.0f) * (1.0f / 6.0f);
    const float w1 = (f + 1.0f) * (f - 1.0f) * (f - 2.0f) * 0.5f;
    const float w2 = -(f + 1.0f) * f * (f - 2.0f) * 0.5f;
    const float w3 = (f + 1.0f) * f * (f - 1.0f) * (1.0f / 6.0f);
    const float* y = ring + first;
    unsigned long i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const float4 v = load(y + i) * splat(w0) + load(y + i - 1) * splat(w1) + load(y + i - 2) * splat(w2)
                         + load(y + i - 3) * splat(w3);
        store(out + i, v);
    }
    for (; i < n; ++i)
        out[i] = y[i] * w0 + y[i - 1] * w1 + y[i - 2] * w2 + y[i - 3] * w3;
}
} // namespace

void DelayRead::process(const float* timesSeconds, float* out, const DelayWrite& writer, unsigned long frames)
{
    const long L = static_cast<long>(writer.length());
    const float* ring = writer.data();
    if (L == 0)
    {
        std::fill(out, out + frames, 0.0f);
        return;
    }
    // The four neighbours must still be in the ring when the chunk starts: a
    // delay of k whole samples reaches back k + 67 samples.
    const float lo = static_cast<float>(kMinimumDelay);
    const float hi =
        static_cast<float>(std::max<long>(kMinimumDelay, std::min<long>(L - static_cast<long>(frames), L - 67)));
    const float rate = static_cast<float>(sampleRate);
    const long p = static_cast<long>(readPosition);
    auto clipped = [&](float seconds) {
        const float d = seconds * rate;
        return d >= lo ? (d <= hi ? d : hi) : lo; // NaN takes the shortest delay
    };
    // Wrap into 3 .. L + 3 (index 3 is the guard copy of L + 3), so the
    // neighbours j - 1 .. j - 3 stay inside the buffer for every chunk length.
    auto wrapped = [L](long j) {
        while (j < 3)
            j += L;
        while (j > L + 3)
            j -= L;
        return j;
    };

    if (ZeloraDSP::isConstantBuffer(timesSeconds, frames))
    {
        // One delay for the chunk: the neighbours run side by side, in at most
        // two stretches either side of the wrap.
        const float d = clipped(timesSeconds[0]);
        const long k = static_cast<long>(d);
        const float f = d - static_cast<float>(k);
        unsigned long i = 0;
        while (i < frames)
        {
            const long j = wrapped(p + static_cast<long>(i) - k - static_cast<long>(kMinimumDelay));
            const unsigned long run = std::min<unsigned long>(frames - i, static_cast<unsigned long>(L + 3 - j + 1));
            readRun(ring, j, out + i, run, f);
            i += run;
        }
    }
    else
    {
        for (unsigned long i = 0; i < frames; ++i)
        {
            const float d = clipped(timesSeconds[i]);
            const long k = static_cast<long>(d);
            const float f = d - static_cast<float>(k);
            const long j = wrapped(p + static_cast<long>(i) - k - static_cast<long>(kMinimumDelay));
            out[i] = lagrange(ring[j], ring[j - 1], ring[j - 2], ring[j - 3], f);
        }
    }
    readPosition = static_cast<unsigned long>((p + static_cast<long>(frames)) % L);
}

DelayLine::DelayLine(float maxTimeMs)
    : maximumTimeMs(maxTimeMs), timeBuffer(kMaxFrames, 0.0f), readBuffer(kMaxFrames, 0.0f)
{
}

void DelayLine::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    const unsigned long count = channels > 0 ? static_cast<unsigned long>(channels) : 0;
    writers.assign(count, DelayWrite{});
    readers.assign(count, DelayRead{});
    for (unsigned long c = 0; c < count; ++c)
    {
        writers[c].init(rate, maximumTimeMs);
        readers[c].init(rate);
    }
}

void DelayLine::clear()
{
    for (auto& w : writers)
        w.clear();
}

void DelayLine::read(unsigned long channel, const float* timesSeconds, float* out, unsigned long frames)
{
    if (channel >= readers.size())
    {
        std::fill(out, out + frames, 0.0f);
        return;
    }
    readers[channel].process(timesSeconds, out, writers[channel], frames);
}

void DelayLine::write(unsigned long channel, const float* in, unsigned long frames)
{
    if (channel < writers.size())
        writers[channel].write(in, frames);
}

void DelayLine::process(float* buffer, unsigned long frames, unsigned long channel, DelayLineParameters p)
{
    frames = std::min(frames, kMaxFrames);
    for (unsigned long i = 0; i < frames; ++i)
        timeBuffer[i] = p.timeMs.at(i) * 0.001f;
    for (unsigned long m = 0; m < frames; m += kChunk)
    {
        const unsigned long n = std::min(kChunk, frames - m);
        float* tap = readBuffer.data() + m;
        read(channel, timeBuffer.data() + m, tap, n);
        if (p.write)
        {
            // The line takes input plus echo; the time buffer is free to hold it.
            float* fed = timeBuffer.data() + m;
            for (unsigned long i = 0; i < n; ++i)
                fed[i] = buffer[m + i] + tap[i] * p.feedback.at(m + i);
            preFeedbackProcess(fed, n, channel);
            write(channel, fed, n);
        }
        for (unsigned long i = 0; i < n; ++i)
            buffer[m + i] = p.wet ? tap[i] : buffer[m + i] + tap[i];
    }
}
