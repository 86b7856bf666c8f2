#include "DelayLine.h"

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
    const float hi = static_cast<float>(std::max<long>(kMinimumDelay, std::min<long>(L - static_cast<long>(frames), L - 67)));
    const float rate = static_cast<float>(sampleRate);
    const long p = static_cast<long>(readPosition);

    for (unsigned long i = 0; i < frames; ++i)
    {
        float d = timesSeconds[i] * rate;
        d = d >= lo ? (d <= hi ? d : hi) : lo; // NaN takes the shortest delay
        const long k = static_cast<long>(d);
        const float f = d - static_cast<float>(k);
        long j = p + static_cast<long>(i) - k - static_cast<long>(kMinimumDelay);
        // Wrap into 3 .. L + 3 (index 3 is the guard copy of L + 3), so the
        // neighbours j - 1 .. j - 3 stay inside the buffer for every chunk length.
        while (j < 3)
            j += L;
        while (j > L + 3)
            j -= L;
        const float y0 = ring[j];
        const float y1 = ring[j - 1];
        const float y2 = ring[j - 2];
        const float y3 = ring[j - 3];
        const float a = y2 - y1;
        const float b = 2.0f * y0 - 3.0f * y1 + y3;
        const float c = (1.0f - f) * (1.0f / 6.0f);
        out[i] = y1 + f * (a - c * (b + f * (y3 - y0 - 3.0f * a)));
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
