#pragma once

#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

#include "Instrument/MusicalContext.h"

// Turns the host's play head into the musical context and transport state of
// each block, including hosts that leave out the song position.
//
// Some LV2 hosts give tempo, time signature, bar count and sample time but no
// beat position, and some send a position only when the transport changes, so
// the play head reports nothing on the blocks in between. The missing beat
// position is then carried forward from the last block that was known, at its
// tempo, so the arpeggio stays on the host's grid.
//
// The class keeps its own copy of everything it writes, so the caller may pass
// fresh structs each block. Until a position has been seen it writes nothing.
class HostTransport
{
public:
    // prepareToPlay: forgets everything learnt, keeps the last valid tempo
    // (120 before any).
    void reset(double sampleRate);

    // Audio thread, once per host block, before the block is rendered.
    // playHead may be null. Writes what the block's transport is into context
    // and transport. Never allocates or locks.
    void update(juce::AudioPlayHead* playHead, int numSamples, ZeloraDSP::MusicalContextStruct& context,
                ZeloraDSP::TransportStateStruct& transport);

private:
    void apply(const juce::AudioPlayHead::PositionInfo& position);
    void advance();
    double derivedPpq(const juce::AudioPlayHead::PositionInfo& position, double clockNow, bool continues) const;
    double beatsIn(double samples, double bpm) const { return samples / sampleRate * bpm / 60.0; }

    double sampleRate = 44100.0;
    double lastValidTempo = 120.0;

    // What was last written; meaningful once `known`.
    bool known = false;
    ZeloraDSP::MusicalContextStruct context;
    ZeloraDSP::TransportStateStruct transport;
    int64_t previousBlockLength = 0;

    // Sample time of the last block's first sample: the host's when it gave
    // one, else counted from the blocks played.
    double clock = 0.0;

    // The beat position is derived from here while the sample time runs on
    // without a jump. Moved only when the host gives a beat position, the
    // time jumps or the tempo changes, so long runs add no rounding error.
    double anchorClock = 0.0;
    double anchorPpq = 0.0;
    double anchorTempo = 120.0;
};
