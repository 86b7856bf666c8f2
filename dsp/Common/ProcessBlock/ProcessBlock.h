#pragma once

namespace ZeloraDSP
{
// One continuously variable parameter of a block call: a constant, or one
// value per frame when useBuffer is set.
struct ParameterSlot
{
    float value = 0.0f;
    float* buffer = nullptr;
    bool useBuffer = false;
    // The caller knows the buffer holds buffer[0] over the block: checks for
    // a constant or zero buffer need not scan it.
    bool bufferConstant = false;

    static ParameterSlot constant(float v) { return {v, nullptr, false}; }
    // A slot over a raw pointer: per-sample when the pointer is set.
    static ParameterSlot fromBuffer(float* b, bool holdsOneValue = false)
    {
        return {0.0f, b, b != nullptr, b != nullptr && holdsOneValue};
    }

    float at(unsigned long i) const { return useBuffer ? buffer[i] : value; }
};

// Base of every signal-rate object: knows sample rate and channel count and
// renders or transforms up to 4096 frames per call.
class ProcessBlock
{
public:
    static constexpr unsigned long kMaxFrames = 4096;

    virtual ~ProcessBlock() = default;

    virtual void init(int channels, double rate)
    {
        channelCount = channels;
        sampleRate = rate;
    }

    // Resets running state (phases, histories, held values); keeps settings.
    virtual void clear() {}

    // Turns periods in milliseconds into per-sample phase increments.
    void getIncrementFor(const float* periodsMs, float* increments, unsigned long n) const;

    double sampleRate = 44100.0;
    int channelCount = 2;
    unsigned long subBlockSize = 64;
};

// One object serves every channel; running state is kept per channel.
template <typename P>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process(float* buffer, unsigned long frames, unsigned long channel, P parameters) = 0;
};

// A block with a single running state.
template <typename P>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process(float* buffer, unsigned long frames, P parameters) = 0;
};
} // namespace ZeloraDSP
