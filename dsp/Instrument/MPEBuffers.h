#pragma once
#include "Common/Parameters/ParameterRamper.h"

namespace ZeloraDSP
{
// Per-channel expression values (note-off velocity, pitch bend, pressure,
// timbre, extra modulation) as ramped per-sample buffers for a polyphonic
// synthesiser. Setters may run on any thread; the getters belong to the
// thread that renders.
class MPEBuffers
{
public:
    static constexpr int kChannels = 16;

    struct MPEChannelBuffers
    {
        ParameterRamper noteOffVelocity;
        ParameterRamper pitchBend;
        ParameterRamper pressure;
        ParameterRamper timbre;
        ParameterRamper extraModulation;
    };

    void init(double rate) { sampleRate = rate; }

    // Sixteen values, one per channel, each shaped by the tension curve.
    void setNoteOffVelocities(const float* values, float curve);
    void setPitchBendPositions(const float* values, float curve);
    void setPressures(const float* values, float curve);
    void setTimbres(const float* values, float curve);
    void setExtraModulations(const float* values, float curve);

    // The channel's buffer for a block of `frames` frames; a new value ramps
    // in over 12.5 ms, extra modulation jumps.
    float* getNoteOffVelocity(unsigned long channel, unsigned long frames);
    float* getPitchBendPosition(unsigned long channel, unsigned long frames);
    float* getPressure(unsigned long channel, unsigned long frames);
    float* getTimbre(unsigned long channel, unsigned long frames);
    float* getExtraModulation(unsigned long channel, unsigned long frames);

    double sampleRate = 44100.0;
    MPEChannelBuffers channels[kChannels];

private:
    using Member = ParameterRamper MPEChannelBuffers::*;
    void set(Member member, const float* values, float curve);
    float* get(Member member, unsigned long channel, unsigned long frames, bool ramped);
};
} // namespace ZeloraDSP
