#pragma once
#include <cstdint>

namespace ZeloraDSP
{
// Tempo, time signature and musical position of the host block, handed by
// value to every tempo-synced stage.
struct MusicalContextStruct
{
    double tempo = 120.0;
    double timeSignatureNumerator = 4.0;
    int64_t timeSignatureDenominator = 4;
    double ppqPosition = 0.0;
    // Completes the layout; nothing in this system reads or writes them.
    double reserved1 = 0.0;
    double reserved2 = 0.0;
};

// Play state of the host block, passed beside the musical context.
struct TransportStateStruct
{
    bool playing = false;
    double timeInSamples = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};
} // namespace ZeloraDSP
