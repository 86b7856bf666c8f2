/*
 * Builds the product's fixed tables at static initialisation. These are the rhythm patterns,
 * written as step strings; the play modes offered, in parameter order; and the parameters that
 * modulation can reach. Each table is a global const built once and only read after that.
 */
#include "ArpConstants.h"

#include <string_view>

namespace
{
using Modes = ZeloraDSP::ArpeggiatorPlayModes;

// Written as x (play) and . (skip), so the table reads like a step grid.
std::vector<ArpPattern> buildPatterns()
{
    static constexpr std::string_view kSteps[] = {
        "x",        "xx.",      "xx..",     "xxx.",     "xx...",    "x.x..",    "xxx..",    "xx.x.",    "xxxx.",
        "xx....",   "x.x...",   "xxx...",   "xx.x..",   "x.xx..",   "xxxx..",   "xxx.x.",   "xxxxx.",   "xx.....",
        "x.x....",  "xxx....",  "x..x...",  "xx.x...",  "x.xx...",  "xxxx...",  "xx..x..",  "x.x.x..",  "xxx.x..",
        "xx.xx..",  "x.xxx..",  "xxxxx..",  "xx.x.x.",  "xxxx.x.",  "xxx.xx.",  "xxxxxx.",  "xx......", "x.x.....",
        "xxx.....", "x..x....", "xx.x....", "x.xx....", "xxxx....", "xx..x...", "x.x.x...", "xxx.x...", "x..xx...",
        "xx.xx...", "x.xxx...", "xxxxx...", "x.x..x..", "xxx..x..", "xx.x.x..", "x.xx.x..", "xxxx.x..", "x.x.xx..",
        "xxx.xx..", "xx.xxx..", "x.xxxx..", "xxxxxx..", "xxx.x.x.", "xx.xx.x.", "xxxxx.x.", "xxxx.xx.", "xxxxxxx.",
    };
    std::vector<ArpPattern> patterns;
    patterns.reserve(std::size(kSteps));
    for (std::string_view steps : kSteps)
    {
        ArpPattern pattern;
        pattern.reserve(steps.size());
        // Only 'x' plays, and any other character is a skipped step, so a pattern's length is its
        // string's length. Example: "xx." gives {true, true, false}.
        for (char step : steps)
            pattern.push_back(step == 'x');
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}
} // namespace

const std::vector<ArpPattern> patternList = buildPatterns();

// Reversed, Down, the back-and-forth modes and Diverge are left out: the
// `Reversed` and `ForwardAndBackward` parameters give those directions.
const ZeloraDSP::ArpeggiatorPlayModeList arpModes = {
    Modes::Normal,    Modes::Up,        Modes::Walk,      Modes::Climb,       Modes::Trance3,
    Modes::Trance4,   Modes::Trance3Up, Modes::Trance4Up, Modes::Vastrello,   Modes::Converge,
    Modes::Pinky,     Modes::Thumb,     Modes::Brakkon,   Modes::Continue,    Modes::Lunerai,
    Modes::Gratitude, Modes::Ternarium, Modes::Random,    Modes::RandomOther, Modes::RandomOnce,
};

// An immediately invoked lambda, so the list is complete before anything reads it.
const std::vector<ZeloraDSP::ParameterElement> modulatedParameters = [] {
    static constexpr unsigned long kIndices[] = {18, 7,  9,  8,  26, 27, 11, 17, 22, 19,  23, 35, 36,
                                                 24, 25, 14, 15, 30, 31, 32, 29, 42, 40,  41, 44, 45,
                                                 48, 50, 56, 54, 55, 58, 59, 62, 64, 106, 108};
    std::vector<ZeloraDSP::ParameterElement> elements;
    elements.reserve(std::size(kIndices));
    // Each listed index is paired with true.
    for (unsigned long index : kIndices)
        elements.push_back({index, true});
    return elements;
}();
