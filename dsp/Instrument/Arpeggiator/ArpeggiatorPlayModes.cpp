/*
 * Turns a play mode into a list of step indices 0..count-1. appendRuleOrder writes the rule's
 * order, using walkMoves or walkToLast for the rules driven by a cyclic move table. buildStepOrder
 * then reverses that order and appends the way back, as the mode's flags or the caller's settings
 * ask. maxStepOrderLength bounds the result so a caller can reserve the vector once. Every move
 * table gains one step per full cycle, which keeps each walk finite.
 */
#include "Instrument/Arpeggiator/ArpeggiatorPlayModes.h"

#include <algorithm>
#include <utility>

namespace ZeloraDSP
{
namespace
{
// Walks a cyclic table of moves from `start`, pushing every position reached,
// and stops at the first move that would leave 0..count-1.
template <std::size_t N>
void walkMoves(const int (&moves)[N], int start, int count, std::vector<int>& order)
{
    // Example with kTernariumMoves, start 0 and count 5: 0, 1, 4, 3, 2, 4, 1, 2; the next move of
    // +3 would reach 5, so the walk ends there.
    int p = start;
    order.push_back(p);
    for (std::size_t s = 0;; s = (s + 1) % N)
    {
        const int next = p + moves[s];
        if (next < 0 || next > count - 1)
            return;
        p = next;
        order.push_back(p);
    }
}

// Like walkMoves, but stops as soon as the last step has been pushed, or when
// a move runs past the end.
template <std::size_t N>
void walkToLast(const int (&moves)[N], int count, std::vector<int>& order)
{
    // Example with kWalkMoves and count 4: 0, 2, 1, 3, and the loop stops on reaching 3. With
    // count 2 the first move lands on 2, so the order is only 0. Only p >= count ends a walk
    // early; both shown tables open with a positive move from 0, so p does not fall below 0.
    int p = 0;
    order.push_back(p);
    for (std::size_t s = 0; p != count - 1; s = (s + 1) % N)
    {
        p += moves[s];
        if (p >= count)
            return;
        order.push_back(p);
    }
}

constexpr int kWalkMoves[] = {2, -1};
constexpr int kContinueMoves[] = {2, 2, -3};
constexpr int kGratitudeMoves[] = {2, 1, -3, 1, -2, 2};
constexpr int kTernariumMoves[] = {1, 3, -1, -1, 2, -3};
constexpr int kBrakkonOpening[] = {0, 1, 0, 1};
constexpr int kBrakkonMoves[] = {-2, 3};
} // namespace

ArpeggiatorPlayMode::ArpeggiatorPlayMode(std::string name_, Mode mode_, std::vector<PlayFlags> flags_, int groupSize_)
    : mode(mode_), name(std::move(name_)), flags(0), groupSize(groupSize_)
{
    // The flag list becomes one bit mask, so a duplicate flag changes nothing.
    for (PlayFlags f : flags_)
        flags |= f;
}

std::size_t ArpeggiatorPlayMode::maxStepOrderLength(std::size_t count) const
{
    // The table walks gain one step every six moves; Trance plays its low
    // group again before every rising step.
    std::size_t rule = 6 * count + 8;
    // Example: count 4 gives a rule of 32 and a result of 64. The doubling leaves room for the way
    // back, which at most repeats the whole order.
    if (mode == kTrance)
        rule = std::max(rule, (static_cast<std::size_t>(std::max(groupSize, 0)) + 1) * count + 8);
    return 2 * rule;
}

void ArpeggiatorPlayMode::buildStepOrder(int count, bool reversed, bool forwardAndBackward,
                                         std::vector<int>& order) const
{
    order.clear();
    appendRuleOrder(count, order);

    // The mode's kReverse and the caller's setting each ask for a reversal, but both together
    // still reverse only once.
    if ((flags & kReverse) || reversed)
        std::reverse(order.begin(), order.end());

    // Example with order 0, 1, 2, 3. Without kRetainEnds, indices 2 down to 1 are appended, giving
    // 0, 1, 2, 3, 2, 1, so a looping pattern repeats neither 3 nor 0. With kRetainEnds it becomes
    // 0, 1, 2, 3, 3, 2, 1, 0. A two-step order without kRetainEnds gains nothing.
    if (((flags & kBackAndForth) || forwardAndBackward) && order.size() >= 2)
    {
        const bool retainEnds = (flags & kRetainEnds) != 0;
        const std::ptrdiff_t first = retainEnds ? 0 : 1;
        const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(order.size()) - (retainEnds ? 1 : 2);
        for (std::ptrdiff_t i = last; i >= first; --i)
        {
            // Steps are read by index into a copy, with `last` fixed before the loop, so growing
            // the vector does not change what is read.
            const int step = order[static_cast<std::size_t>(i)];
            order.push_back(step);
        }
    }
}

void ArpeggiatorPlayMode::appendRuleOrder(int n, std::vector<int>& order) const
{
    if (n <= 0)
        return;

    auto inOrder = [&] {
        for (int i = 0; i < n; ++i)
            order.push_back(i);
    };

    switch (mode)
    {
    case kConverge:
    {
        // Alternates the lowest and highest unused steps: count 5 gives 0, 4, 1, 3, 2.
        int low = 0;
        int high = n - 1;
        for (bool takeLow = true; low <= high; takeLow = !takeLow)
            order.push_back(takeLow ? low++ : high--);
        return;
    }
    case kWalkUp:
        walkToLast(kWalkMoves, n, order);
        return;
    case kClimbUp:
        // Overlapping runs of three rising steps, each starting one higher, end at the top: count
        // 4 gives 0, 1, 2, 1, 2, 3.
        for (int i = 0;; ++i)
            for (int d = 0; d < 3; ++d)
            {
                order.push_back(i + d);
                if (i + d == n - 1)
                    return;
            }
    case kPinky:
        // Each lower step is paired with the top one: count 3 gives 0, 2, 1, 2.
        if (n < 2)
            return inOrder();
        for (int i = 0; i <= n - 2; ++i)
        {
            order.push_back(i);
            order.push_back(n - 1);
        }
        return;
    case kThumb:
        // Step 0 comes before every other step: count 3 gives 0, 1, 0, 2.
        if (n < 2)
            return inOrder();
        for (int i = 1; i <= n - 1; ++i)
        {
            order.push_back(0);
            order.push_back(i);
        }
        return;
    case kTrance:
    {
        // The first g steps repeat before each rising step from g up to the top: g 2 and count 4
        // give 0, 1, 2, 0, 1, 3.
        const int g = std::max(groupSize, 0);
        if (n <= g)
            return inOrder();
        for (int rising = g;; ++rising)
        {
            for (int j = 0; j < g; ++j)
                order.push_back(j);
            order.push_back(rising);
            if (rising == n - 1)
                return;
        }
    }
    case kTranceUp:
    {
        const int g = groupSize;
        // With fewer than two repeated steps the walk would never rise.
        if (n <= g || g < 2)
            return inOrder();
        // Each round plays 0, then g steps starting one below where the last round ended, so it
        // rises g - 1 per round: g 2 and count 4 give 0, 1, 2, 0, 2, 3.
        for (int r = g;;)
        {
            order.push_back(0);
            --r;
            for (int j = 0; j < g; ++j)
            {
                order.push_back(r++);
                if (r >= n)
                    return;
            }
        }
    }
    case kVastrello:
        // Plays groups b, b + 1, b - 1, b - 2 for b = 2, 3 and so on, each step capped at the top,
        // until a group touches the top. Count 5 gives 2, 3, 1, 0, 3, 4, 2, 1; count 1 gives 0, 0,
        // 0, 0.
        for (int b = 2;; ++b)
        {
            bool reachedLast = false;
            for (int i : {b, b + 1, b - 1, b - 2})
            {
                const int step = std::min(i, n - 1);
                order.push_back(step);
                reachedLast = reachedLast || step == n - 1;
            }
            if (reachedLast)
                return;
        }
    case kBrakkon:
    {
        // Plays the opening, cut short after as many entries as there are steps. It then walks
        // from p, the index of the last opening entry played, with moves -2 and +3 until it leaves
        // the range. Count 5 gives 0, 1, 0, 1, 3, 1, 4, 2; count 3 gives 0, 1, 0, 2, 0.
        int p = 0;
        for (int k = 0; k < 4; ++k)
        {
            order.push_back(kBrakkonOpening[k]);
            p = k;
            if (k == n - 1)
                break;
        }
        for (std::size_t s = 0; p >= 0 && p < n; s ^= 1)
        {
            order.push_back(p);
            p += kBrakkonMoves[s];
        }
        return;
    }
    case kContinue:
        walkToLast(kContinueMoves, n, order);
        return;
    case kLunerai:
    {
        if (n < 2)
            return inOrder();
        // A walk over all but the top step, each step followed by the top one.
        const int top = n - 1;
        std::size_t s = 0;
        // s flips after each move, so the moves alternate +2 and -1: count 4 gives 0, 3, 2, 3, 1,
        // 3.
        for (int p = 0; p < top; p += kWalkMoves[s], s ^= 1)
        {
            order.push_back(p);
            order.push_back(top);
        }
        return;
    }
    case kGratitude:
        // The walk starts at step 1, which a single step lacks. Count 5 gives 1, 3, 4, 1, 2, 0, 2,
        // 4.
        if (n < 2)
            return inOrder();
        walkMoves(kGratitudeMoves, 1, n, order);
        return;
    case kTernarium:
        walkMoves(kTernariumMoves, 0, n, order);
        return;
    case kAsPlayed:
    case kPitch:
    case kRandom:
    case kRandomOther:
    case kRandomOnce:
        // These rules fall through to the plain ascending order 0..count-1.
        break;
    }
    inOrder();
}
} // namespace ZeloraDSP
