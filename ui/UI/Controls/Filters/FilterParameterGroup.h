#pragma once

namespace ZeloraDSP
{
class Parameter;
}

// The parameters of one filter of a double filter display, each null when
// the filter has none.
struct FilterParameterGroup
{
    ZeloraDSP::Parameter* frequency = nullptr; // Hz
    ZeloraDSP::Parameter* resonance = nullptr; // dB
    ZeloraDSP::Parameter* gain = nullptr;      // dB
    ZeloraDSP::Parameter* onOff = nullptr;
};
