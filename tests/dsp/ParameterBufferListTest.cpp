#include "Common/Parameters/ParameterBufferList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace ZeloraDSP;

namespace
{
// A buffer list with parameter 2 modulated (one voice) and parameter 5
// modulated per voice over three voices, each published from its own ramp.
struct ModulatedList : ::testing::Test
{
    ModulatedList()
    {
        for (int i = 0; i < 8; ++i)
            ramps[i].assign(4096, static_cast<float>(i));
        list.setModulatedParameters({{5, true}, {2, false}}, 3);
    }

    void publish(unsigned long frames)
    {
        for (unsigned long i = 0; i < 8; ++i)
            list.writeAt(i, ramps[i].data(), true, frames);
    }

    std::vector<float> ramps[8];
    ParameterBufferList list{8};
};
} // namespace

TEST_F(ModulatedList, DeclaredParametersGetVoiceCopies)
{
    EXPECT_EQ(list.voiceCount, 3u);
    EXPECT_TRUE(list.buffers[2]->modulated);
    EXPECT_EQ(list.buffers[2]->voiceCount, 1u);
    EXPECT_EQ(list.buffers[5]->voiceCount, 3u);
    EXPECT_FALSE(list.isParameterModulatedPerVoice(2));
    EXPECT_TRUE(list.isParameterModulatedPerVoice(5));
    EXPECT_FALSE(list.isParameterModulatedPerVoice(40)); // grows, never throws
}

TEST_F(ModulatedList, CopiesAreLazyAndOncePerBlock)
{
    publish(64);
    float* copy = list.getBuffer(1, 5);
    EXPECT_NE(copy, ramps[5].data());
    EXPECT_EQ(copy[63], 5.0f);
    copy[0] = 99.0f; // modulation writes into the copy
    EXPECT_EQ(list.getBuffer(1, 5)[0], 99.0f);
    EXPECT_EQ(ramps[5][0], 5.0f);             // the ramp stays unmodulated
    EXPECT_EQ(list.getBuffer(2, 5)[0], 5.0f); // another voice has its own copy

    publish(64); // a new block: copies are made afresh
    EXPECT_EQ(list.getBuffer(1, 5)[0], 5.0f);

    // Unchanged buffers are republished too and still clear the copies.
    list.getBuffer(0, 2)[0] = -1.0f;
    list.writeAt(2, ramps[2].data(), false, 64);
    EXPECT_FALSE(list.buffers[2]->changed);
    EXPECT_EQ(list.getBuffer(0, 2)[0], 2.0f);
}

TEST_F(ModulatedList, VoiceSelection)
{
    publish(16);
    // Beyond the voice count reads voice 0.
    EXPECT_EQ(list.getBuffer(7, 5), list.getBuffer(0, 5));
    EXPECT_EQ(list.getBuffer(1, 2), list.getBuffer(0, 2));
    // Not modulated: every voice reads the ramp's buffer.
    EXPECT_EQ(list.getBuffer(2, 3), ramps[3].data());
    EXPECT_EQ(list[3], ramps[3].data());

    list.getBuffer(2, 5)[4] = 42.0f;
    list.setLastPlayedVoice(2);
    EXPECT_EQ(list.getModulatedValue({5, true}, 4), 42.0f);
    EXPECT_EQ(list.getModulatedValue({5, false}, 4), 5.0f);
}

TEST(ParameterBufferListTest, GrowsOnDemandAndChecksUnchangedWrites)
{
    ParameterBufferList list;
    float ramp[4096] = {};
    EXPECT_THROW(list.writeAt(3, ramp, false, 16), std::out_of_range);
    list.writeAt(3, ramp, true, 16);
    ASSERT_EQ(list.buffers.size(), 4u);
    EXPECT_EQ(list.buffers[0]->buffer, nullptr);
    EXPECT_EQ(list.getBuffer(0, 10), nullptr); // grows, nothing published there
    EXPECT_EQ(list.buffers.size(), 11u);
    EXPECT_NO_THROW(list.writeAt(3, ramp, false, 16));
}

