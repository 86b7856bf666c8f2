#pragma once

namespace ZeloraDSP
{
// A musical length as a fraction of one bar of four beats: 1/16 is a
// sixteenth note, 1/1 one bar, 8/1 eight bars. A numerator of 0 means off.
struct SyncRate
{
    int numerator = 0;
    int denominator = 1;

    bool operator==(const SyncRate&) const = default;
};
} // namespace ZeloraDSP
