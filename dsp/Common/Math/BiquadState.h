#pragma once

namespace ZeloraDSP
{
// History of one biquad section.
class BiquadState
{
public:
    virtual ~BiquadState() = default;
    virtual void clear() = 0;
    virtual void clearBadStateValue() = 0;
};

// History laid out as two sample arrays: entries 0 and 1 hold the previous
// call's last two samples (oldest first), entries 2.. the current call.
class AccelerateBiquadState : public BiquadState
{
public:
    static constexpr unsigned long kCapacity = 4098;

    AccelerateBiquadState() { clear(); }
    void clear() override;
    // Zeroes history values that are denormal-small, huge, infinite or NaN so
    // that a blown-up or decayed filter recovers silence on the next call.
    void clearBadStateValue() override;

    float input[kCapacity];
    float output[kCapacity];

    // The blocked recursion's tables, made for the feedback coefficients
    // (bit patterns) in tableFeedback; they depend on nothing else, so they
    // outlive clear().
    struct BlockedTables
    {
        bool made = false;
        unsigned feedback[2] = {0, 0};
        float response[4][4];
        float previous[4][4];
        float before[4][4];
        double lastToLast = 0.0, beforeToLast = 0.0, lastToBeforeLast = 0.0, beforeToBeforeLast = 0.0;
    };
    BlockedTables blocked;
};
} // namespace ZeloraDSP
