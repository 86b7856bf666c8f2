/*
 * Renders one preview voice as three operators: modulators 1 and 2 sum their phase offsets, and
 * that sum drives carrier 0. Voices can borrow shared envelope, work and frequency scratch
 * buffers, so they must render one after another. Each block, render turns the velocity and pitch
 * control buffers into peak and frequency and fills the output. process then copies that output
 * only while the voice is computing.
 */
#include "ArpMonoSynth.h"

#include <algorithm>
#include <cmath>

using namespace ZeloraDSP;

namespace
{
// Semitones to Hz: 69 gives 440.
float pitchToFrequency(float pitch)
{
    // 0.057762265 is ln(2)/12, so every 12 semitones doubles the frequency; pitch 0 gives 8.1758
    // Hz.
    return 8.1757994f * std::exp(0.057762265f * pitch);
}
} // namespace

// If any one scratch pointer is null, the voice allocates 3 * kMaxFrames floats and splits them
// into thirds, ignoring all three pointers. Otherwise ownScratch stays empty and the shared
// buffers are used.
ArpMonoSynth::ArpMonoSynth(float* envelopeScratch, float* workScratch, float* frequencyScratch)
    : ownScratch(envelopeScratch && workScratch && frequencyScratch ? 0 : 3 * kMaxFrames, 0.0f),
      envelopeBuffer(ownScratch.empty() ? envelopeScratch : ownScratch.data()),
      workBuffer(ownScratch.empty() ? workScratch : ownScratch.data() + kMaxFrames),
      frequencyBuffer(ownScratch.empty() ? frequencyScratch : ownScratch.data() + 2 * kMaxFrames),
      operators{SynthOperator(envelopeBuffer, workBuffer), SynthOperator(envelopeBuffer, workBuffer),
                SynthOperator(envelopeBuffer, workBuffer)},
      amplitude(kMaxFrames, 0.0f),
      modulationSum(kMaxFrames, 0.0f),
      output(kMaxFrames, 0.0f)
{
}

void ArpMonoSynth::init(int channels, double rate)
{
    MonoSynth::init(channels, rate);
    for (auto& op : operators)
        op.init(channels, rate);
}

void ArpMonoSynth::clear()
{
    for (auto& op : operators)
        op.clear();
}

bool ArpMonoSynth::isFinished()
{
    // Only the carrier's envelope decides when the voice is finished, and only at exactly 0.
    return operators[0].envelope.getValue() == 0.0f;
}

void ArpMonoSynth::process(float* out, unsigned long frames, unsigned long /*channel*/)
{
    // output holds kMaxFrames samples, so a longer request is cut to that length.
    frames = std::min(frames, kMaxFrames);
    // A voice that did not render this block is silent, whatever it rendered before.
    if (computing)
        std::copy(output.begin(), output.begin() + static_cast<long>(frames), out);
    else
        std::fill(out, out + frames, 0.0f);
}

bool ArpMonoSynth::checkIsComputing()
{
    // The voice keeps running while its note has velocity, the carrier still sounds, or the block
    // opens with the gate high.
    if (currentNote.velocity > 0 || !isFinished() || gateBuffer[0] != 0.0f)
    {
        active = true;
        return true;
    }
    active = !pendingNotes.empty();
    // Falling idle: start the next note from a clean state.
    if (computing && pendingNotes.empty())
        clear();
    return active;
}

void ArpMonoSynth::releaseNow()
{
    for (auto& op : operators)
        op.envelope.releaseNow();
}

void ArpMonoSynth::render(unsigned long frames, const std::array<OperatorSettings, kOperators>& settings)
{
    frames = std::min(frames, kMaxFrames);
    if (frames == 0)
        return;

    // peak = (x + velocity * (127 - x)) / 127, x = 127 - 1.27 * sensitivity.
    const float x = 127.0f - 1.27f * velocitySensitivity;
    // Example: sensitivity 50 gives x = 63.5, so the peak runs from 0.5 at velocity 0 to 1.0 at
    // velocity 1. Sensitivity 0 gives every note a peak of 1.
    const float peakScale = (127.0f - x) / 127.0f;
    const float peakOffset = x / 127.0f;

    SynthOperatorParameters p;
    p.trigger = triggerBuffer.data();
    // With constant controls, only the first sample is read, which saves an exp call per sample.
    if (controlsConstant)
    {
        p.gate = ParameterSlot::constant(gateBuffer[0]);
        p.peak = ParameterSlot::constant(peakOffset + velocityBuffer[0] * peakScale);
        p.frequency = ParameterSlot::constant(pitchToFrequency(pitchBuffer[0]));
    }
    else
    {
        for (unsigned long i = 0; i < frames; ++i)
        {
            amplitude[i] = peakOffset + velocityBuffer[i] * peakScale;
            frequencyBuffer[i] = pitchToFrequency(pitchBuffer[i]);
        }
        p.gate = ParameterSlot::fromBuffer(gateBuffer.data());
        p.peak = ParameterSlot::fromBuffer(amplitude.data());
        p.frequency = ParameterSlot::fromBuffer(frequencyBuffer);
    }

    // The modulators add their phase offsets into one sum; silent ones add nothing.
    bool modulated = false;
    // Each modulator is told whether an earlier one already sounded this block, and returns
    // whether it sounded itself.
    for (int m = 1; m < kOperators; ++m)
    {
        p.decay = settings[m].decay;
        p.ratio = settings[m].ratio;
        p.amount = settings[m].amount;
        const bool sounding = operators[m].render(modulationSum.data(), frames, p, modulated);
        modulated = modulated || sounding;
    }

    p.decay = settings[0].decay;
    p.ratio = settings[0].ratio;
    p.amount = settings[0].amount;
    // With no modulator sounding, the carrier gets no phase input rather than reading the sum
    // buffer.
    p.phaseModulation = modulated ? modulationSum.data() : nullptr;
    operators[0].process(output.data(), frames, p);
}
