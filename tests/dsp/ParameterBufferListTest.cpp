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
    EXPECT_EQ(ramps[5][0], 5.0f); // the ramp stays unmodulated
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
