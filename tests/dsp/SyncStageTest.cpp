/*
 * Tests for SyncStage. init sets the sample rate on both the stage and its clock, and
 * updateContext copies tempo and play state, which the clock then reads when it writes steps into
 * the stage's trigger buffer. ProbeStage subclasses the stage only to expose its protected state
 * and the parameter-type lookup. The tests also check that the trigger buffer starts at zero and
 * that the parameter-type map keeps the latest entry per index.
 */
#include "Common/Stages/SyncStage.h"

#include <gtest/gtest.h>

#include <vector>

using ZeloraDSP::MusicalContextStruct;
using ZeloraDSP::SyncStage;
using ZeloraDSP::TransportStateStruct;

namespace
{
// Exposes the map lookup that derived stages use.
class ProbeStage : public SyncStage
{
public:
    // Forwards to the protected lookup, which returns false when the index has no entry.
    bool lookUp(uint64_t index, uint64_t& type) const { return findParameterType(index, type); }
    double rate() const { return sampleRate; }
    bool isPlaying() const { return playing; }
    double currentTempo() const { return tempo; }
};
} // namespace

TEST(SyncStage, InitAndContextReachTheClock)
{
    ProbeStage stage;
    stage.init(48000.0);
    EXPECT_DOUBLE_EQ(stage.rate(), 48000.0);
    EXPECT_DOUBLE_EQ(stage.getClock().sampleRate, 48000.0);
    // init leaves the clock with a single channel.
    EXPECT_EQ(stage.getClock().channelCount, 1);

    MusicalContextStruct context;
    context.tempo = 90.0;
    context.ppqPosition = 0.0;
    TransportStateStruct transport;
    transport.playing = true;
    stage.updateContext(context, transport);
    EXPECT_TRUE(stage.isPlaying());
    EXPECT_DOUBLE_EQ(stage.currentTempo(), 90.0);

    // The clock runs on the stage's tempo and play state: 90 BPM at 48 kHz,
    // 4 steps per beat, steps every 8000 samples.
    float* trigger = stage.getTriggerBuffer();
    stage.getClock().process(trigger, 4096, 0, nullptr);
    // Position 0 lies on a step, so the first frame of the first block fires.
    EXPECT_EQ(trigger[0], 1.0f);
    // 4096 samples at 1.5 beats per second is 0.128 beats, the start of the second block. One beat
    // is 32000 samples, so a step is 8000 samples, and the next one falls at index 8000 - 4096 =
    // 3904 of this block.
    context.ppqPosition = 4096.0 * 1.5 / 48000.0;
    stage.updateContext(context, transport);
    stage.getClock().process(trigger, 4096, 0, nullptr);
    EXPECT_EQ(trigger[8000 - 4096], 1.0f);
}

TEST(SyncStage, TriggerBufferStartsSilent)
{
    SyncStage stage;
    const float* trigger = stage.getTriggerBuffer();
    // Every frame of a stage that has only been constructed reads 0.
    for (uint64_t i = 0; i < SyncStage::kTriggerBufferSize; ++i)
        ASSERT_EQ(trigger[i], 0.0f);
}

TEST(SyncStage, ParameterTypeMap)
{
    ProbeStage stage;
    stage.setParameterType(65, 0);
    stage.setParameterType(68, 4);
    stage.setParameterType(68, 3); // a later entry replaces the earlier one
    // Starts at 99 so the test can see that a successful lookup writes the type.
    uint64_t type = 99;
    EXPECT_TRUE(stage.lookUp(65, type));
    EXPECT_EQ(type, 0u);
    EXPECT_TRUE(stage.lookUp(68, type));
    EXPECT_EQ(type, 3u);
    // An index never set reports false.
    EXPECT_FALSE(stage.lookUp(66, type));
}
