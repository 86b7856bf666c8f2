#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ZeloraDSP
{
// One way of ordering the held notes into steps: an ordering rule plus flags
// that reverse the result or append the way back.
struct ArpeggiatorPlayMode
{
    // The ordering rule. kAsPlayed keeps the order in which the keys were
    // pressed; every other rule starts from the notes sorted by pitch.
    enum Mode : int
    {
        kAsPlayed = 0,
        kPitch = 1,
        kConverge = 2,
        kWalkUp = 3,
        kClimbUp = 4,
        kPinky = 5,
        kThumb = 6,
        kTrance = 7,
        kTranceUp = 8,
        kVastrello = 9,
        kBrakkon = 10,
        kContinue = 11,
        kLunerai = 12,
        kGratitude = 13,
        kTernarium = 14,
        kRandom = 15,
        kRandomOther = 16,
        kRandomOnce = 17
    };

    enum PlayFlags : int
    {
        kReverse = 1,
        // Append the way back, without repeating the two end steps...
        kBackAndForth = 2,
        // ...unless this flag asks to keep them.
        kRetainEnds = 4
    };

    ArpeggiatorPlayMode(std::string name, Mode mode, std::vector<PlayFlags> flags = {}, int groupSize = 0);

    Mode mode;
    std::string name;
    int flags;
    // Number of repeated low steps of the Trance rules.
    int groupSize;

    // Writes into `order` the step order for `count` steps 0..count-1: the
    // rule, then the reversal and the way back asked for by the flags or by
    // the two settings. `order` is cleared first; it does not reallocate when
    // its capacity is at least maxStepOrderLength(count).
    void buildStepOrder(int count, bool reversed, bool forwardAndBackward, std::vector<int>& order) const;

    // The longest order this mode can produce for `count` steps, way back included.
    std::size_t maxStepOrderLength(std::size_t count) const;

private:
    void appendRuleOrder(int count, std::vector<int>& order) const;
};

using ArpeggiatorPlayModeList = std::vector<ArpeggiatorPlayMode>;

// The named play modes. Inline statics so that tables built from them in other
// translation units at load time see them initialised.
struct ArpeggiatorPlayModes
{
    using M = ArpeggiatorPlayMode;

    static inline const M Normal{"Normal", M::kAsPlayed};
    static inline const M Reversed{"Reversed", M::kAsPlayed, {M::kReverse}};
    static inline const M Up{"Up", M::kPitch};
    static inline const M Down{"Down", M::kPitch, {M::kReverse}};
    static inline const M UpAndDown{"Up & Down", M::kPitch, {M::kBackAndForth}};
    static inline const M DownAndUp{"Down & Up", M::kPitch, {M::kReverse, M::kBackAndForth}};
    static inline const M Walk{"Walk Up", M::kWalkUp};
    static inline const M Climb{"Climb Up", M::kClimbUp};
    static inline const M Converge{"Converge", M::kConverge};
    static inline const M Diverge{"Diverge", M::kConverge, {M::kReverse}};
    static inline const M ConDiverge{"Converge & Diverge", M::kConverge, {M::kBackAndForth}};
    static inline const M Random{"Random", M::kRandom};
    static inline const M RandomOther{"Random Other", M::kRandomOther};
    static inline const M RandomOnce{"Random Once", M::kRandomOnce};
    static inline const M Pinky{"Pinky", M::kPinky};
    static inline const M Thumb{"Thumb", M::kThumb};
    static inline const M Trance3{"Trance 3", M::kTrance, {}, 2};
    static inline const M Trance4{"Trance 4", M::kTrance, {}, 3};
    static inline const M Trance3Up{"Trance 3 Up", M::kTranceUp, {}, 2};
    static inline const M Trance4Up{"Trance 4 Up", M::kTranceUp, {}, 3};
    static inline const M Vastrello{"Vastrello", M::kVastrello};
    static inline const M Brakkon{"Brakkon", M::kBrakkon};
    static inline const M Continue{"Continue", M::kContinue};
    static inline const M Lunerai{"Lunerai", M::kLunerai};
    static inline const M Gratitude{"Gratitude", M::kGratitude};
    static inline const M Ternarium{"Ternarium", M::kTernarium};
};
} // namespace ZeloraDSP
