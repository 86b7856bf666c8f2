#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

// Ring buffer of one channel. The ring proper is indices 4 .. L + 3; indices
// 0 .. 3 repeat L .. L + 3, so that the four neighbours of an interpolated read
// never straddle the wrap.
class DelayWrite
{
public:
    static constexpr unsigned long kGuard = 4;

    // Builds an empty ring for maxTimeMs at the sample rate.
    void init(double sampleRate, float maxTimeMs);
    void clear();
    void write(const float* in, unsigned long frames);

    const float* data() const { return ring.data(); }
    unsigned long length() const { return ringLength; }
    unsigned long writeIndex() const { return writePosition; }

private:
    std::vector<float> ring;
    unsigned long ringLength = 0;
    unsigned long writePosition = kGuard;
};

// Reads one channel's ring with cubic (third-order Lagrange) interpolation.
// A chunk is read before it is written, so a read of n <= 64 frames hears the
// set delay plus 65 samples.
class DelayRead
{
public:
    static constexpr unsigned long kMinimumDelay = 64;

    void init(double sampleRate);
    void clear() { readPosition = DelayWrite::kGuard; }
    // timesSeconds: delay per frame; out: frames samples.
    void process(const float* timesSeconds, float* out, const DelayWrite& writer, unsigned long frames);

private:
    double sampleRate = 44100.0;
    unsigned long readPosition = DelayWrite::kGuard;
};

struct DelayLineParameters
{
    ZeloraDSP::ParameterSlot timeMs;
    ZeloraDSP::ParameterSlot feedback; // fraction of the echo fed back
    bool write = true;                 // write the input (and feedback) into the line
    bool wet = true;                   // output the echo alone instead of input plus echo
};

// A delay line of up to maxTimeMs per channel.
class DelayLine : public ZeloraDSP::MultiChannelProcessBlock<DelayLineParameters>
{
public:
    static constexpr unsigned long kChunk = 64;

    explicit DelayLine(float maxTimeMs = 2100.0f);

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel, DelayLineParameters p) override;
    // Hook on the fed-back echo of each chunk before it is written.
    virtual void preFeedbackProcess(float* /*buffer*/, unsigned long /*frames*/, unsigned long /*channel*/) {}

    // Chunk-level access for owners that route several lines themselves.
    void read(unsigned long channel, const float* timesSeconds, float* out, unsigned long frames);
    void write(unsigned long channel, const float* in, unsigned long frames);

    float getMaximumTimeMs() const { return maximumTimeMs; }

private:
    float maximumTimeMs;
    std::vector<DelayWrite> writers;
    std::vector<DelayRead> readers;
    std::vector<float> timeBuffer; // seconds
    std::vector<float> readBuffer;
};
