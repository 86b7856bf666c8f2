/*
 * Exercises ParameterRamper, which turns a target value into a buffer of per-sample values, along
 * with the ramp-length and index-rounding helpers. Each test starts a ramp with startRamp, or with
 * requestRamp followed by applyRequest, then pulls blocks with getAndStep or skips them with skip.
 * getAndStep returns a pointer into the ramper's own buffer and reports through an out flag
 * whether that buffer was rewritten. remaining counts the ramp samples still to come, and every
 * getAndStep or skip call moves the ramp on, so the order of calls in each test is part of what is
 * checked.
 */
#include "Common/Parameters/IndexRounding.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/ParameterRamper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// Holds a copy of one rendered block and its changed flag, so it stays valid after the next
// getAndStep overwrites the ramper's buffer.
struct Block
{
    std::vector<float> samples;
    bool changed;
};

// Copies at most bufferSize samples because larger requests are clipped to the buffer: asking for
// 5000 frames yields 4096. changed starts false, so the Block never carries an uninitialised flag.
Block render(ParameterRamper& r, unsigned long frames)
{
    bool changed = false;
    const float* buffer = r.getAndStep(frames, changed);
    return {std::vector<float>(buffer, buffer + std::min(frames, r.bufferSize)), changed};
}
} // namespace

