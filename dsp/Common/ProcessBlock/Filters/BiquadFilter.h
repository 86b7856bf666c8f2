#pragma once
#include "Common/Math/BiquadState.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

namespace ZeloraDSP
{
enum class BiquadFilterType : int
{
    LowPass = 0,
    HighPass = 1,
    BandPass = 2,
    Notch = 3,
    Peak = 4,
    LowShelf = 5,
    HighShelf = 6,
    AllPass = 7,
};

// Coefficients of one biquad section:
// y[n] = a0 x[n] + a1 x[n-1] + a2 x[n-2] - b1 y[n-1] - b2 y[n-2].
struct BiquadCoefficients
{
    float sampleRate = 44100.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a0 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;

    // Resonance is a level in dB (0 dB gives Q = 1). The peak filter takes its
    // level from `gain`; every other type, the shelves included, takes it from
    // `resonance`. A type outside 0..7 leaves the coefficients unchanged.
    void calculateParams(float frequency, float resonance, float gain, BiquadFilterType type);

    // Magnitude of the response at x times the Nyquist frequency.
    double magnitudeForFrequency(double x) const;
};

struct BiquadFilterParameters
{
    ParameterSlot frequency; // Hz
    ParameterSlot resonance; // dB
    ParameterSlot gain;      // dB
};

// Cascade of identical biquad sections with a history per channel and section.
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    explicit BiquadFilter(BiquadFilterType type = BiquadFilterType::LowPass, int maximumSections = 1);
    ~BiquadFilter() override;
    BiquadFilter(const BiquadFilter&) = delete;
    BiquadFilter& operator=(const BiquadFilter&) = delete;

    void init(int channels, double rate) override;
    void clear() override;

    // Settings are read once per call, or once per 64-frame stretch when both
    // frequency and resonance come from buffers.
    void process(float* buffer, unsigned long frames, unsigned long channel,
                 BiquadFilterParameters parameters) override;
    void process(float* buffer, unsigned long frames, unsigned long channel, float* frequency, float* resonance,
                 float* gain);
    // One stretch with fixed settings.
    void processFilter(float* buffer, unsigned long frames, unsigned long channel, float frequency, float resonance,
                       float gain);

    void setType(BiquadFilterType newType);
    // Number of sections run in series, at most the maximum given at construction.
    void setOrder(int n);

    // Runs the sections through SignalProcessing::biquadBlocked: faster, the
    // same response up to rounding. For control signals, where a few ulp and
    // a dependence on the call split do not matter.
    void setBlockedRecursion(bool on) { blockedRecursion = on; }
    BiquadFilterType getType() const { return type; }
    int getOrder() const { return sections; }
    const BiquadCoefficients& getCoefficients() const { return coefficients; }

private:
    void createStates();
    void destroyStates();
    BiquadState* stateFor(unsigned long channel, int section) const;

    std::vector<BiquadState*> states;
    BiquadFilterType type;
    int sections = 1;
    int maximumSections;
    float lastFrequency = 0.0f;
    float lastResonance = 0.0f;
    float lastGain = 0.0f;
    bool dirty = false;
    bool blockedRecursion = false;
    int lastType = 0;
    BiquadCoefficients coefficients;
    // Channel count the states were created for (the public field may change).
    int stateChannels = 0;
};
} // namespace ZeloraDSP
