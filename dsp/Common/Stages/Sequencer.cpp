/*
 * A stepped sequencer that holds a value per trigger. The constructor guarantees at least one step
 * and setLength keeps length within 1..steps, so wrapToLength always yields a valid index. process
 * walks the block sample by sample: a trigger draws a random offset and picks the next step
 * (synced: the step at the beat position), and the held value is written every sample.
 */
#include "Common/Stages/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZeloraDSP
{
Sequencer::Sequencer(unsigned long count)
    : values(std::max<unsigned long>(count, 1), 0.0f), length(static_cast<int>(values.size()))
{
}

void Sequencer::setLength(unsigned long newLength)
{
    // 0 would divide by zero, more than the steps would read past them.
    length = static_cast<int>(std::clamp<unsigned long>(newLength, 1, values.size()));
}

void Sequencer::updateContext(MusicalContextStruct context, TransportStateStruct)
{
    tempo = context.tempo;
    beatPosition = context.ppqPosition;
}

void Sequencer::reset()
{
    step = resetStep;
    currentValue = 0.0f;
    randomOffset = 0.0f;
    triggerCount = 0;
}

double Sequencer::beatsPerSample() const
{
    // At 120 BPM and 48000 Hz: 120 / 60 / 48000 ≈ 4.17e-5 beats per sample; a zero rate gives 0,
    // not infinity.
    const double b = tempo / 60.0 / sampleRate;
    return std::isfinite(b) ? b : 0.0;
}

int64_t Sequencer::stepAt(double stepPosition)
{
    // NaN, infinities and huge positions return 0, so the cast below stays in range.
    if (!(std::fabs(stepPosition) < 1.0e15))
        return 0;
    return static_cast<int64_t>(std::floor(stepPosition));
}

int Sequencer::wrapToLength(int64_t index) const
{
    // C++ keeps the sign of %, so -3 with length 16 gives -3, then 13.
    const int64_t wrapped = index % length;
    return static_cast<int>(wrapped < 0 ? wrapped + length : wrapped);
}

void Sequencer::process(float* trigger, float* output, unsigned long frames, unsigned long offset)
{
    const double b = beatsPerSample();
    const double start = beatPosition + static_cast<double>(offset) * b;
    for (unsigned long i = 0; i < frames; ++i)
    {
        // The position at the end of the sample, as the clock places its steps.
        const double position = start + static_cast<double>(i + 1) * b;
        if (trigger != nullptr && trigger[i] > 0.0f)
        {
            // The draw is centred on 0, doubled, and scaled by the randomness percent.
            randomOffset = (static_cast<float>(std::rand()) * 0x1p-31f - 0.5f) * 2.0f * randomness / 100.0f;
            if (synced)
                step = wrapToLength(stepAt(position * stepsPerBeat));
            else if (++triggerCount >= triggersPerStep)
            {
                // step starts at -1, so the first counted trigger gives wrap(0) = step 0.
                step = wrapToLength(static_cast<int64_t>(step) + 1);
                triggerCount = 0;
            }
            // Before any step is taken, step is -1 and the value is 0.
            currentValue = step >= 0 && static_cast<size_t>(step) < values.size()
                               ? randomOffset + values[static_cast<size_t>(step)]
                               : 0.0f;
        }
        output[i] = currentValue;
    }
    beatPosition = start + static_cast<double>(frames) * b;
}
} // namespace ZeloraDSP