// Maps sample rates to ramp lengths, for example 44100 to 881 and 48000 to 959. Zero, negative,
// NaN and infinite rates must all give 0 rather than an undefined unsigned conversion.
TEST(ParameterRampLengthTest, FloorOfSinglePrecisionProduct)
{
    struct Case
    {
        double rate;
        unsigned long length;
    };
    const Case cases[] = {{22050, 440},   {44100, 881}, {48000, 959}, {88200, 1763}, {96000, 1919}, {176400, 3527},
                          {192000, 3839}, {0, 0},       {-44100, 0},  {NAN, 0},      {INFINITY, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParameterList::rampLengthFor(c.rate), c.length) << c.rate;
}

// roundToIndex rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. 0.49999997 must
// give 0, although floor(x + 0.5) computed in float rounds it up to 1.
TEST(ParameterRounding, IndexRoundingGoesHalvesAwayFromZero)
{
    const float cases[][2] = {{0.49999997f, 0}, {0.5f, 1},    {1.5f, 2},       {2.5f, 3}, {-0.5f, -1},
                              {-2.5f, -3},      {-2.49f, -2}, {2.4999998f, 2}, {0.0f, 0}, {-0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(roundToIndex(c[0]), c[1]) << c[0];
}

// A rising ramp rendered in blocks of any size gives the same continuous
// shape: k / 881 at sample k, then 1; afterwards one constant fill that
// reports a change, then blocks that report none.
class RampShapeTest : public ::testing::TestWithParam<unsigned long>
{
};

TEST_P(RampShapeTest, RisingRampAcrossBlocks)
{
    const unsigned long blockSize = GetParam();
    const unsigned long length = 881;
    ParameterRamper r;
    // Starts from the default value, which must be 0 for the all[0] check to pass. The length 881
    // equals rampLengthFor(44100).
    r.startRamp(1.0f, length, false);

    std::vector<float> all;
    unsigned long blocks = 0;
    // Each pass renders one block. The block is rendered in full even when the ramp ends partway
    // through it, and every block that still holds ramp samples must report a change.
    while (r.remaining > 0)
    {
        Block b = render(r, blockSize);
        EXPECT_TRUE(b.changed);
        if (!all.empty())
        {
            // Blocks must join without a gap or a repeat: each block's first sample is one step of
            // 1/881 above the previous block's last sample.
            EXPECT_NEAR(b.samples[0] - all.back(), 1.0f / length, 1e-5f) << "block " << blocks << " starts a step on";
        }
        all.insert(all.end(), b.samples.begin(), b.samples.end());
        ++blocks;
    }
    // The block count is the ceiling of 881 / blockSize. For 64 that is (881 + 63) / 64 = 14, and
    // the last block holds 881 - 13*64 = 49 ramp samples followed by 15 samples at 1.
    EXPECT_EQ(blocks, (length + blockSize - 1) / blockSize);
    for (unsigned long k = 0; k < all.size(); ++k)
    {
        // Sample k is expected at k / 881, so sample 880 sits one step below 1, and the value 1
        // appears only after the ramp.
        const float expected = k < length ? static_cast<float>(k) / length : 1.0f;
        ASSERT_NEAR(all[k], expected, 2e-5f) << "sample " << k;
        ASSERT_LE(all[k], 1.0f);
    }
    EXPECT_EQ(all[0], 0.0f);
    // Where the ramp ends inside a block, the rest holds the end value.
    if (length % blockSize != 0)
    {
        EXPECT_EQ(all.back(), 1.0f);
    }

    // The first block after the ramp is a constant fill that still reports a change; the next
    // block of the same length reports none.
    Block fill = render(r, blockSize);
    EXPECT_TRUE(fill.changed);
    EXPECT_TRUE(std::all_of(fill.samples.begin(), fill.samples.end(), [](float v) { return v == 1.0f; }));
    EXPECT_FALSE(render(r, blockSize).changed);
}

// Sizes 1, 63, 64 and 65 put the end of the ramp at different offsets in its last block; 512
// covers a ramp only two blocks long.
INSTANTIATE_TEST_SUITE_P(BlockSizes, RampShapeTest, ::testing::Values(1UL, 63UL, 64UL, 65UL, 512UL));

TEST(ParameterRamperTest, FallingRampStaysBetweenStartAndEnd)
{
    // Values whose float steps overshoot the end if left unclipped.
    ParameterRamper r;
    // A zero-length start jumps straight to 0.3, so the next ramp begins there.
    r.startRamp(0.3f, 0, false);
    // Only the first 7 samples ramp: sample 0 must equal the start, 0.3, and samples 7 to 63 must
    // equal 0.1 exactly.
    r.startRamp(0.1f, 7, false);
    Block b = render(r, 64);
    for (float v : b.samples)
    {
        EXPECT_LE(v, 0.3f);
        EXPECT_GE(v, 0.1f);
    }
    EXPECT_EQ(b.samples[0], 0.3f);
    for (unsigned long i = 7; i < 64; ++i)
        EXPECT_EQ(b.samples[i], 0.1f) << i;

    // Falling over many blocks: every block lies between its own start and the end.
    r.startRamp(-2.0f, 881, false);
    // The small slack above 0.1 lets the first block, which begins at the present value 0.1, pass
    // the non-increasing check below.
    float previous = 0.1f + 1e-6f;
    while (r.remaining > 0)
    {
        b = render(r, 65);
        // A block may not start above the point where the previous block ended, so the ramp never
        // climbs back across a block boundary.
        EXPECT_LE(b.samples[0], previous);
        for (float v : b.samples)
        {
            EXPECT_LE(v, b.samples[0]);
            EXPECT_GE(v, -2.0f);
        }
        previous = b.samples.back();
    }
}

TEST(ParameterRamperTest, TinyStepsOnLargeValuesStayInBounds)
{
    // Steps far below the values' precision: rounding alone could carry a
    // sample past either end.
    struct Case
    {
        float from, to;
        unsigned long length, block;
    };
    // The last case starts at 2^24, where neighbouring floats are 2 apart, so the target is a
    // single float step above the start and every per-sample step is far smaller than the
    // precision.
    const Case cases[] = {{1000.0f, 1000.001f, 881, 64},
                          {1000.001f, 1000.0f, 881, 65},
                          {-3e5f, -3.00001e5f, 959, 1},
                          {16777216.0f, 16777218.0f, 3839, 512}};
    for (const Case& c : cases)
    {
        ParameterRamper r;
        r.startRamp(c.from, 0, false);
        r.startRamp(c.to, c.length, false);
        const float low = std::min(c.from, c.to);
        const float high = std::max(c.from, c.to);
        float previous = c.from;
        // Renders at least one block past the ramp length, so the final check sees the settled
        // value.
        for (unsigned long done = 0; done < c.length + c.block; done += c.block)
        {
            for (float v : render(r, c.block).samples)
            {
                ASSERT_GE(v, low) << c.from << " -> " << c.to;
                ASSERT_LE(v, high) << c.from << " -> " << c.to;
                // Samples must move only toward the target: a sample may repeat its predecessor
                // but never turn back.
                ASSERT_TRUE(c.to > c.from ? v >= previous : v <= previous);
                previous = v;
            }
        }
        // The last sample must be the target exactly, not a value merely rounded close to it.
        EXPECT_EQ(previous, c.to);
    }
}

TEST(ParameterRamperTest, RetargetInMidRampContinuesFromThePresentValue)
{
    ParameterRamper r;
    r.startRamp(1.0f, 100, false);
    Block first = render(r, 30);
    // After 30 samples of a 100-sample ramp from 0, the last rendered sample is 29/100.
    EXPECT_NEAR(first.samples.back(), 0.29f, 1e-6f);
    r.startRamp(0.0f, 100, false);
    // The present value is the next sample, 0.30, and the new ramp starts from it rather than from
    // the old target of 1.
    EXPECT_NEAR(r.presentValue(), 0.30f, 1e-6f);
    Block second = render(r, 30);
    EXPECT_NEAR(second.samples[0], 0.30f, 1e-6f);
    // The new step is (0 - 0.30) / 100 = -0.003, so the second sample is 0.297.
    EXPECT_NEAR(second.samples[1], 0.30f - 0.003f, 1e-6f);
    // remaining counts from the new length: 100 - 30 = 70.
    EXPECT_EQ(r.remaining, 70u);
}

TEST(ParameterRamperTest, ZeroLengthJumpsAndRefills)
{
    ParameterRamper r;
    // A default ramper fills its buffer on the first block; a second block of the same length
    // reports no change.
    render(r, 64);
    EXPECT_FALSE(render(r, 64).changed);
    r.startRamp(0.75f, 0, false);
    // A zero-length ramp sets target immediately, and the next block refills the buffer with 0.75
    // and reports a change.
    EXPECT_EQ(r.target.load(), 0.75f);
    Block b = render(r, 64);
    EXPECT_TRUE(b.changed);
    EXPECT_TRUE(std::all_of(b.samples.begin(), b.samples.end(), [](float v) { return v == 0.75f; }));
}

TEST(ParameterRamperTest, ConstantBufferIsLeftAloneOnlyForABlockOfTheSameLength)
{
    // A settled value is written once per block length: the same length
    // again leaves the buffer and `changed` alone, any other length refills.
    ParameterRamper r;
    r.startRamp(0.5f, 0, false);
    const struct
    {
        unsigned long frames;
        bool changed;
    } blocks[] = {{64, true}, {64, false}, {32, true}, {32, false}, {64, true}, {128, true}, {128, false}};
    for (const auto& b : blocks)
    {
        const Block block = render(r, b.frames);
        EXPECT_EQ(block.changed, b.changed) << b.frames;
        EXPECT_TRUE(std::all_of(block.samples.begin(), block.samples.end(), [](float v) { return v == 0.5f; }));
        EXPECT_TRUE(r.holdsConstant(b.frames));
    }
    // After the 128-frame fill, 64 frames no longer count as held, so holdsConstant needs the
    // exact length that was last filled.
    EXPECT_FALSE(r.holdsConstant(64));
}

TEST(ParameterRamperTest, RoundingHolderRampsToTheRoundedValue)
{
    const float cases[][2] = {{2.5f, 3.0f}, {-2.5f, -3.0f}, {2.49f, 2.0f}};
    for (const auto& c : cases)
    {
        ParameterRamper r;
        // With rounding on and a 10-sample ramp, target keeps the raw request while current
        // already equals the rounded value. Sample 15 of a 16-sample block holds that rounded
        // value.
        r.startRamp(c[0], 10, true);
        EXPECT_EQ(r.target.load(), c[0]);
        EXPECT_EQ(r.current, c[1]);
        Block b = render(r, 16);
        EXPECT_EQ(b.samples[15], c[1]);
    }
    ParameterRamper jump;
    // With length 0 the rounded value replaces target as well: 2.5 stores 3 in both target and
    // current.
    jump.startRamp(2.5f, 0, true);
    EXPECT_EQ(jump.target.load(), 3.0f);
    EXPECT_EQ(jump.current, 3.0f);
}

TEST(ParameterRamperTest, OddBlockLengthsAndValuesAreSafe)
{
    ParameterRamper r;
    r.startRamp(1.0f, 8000, false);
    Block big = render(r, 5000); // clamped to the buffer
    EXPECT_EQ(big.samples.size(), 4096u);
    // Only the 4096 rendered samples are taken off the ramp, which leaves 3904 of the 8000.
    EXPECT_EQ(r.remaining, 8000u - 4096u);
    // A zero-frame request yields no samples and leaves remaining unchanged.
    Block empty = render(r, 0);
    EXPECT_TRUE(empty.samples.empty());
    EXPECT_EQ(r.remaining, 8000u - 4096u);

    r.startRamp(NAN, 100, false); // ignored: the running ramp goes on
    EXPECT_EQ(r.current, 1.0f);
    EXPECT_FALSE(std::isnan(render(r, 64).samples[0]));
}

TEST(ParameterRamperTest, RequestsWaitForApply)
{
    ParameterRamper r;
    // requestRamp sets target immediately but leaves remaining at 0 until applyRequest takes up
    // the request.
    r.requestRamp(1.0f, 100);
    EXPECT_EQ(r.target.load(), 1.0f);
    EXPECT_EQ(r.remaining, 0u);
    // applyRequest returns true only while a request is pending, so a second call with nothing new
    // returns false.
    EXPECT_TRUE(r.applyRequest(959, false));
    EXPECT_EQ(r.remaining, 100u);
    EXPECT_FALSE(r.applyRequest(959, false));

    r.requestRamp(0.0f); // the renderer's length
    EXPECT_TRUE(r.applyRequest(959, false));
    // A request made without a length takes the length passed to applyRequest, here 959.
    EXPECT_EQ(r.remaining, 959u);
    EXPECT_EQ(r.current, 0.0f);

    r.requestRamp(4.0f);
    // discardRequests drops the pending request, so applyRequest returns false and current stays
    // 0.
    r.discardRequests();
    EXPECT_FALSE(r.applyRequest(959, false));
    EXPECT_EQ(r.current, 0.0f);
}

// holdsConstant reports a settled block, and skip moves a ramp on exactly as
// rendering it would: the blocks rendered after skipped ones are the same.
TEST(ParameterRamperTest, SkippedBlocksLeaveTheSameRampBehind)
{
    ParameterRamper rendered, skipped;
    for (ParameterRamper* r : {&rendered, &skipped})
    {
        // Both rampers get the same jump to 0.25 and the same 700-sample rise, so any later
        // difference can only come from skip.
        r->startRamp(0.25f, 0, false);
        r->startRamp(1.0f, 700, false);
    }
    bool changed = false;
    // Even-numbered blocks (256, 300, 512) are skipped and odd ones are rendered and compared.
    // Cumulatively 256 + 64 + 300 + 1 + 512 passes 700, so the ramp ends inside a skipped block
    // and the last block is settled.
    const unsigned long blocks[] = {256, 64, 300, 1, 512, 512};
    for (size_t b = 0; b < std::size(blocks); ++b)
    {
        const unsigned long frames = blocks[b];
        const float* expected = rendered.getAndStep(frames, changed);
        // holdsConstant must be true exactly when the ramp has ended and the block's first and
        // last samples are equal.
        EXPECT_EQ(rendered.holdsConstant(frames), rendered.remaining == 0 && expected[0] == expected[frames - 1]);
        if (b % 2 == 0)
        {
            skipped.skip(frames);
            continue;
        }
        const float* got = skipped.getAndStep(frames, changed);
        for (unsigned long i = 0; i < frames; ++i)
            ASSERT_EQ(got[i], expected[i]) << "block " << b << " sample " << i;
    }
    // The last rendered block had 512 frames and was settled.
    EXPECT_TRUE(rendered.holdsConstant(512));
    EXPECT_FALSE(rendered.holdsConstant(1024)); // more frames than rendered
    EXPECT_FALSE(rendered.holdsConstant(256));  // fewer: the next block refills
}