TEST(ParameterBufferListTest, OddDeclarationsAreSafe)
{
    ParameterBufferList list(2);
    // No voices at all still leaves a copy for voice 0.
    list.setModulatedParameters({{1, true}}, 0);
    EXPECT_EQ(list.buffers[1]->voiceCount, 1u);
    // A parameter that never published keeps its cleared copy.
    EXPECT_EQ(list.getBuffer(0, 1)[0], 0.0f);
    // Declaring again replaces the copies.
    list.setModulatedParameters({{1, true}, {1, true}}, 4);
    EXPECT_EQ(list.buffers[1]->voiceCount, 4u);

    float big[4096] = {1.0f};
    list.writeAt(0, big, true, 9000); // frames beyond a buffer are cut to it
    EXPECT_EQ(list.frames, 4096u);
}

// Constant marks: a published buffer marked as holding one value reads as
// constant until modulation makes its copy, and a later block without the
// mark clears it.
TEST_F(ModulatedList, ConstantMarkHoldsUntilACopyIsMade)
{
    publish(64);
    EXPECT_FALSE(list.isConstant(0, 1)); // published without the mark
    for (unsigned long i = 0; i < 8; ++i)
        list.writeAt(i, ramps[i].data(), false, 64, i != 3);
    EXPECT_TRUE(list.isConstant(0, 1));   // not modulated
    EXPECT_TRUE(list.isConstant(0, 2));   // modulated, copy not made
    EXPECT_FALSE(list.isConstant(0, 3));  // published without the mark
    EXPECT_FALSE(list.isConstant(0, 40)); // no entry at all

    list.getBuffer(0, 2); // modulation's copy
    EXPECT_FALSE(list.isConstant(0, 2));
    EXPECT_TRUE(list.isConstant(1, 5));
    list.getBuffer(1, 5);
    EXPECT_FALSE(list.isConstant(1, 5));
    EXPECT_TRUE(list.isConstant(2, 5)); // the other voices have no copy yet

    list.writeAt(1, ramps[1].data(), true, 64);
    EXPECT_FALSE(list.isConstant(0, 1));
}

// The copy for a caller that rewrites the first samples itself: only the
// rest is copied, `from` names what the copy would have started with, and a
// second request sees the copy.
TEST_F(ModulatedList, CopyToRewriteCopiesOnlyTheSamplesLeftAlone)
{
    for (int i = 0; i < 8; ++i)
        for (size_t k = 0; k < 4096; ++k)
            ramps[i][k] = static_cast<float>(i) + 0.001f * static_cast<float>(k);
    publish(64);
    float* stale = list.getBuffer(0, 2);
    std::fill(stale, stale + 4096, -7.0f);
    publish(64);

    const float* from = nullptr;
    float* copy = list.getBufferToRewrite(0, 2, 48, from);
    EXPECT_EQ(copy, stale);
    EXPECT_EQ(from, ramps[2].data());
    EXPECT_EQ(copy[47], -7.0f);        // left for the caller
    EXPECT_EQ(copy[48], ramps[2][48]); // copied as getBuffer would
    EXPECT_EQ(copy[63], ramps[2][63]);
    EXPECT_EQ(copy[64], -7.0f);             // past the block, as getBuffer leaves it
    EXPECT_EQ(list.readBuffer(0, 2), copy); // the copy counts as made

    EXPECT_EQ(list.getBufferToRewrite(0, 2, 64, from), copy);
    EXPECT_EQ(from, copy);

    // Not modulated: the ramp's own buffer, in place.
    EXPECT_EQ(list.getBufferToRewrite(0, 1, 64, from), ramps[1].data());
    EXPECT_EQ(from, ramps[1].data());

    // Rewriting past the published block: the plain copy.
    publish(64);
    EXPECT_EQ(list.getBufferToRewrite(0, 2, 100, from), copy);
    EXPECT_EQ(from, copy);
    EXPECT_EQ(copy[0], ramps[2][0]);
}
