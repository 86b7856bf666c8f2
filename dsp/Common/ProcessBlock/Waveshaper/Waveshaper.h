/*
 * Declares a per-channel waveshaper built on MultiChannelProcessBlock with WaveshaperParameters,
 * together with the curve list it switches on. The curve, sine and sign settings are plain fields
 * set between calls. The DC filter object exists only when the constructor asks for it, and
 * prepare toggles the enabled flag while it probes the curve.
 */
#pragma once
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <array>
#include <memory>
#include <vector>

namespace ZeloraDSP
{
struct WaveshaperParameters
{
    ParameterSlot drive; // the curve's amount
    // Scale and rate of the sine term added after the curve; both are read per sample.
    ParameterSlot addSineAmount;
    ParameterSlot addSineFrequency;
    ParameterSlot offset; // percent
};

// Static transfer curves with an input offset, an optional added sine and a
// 20 Hz DC-blocking high-pass.
class Waveshaper : public MultiChannelProcessBlock<WaveshaperParameters>
{
public:
    // The enumerators number the values processCurve switches on; setCurve accepts any int, and a
    // value outside them shapes nothing.
    enum Curve : int
    {
        kHardClip = 0,
        kSoftClip,
        kTanh,
        kExp,
        kSin,
        kPolynomialOrder2,
        kPolynomialOrder3,
        kPolynomialOrder4,
        kPolynomialOrder5,
        kSigmoid,
        kPow,
        kAsym1,
        kKneedLimiter,
    };

    explicit Waveshaper(bool dcFilterEnabled);

    void init(int channels, double rate) override;
    void clear() override;
    void process(float* buffer, unsigned long frames, unsigned long channel, WaveshaperParameters parameters) override;

    // Settles every channel's DC filter on the curve's output for silence.
    void prepare(WaveshaperParameters parameters);

    void setCurve(int newCurve) { curve = newCurve; }
    int getCurve() const { return curve; }
    void setAddSineEnabled(bool enabled) { addSineEnabled = enabled; }
    // Selects the sign of the sigmoid's factor.
    void setPositiveSign(bool positive) { positiveSign = positive; }

private:
    void processCurve(float* x, unsigned long n, const ParameterSlot& drive);
    const float* driveValues(const ParameterSlot& drive, unsigned long n);

    void processHardClip(float* x, unsigned long n);
    void processSoftClip(float* x, unsigned long n);
    void processTanh(float* x, unsigned long n, const float* d);
    void processExp(float* x, unsigned long n, const float* d);
    void processSin(float* x, unsigned long n);
    void processPolynomialOrder2(float* x, unsigned long n);
    void processPolynomialOrder3(float* x, unsigned long n);
    void processPolynomialOrder4(float* x, unsigned long n);
    void processPolynomialOrder5(float* x, unsigned long n);
    void processSigmoid(float* x, unsigned long n, const ParameterSlot& drive);
    void processPow(float* x, unsigned long n, const float* d);
    void processAsym1(float* x, unsigned long n, const float* d);
    void processKneedLimiter(float* x, unsigned long n, const float* d);
    void processAddSin(float* x, unsigned long n, const WaveshaperParameters& p);

    int curve = kHardClip;
    bool addSineEnabled = false;
    // prepare also switches this off briefly so that its probe sample skips the filter.
    bool dcFilterEnabled;
    // False by default, so the sigmoid's factor is -0.98 times the clamped drive.
    bool positiveSign = false;
    // Indices 0 to 4 serve the curve helpers, processAddSin and prepare; index 5 holds a constant
    // drive expanded by driveValues.
    std::array<std::vector<float>, 6> scratch;
    // Built only when the DC filter is enabled.
    std::unique_ptr<BiquadFilter> dcFilter;
};
} // namespace ZeloraDSP
