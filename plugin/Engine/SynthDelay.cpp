/*
 * Processes one channel in place per call: it turns the time parameter into seconds, then works in
 * chunks, reading echoes from one or two delay lines, building and filtering the feedback, writing
 * it back and finally mixing the wet buffer into the dry signal. The lines and filters keep
 * per-channel state, while the scratch vectors are shared and overwritten on every call, so
 * channels must be processed one after another. init must run before process, since it sets the
 * channel count and sample rate used by the guards and the filters.
 */
#include "SynthDelay.h"

#include "ArpParameterIndex.h"
#include "Common/Math/ScopedNoDenormals.h"

#include <algorithm>
#include <cmath>

using namespace ZeloraDSP;

SynthDelay::SynthDelay()
    : timeBuffer(kMaxFrames, 0.0f),
      tap1(kMaxFrames, 0.0f),
      tap2(kMaxFrames, 0.0f),
      feedbackInput(kMaxFrames, 0.0f),
      wet(kMaxFrames, 0.0f)
{
}

void SynthDelay::init(int channels, double rate)
{
    ProcessBlock::init(channels, rate);
    mixer.init(channels, rate);
    line1.init(channels, rate);
    line2.init(channels, rate);
    lowPassFilter.init(channels, rate);
    highPassFilter.init(channels, rate);
    mixer.equalGain = true;
    mixer.powerCurve = false;
    lowPassFilter.subBlockSize = 1024;
    highPassFilter.subBlockSize = 1024;
}

void SynthDelay::clear()
{
    line1.clear();
    line2.clear();
    lowPassFilter.clear();
    highPassFilter.clear();
}

void SynthDelay::updateParameter(unsigned long index, float value)
{
    // Rounding makes any value from 0.5 up to just under 1.5 count as on, so 0.6 and 1.4 switch a
    // flag on, while 0, 0.4 and 2 switch it off.
    const bool on = std::round(value) == 1.0f;
    switch (index)
    {
    case ArpParameterIndex::kSynthDelayState:
        enabled = on;
        break;
    case ArpParameterIndex::kSynthDelayPingPong:
        pingPong = on;
        break;
    case ArpParameterIndex::kSynthDelaySyncMode:
        sync = on;
        break;
    default:
        break;
    }
}

void SynthDelay::setTempo(float bpm)
{
    // Infinities fail isfinite and NaN fails the comparison, so neither one replaces the stored
    // tempo.
    if (bpm > 0.0f && std::isfinite(bpm))
        tempo = bpm;
}

void SynthDelay::filterFeedback(float* buffer, unsigned long frames, unsigned long channel, float highPassHz,
                                float lowPassHz)
{
    const ParameterSlot resonance = ParameterSlot::constant(-3.0f);
    const ParameterSlot gain = ParameterSlot::constant(0.0f);
    highPassFilter.process(buffer, frames, channel, {ParameterSlot::constant(highPassHz), resonance, gain});
    lowPassFilter.process(buffer, frames, channel, {ParameterSlot::constant(lowPassHz), resonance, gain});
}

void SynthDelay::process(float* signal, unsigned long frames, unsigned long channel, SynthDelayParameters p)
{
    if (!enabled)
    {
        // wasEnabled limits the clear to the first call after switching off; clear() empties every
        // channel's lines and filters, so a later channel's call finds nothing left to clear.
        if (wasEnabled)
        {
            clear();
            wasEnabled = false;
        }
        return;
    }
    wasEnabled = true;
    // The scratch vectors hold kMaxFrames samples, so any samples past that are left untouched. An
    // unknown channel also returns with the signal unchanged.
    frames = std::min(frames, kMaxFrames);
    if (frames == 0 || channel >= static_cast<unsigned long>(channelCount))
        return;

    ScopedNoDenormals noDenormals;

    // Delay times in seconds.
    if (sync)
    {
        // At 120 bpm a bar lasts 0.5 s times 4, which is 2 s, so a sync time of 0.25 gives a 0.5 s
        // delay.
        const float secondsPerBar = 60.0f / tempo * 4.0f;
        for (unsigned long i = 0; i < frames; ++i)
            timeBuffer[i] = p.syncTime.at(i) * secondsPerBar;
    }
    else
    {
        // Free time is in milliseconds: 350 becomes 0.35 s.
        for (unsigned long i = 0; i < frames; ++i)
            timeBuffer[i] = p.freeTime.at(i) * 0.001f;
    }

    // The feedback filters take the block's first cutoff, kept below Nyquist
    // so that low sample rates do not make them unstable.
    const float nyquistBound = static_cast<float>(sampleRate) * 0.49f;
    // At 48 kHz the upper bound is 23520 Hz; the lower bound of 1 Hz keeps both cutoffs positive.
    const float highPassHz = std::clamp(p.highPass.at(0), 1.0f, nyquistBound);
    const float lowPassHz = std::clamp(p.lowPass.at(0), 1.0f, nyquistBound);

    // Each chunk is read from the lines before its feedback is written back, so a read only sees
    // samples written by earlier chunks or calls.
    for (unsigned long m = 0; m < frames; m += kChunk)
    {
        const unsigned long n = std::min(kChunk, frames - m);
        const float* times = timeBuffer.data() + m;
        float* t1 = tap1.data() + m;
        float* t2 = tap2.data() + m;
        float* in = feedbackInput.data() + m;
        float* w = wet.data() + m;
        const float* x = signal + m;

        line1.read(channel, times, t1, n);
        // Single line: the wet output is the raw tap, and the dry input plus the scaled tap is
        // filtered before it goes back in, so each round trip filters an echo once more.
        if (!pingPong)
        {
            for (unsigned long i = 0; i < n; ++i)
            {
                w[i] = t1[i];
                in[i] = x[i] + t1[i] * p.feedback.at(m + i);
            }
            filterFeedback(in, n, channel, highPassHz, lowPassHz);
            line1.write(channel, in, n);
            continue;
        }

        // Ping-pong: line 1 carries the odd echoes, line 2 the even ones;
        // the width pans them between the channels.
        line2.read(channel, times, t2, n);
        // pan runs from 0 at width -1, where each channel hears only the other channel's line,
        // through 0.5 at width 0, to 1, where it hears only its own. The wet mix is taken before
        // the taps are scaled, so the first echo arrives at full level.
        for (unsigned long i = 0; i < n; ++i)
        {
            const float pan = (p.stereo.at(m + i) + 1.0f) * 0.5f;
            const float own = channel == 0 ? t1[i] : t2[i];
            const float other = channel == 0 ? t2[i] : t1[i];
            w[i] = own * pan + other * (1.0f - pan);
            const float fb = p.feedback.at(m + i);
            t1[i] *= fb;
            t2[i] *= fb;
            in[i] = x[i] + t2[i];
        }
        filterFeedback(in, n, channel, highPassHz, lowPassHz);
        line1.write(channel, in, n);
        line2.write(channel, t1, n);
    }

    // The mix runs once over the whole block after every chunk is done, blending the dry signal in
    // place with the wet buffer.
    mixer.process(signal, wet.data(), signal, frames, p.mix);
}
