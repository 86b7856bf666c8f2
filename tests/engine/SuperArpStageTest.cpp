/*
 * Drives SuperArpStage through a small rig and checks how it times steps, limits its settings and
 * gates triggers with rhythm patterns before they reach its Arpeggiator. StageRig keeps one
 * constant 4096-sample buffer per parameter. It copies these into a ParameterBufferList on every
 * run and then calls process, so values given to set or setFirstLast take effect at the next run.
 * Step parameters go through updateParameter and take effect at once. Tempo and transport arrive
 * through context. Most gate cases use trigger mode 3 and write the MIDI trigger buffer, so each
 * trigger lands on a chosen sample.
 */
#include "SuperArpStage.h"

#include "ArpConstants.h"
#include "ArpParameterIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

using namespace ArpParameterIndex;
using ZeloraDSP::Arpeggiator;

namespace
{
// The stage over a parameter buffer list of constant buffers, at 48 kHz.
class StageRig
{
public:
    StageRig()
    {
        // Types come from the stage's own parameter map and are set before init. resetClockInput
        // then points at the rig's reset buffer, so setting resetInput[i] to 1 puts a reset pulse
        // at sample i.
        for (const auto& [index, type] : SuperArpStage::kParameterMap)
            stage.setParameterType(index, type);
        stage.init(48000.0);
        stage.resetClockInput = resetInput.data();
        set(kTriggerSyncRate, 1.0f / 16.0f);
        set(kTriggerFreeRate, 250.0f);
        set(kTriggerRateMultiplier, 1.0f);
        set(kTriggerGroove, 50.0f);
        set(kChance, 100.0f);
        set(kGate, 0.5f);
        set(kNoteRepeat, 1.0f);
        set(kStepJump, 1.0f);
        set(kPolyphonyCount, 1.0f);
        set(kPolyphonyGap, 1.0f);
        set(kFixedVelocity, 50.0f);
        // Everything else starts at 0; pattern 0 leaves triggers as they are, as the gate table
        // shows.
        for (int index : {kPattern, kPatternOffset, kPlayMode, kSequenceRepeats, kSequenceOffset, kOctaveOffset,
                          kOctaveRange, kBassMode, kPolyphonyVelocitySpread, kVelocityRandomness})
            set(index, 0.0f);
    }

    // 4096 samples, enough for the longest block any test runs.
    void set(int index, float value) { values[index].assign(4096, value); }
    // First and last samples of a block differ.
    void setFirstLast(int index, float first, float last, unsigned long frames)
    {
        set(index, first);
        // Only the block's last sample differs, so a setting read from the first sample sees first
        // and one read from the last sees last.
        values[index][frames - 1] = last;
    }

    void context(double tempo, bool playing, double ppq = 0.0)
    {
        ZeloraDSP::MusicalContextStruct c;
        c.tempo = tempo;
        c.ppqPosition = ppq;
        ZeloraDSP::TransportStateStruct t;
        t.playing = playing;
        stage.updateContext(c, t);
    }

    void run(unsigned long frames, unsigned long offset = 0)
    {
        for (auto& [index, buffer] : values)
            buffers.writeAt(static_cast<unsigned long>(index), buffer.data(), true, frames);
        stage.process(buffers, frames, offset);
    }

    // Samples of the block's trigger signal (after the gate) that are not 0.
    std::vector<std::pair<unsigned long, float>> gated(unsigned long frames) const
    {
        std::vector<std::pair<unsigned long, float>> result;
        for (unsigned long i = 0; i < frames; ++i)
            if (stage.getGatedTrigger()[i] != 0.0f)
                result.emplace_back(i, stage.getGatedTrigger()[i]);
        return result;
    }

    SuperArpStage stage{arpModes};
    // One buffer slot per parameter index, filled by run.
    ZeloraDSP::ParameterBufferList buffers{kParameterCount};
    std::map<int, std::vector<float>> values;
    std::vector<float> resetInput = std::vector<float>(4096, 0.0f);
};
} // namespace

TEST(SuperArpStage, RateFilterMapsEveryRateAsTheTablesSay)
{
    struct Case
    {
        float rate, noTriplets, onlyTriplets;
    };
    // Under kNoTriplets each triplet rate falls to the straight rate just below it (1/48 to 1/64).
    // Under kOnlyTriplets each straight rate below one half rises to the triplet above it (1/64 to
    // 1/48), and 1/2 becomes 1. Rates of one and longer pass both filters unchanged.
    const Case cases[] = {
        {1 / 64.0f, 1 / 64.0f, 1 / 48.0f},
        {1 / 48.0f, 1 / 64.0f, 1 / 48.0f},
        {1 / 32.0f, 1 / 32.0f, 1 / 24.0f},
        {1 / 24.0f, 1 / 32.0f, 1 / 24.0f},
        {1 / 16.0f, 1 / 16.0f, 1 / 12.0f},
        {1 / 12.0f, 1 / 16.0f, 1 / 12.0f},
        {1 / 8.0f, 1 / 8.0f, 1 / 6.0f},
        {1 / 6.0f, 1 / 8.0f, 1 / 6.0f},
        {1 / 4.0f, 1 / 4.0f, 1 / 3.0f},
        {1 / 3.0f, 1 / 4.0f, 1 / 3.0f},
        {1 / 2.0f, 1 / 2.0f, 1.0f},
        {1.0f, 1.0f, 1.0f},
        {2.0f, 2.0f, 2.0f},
        {3.0f, 3.0f, 3.0f},
        {4.0f, 4.0f, 4.0f},
        {8.0f, 8.0f, 8.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(SuperArpStage::filterRate(c.rate, SuperArpStage::kAllRates), c.rate);
        EXPECT_EQ(SuperArpStage::filterRate(c.rate, SuperArpStage::kNoTriplets), c.noTriplets);
        EXPECT_EQ(SuperArpStage::filterRate(c.rate, SuperArpStage::kOnlyTriplets), c.onlyTriplets);
    }
}

TEST(SuperArpStage, PeriodAndStepsPerBeatFollowRateMultiplierAndTriggerMode)
{
    struct Case
    {
        int triggerMode;
        bool playing;
        float rate, multiplier, freeRate;
        double tempo;
        bool synced;
        double period, stepsPerBeat;
    };
    // Synced modes give period = 60000 / tempo × 4 × rate × multiplier ms, so 500 × 4 × 1/16 × 2 =
    // 250 at 120 BPM. Free and MIDI modes give multiplier × free rate, so 0.5 × 300 = 150. Steps
    // per beat is 1 / (4 × rate × multiplier) in every case, so 1 / (4 × 1/16 × 0.5) = 8.
    const Case cases[] = {
        {2, true, 1 / 16.0f, 1.0f, 250.0f, 120.0, true, 125.0, 4.0},
        {2, true, 1 / 16.0f, 2.0f, 250.0f, 120.0, true, 250.0, 2.0},
        // Beat mode with the host stopped runs free at the synced period.
        {2, false, 1 / 16.0f, 1.0f, 250.0f, 120.0, false, 125.0, 4.0},
        {1, true, 1 / 8.0f, 1.0f, 250.0f, 60.0, false, 500.0, 2.0},
        // Free and MIDI modes: multiplier x free rate, whatever the tempo.
        {0, true, 1 / 16.0f, 0.5f, 300.0f, 90.0, false, 150.0, 8.0},
        {3, true, 1 / 16.0f, 1.0f, 300.0f, 90.0, false, 300.0, 4.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.triggerMode << " multiplier " << c.multiplier);
        StageRig rig;
        rig.stage.updateParameter(kTriggerMode, static_cast<float>(c.triggerMode));
        rig.set(kTriggerSyncRate, c.rate);
        rig.set(kTriggerRateMultiplier, c.multiplier);
        rig.set(kTriggerFreeRate, c.freeRate);
        rig.context(c.tempo, c.playing);
        rig.run(64);
        EXPECT_DOUBLE_EQ(rig.stage.getPeriod(), c.period);
        EXPECT_DOUBLE_EQ(rig.stage.getStepsPerBeat(), c.stepsPerBeat);
        // Only beat mode with the host playing counts as synced; mode 1 follows the tempo but runs
        // unsynced.
        EXPECT_EQ(rig.stage.getClock().synced, c.synced);
        EXPECT_EQ(rig.stage.getArpeggiator().getSynced(), c.synced);
        EXPECT_FLOAT_EQ(rig.stage.getClock().stepPeriod, static_cast<float>(c.period));
        EXPECT_DOUBLE_EQ(rig.stage.getClock().stepsPerBeat, c.stepsPerBeat);
    }
}

TEST(SuperArpStage, BeatModeWithTheHostStoppedStepsFreeAtTheSyncedPeriod)
{
    StageRig rig;
    rig.stage.updateParameter(kTriggerMode, 2);
    rig.context(120.0, false);
    // 125 ms at 48 kHz: a step every 6000 samples, the first at once.
    std::vector<unsigned long> steps;
    for (unsigned long block = 0; block < 3; ++block)
    {
        rig.run(4096);
        for (const auto& [i, v] : rig.gated(4096))
            steps.push_back(block * 4096 + i);
    }
    EXPECT_EQ(steps, (std::vector<unsigned long>{0, 6000, 12000}));
}

TEST(SuperArpStage, TempoOfZeroKeepsTheLastPeriod)
{
    StageRig rig;
    rig.stage.updateParameter(kTriggerMode, 1);
    rig.context(120.0, true);
    rig.run(64);
    // A tempo of 0 must not replace the 125 ms period taken at 120 BPM.
    rig.context(0.0, true);
    rig.run(64);
    EXPECT_DOUBLE_EQ(rig.stage.getPeriod(), 125.0);
}

TEST(SuperArpStage, SettingsAreTakenFromTheirBuffersAndLimited)
{
    StageRig rig;
    rig.set(kTriggerGroove, 75.0f);
    rig.set(kOctaveRange, 9.0f);
    rig.set(kChance, 49.9f);
    rig.set(kPolyphonyVelocitySpread, 300.0f);
    rig.set(kGate, 0.001f);
    rig.context(120.0, true);
    rig.run(64);
    Arpeggiator& arp = rig.stage.getArpeggiator();
    // Swing comes out as (groove − 50) / 50, so 75 gives 0.5 and 50 gives 0. Octave range clips to
    // 0..5, and gate is held at 0.01 or more.
    EXPECT_DOUBLE_EQ(rig.stage.getClock().swing, 0.5);
    EXPECT_EQ(arp.getOctaveRange(), 5);
    EXPECT_DOUBLE_EQ(arp.getGate(), 0.01);

    rig.set(kTriggerGroove, 50.0f);
    rig.set(kOctaveRange, -2.0f);
    rig.set(kGate, 0.05f);
    rig.run(64);
    EXPECT_DOUBLE_EQ(rig.stage.getClock().swing, 0.0);
    EXPECT_EQ(arp.getOctaveRange(), 0);
    EXPECT_DOUBLE_EQ(arp.getGate(), static_cast<double>(0.05f));

    rig.set(kGate, std::numeric_limits<float>::quiet_NaN());
    rig.run(64);
    // A NaN gate falls back to the lower limit 0.01 rather than passing through.
    EXPECT_DOUBLE_EQ(arp.getGate(), 0.01);
}

TEST(SuperArpStage, RateComesFromTheFirstSampleAndPlayModeFromTheLast)
{
    StageRig rig;
    rig.stage.updateParameter(kTriggerMode, 1);
    rig.setFirstLast(kTriggerSyncRate, 1 / 8.0f, 1 / 4.0f, 64);
    rig.setFirstLast(kPlayMode, 3.0f, 1.4f, 64);
    rig.setFirstLast(kOctaveOffset, 0.0f, -1.5f, 64);
    rig.context(120.0, true);
    rig.run(64);
    // The rate is read from the block's first sample, 1/8 rather than 1/4. Play mode is read from
    // the last, where 1.4 rounds to 1.
    EXPECT_EQ(rig.stage.getStepRate(), 1 / 8.0f);
    EXPECT_EQ(rig.stage.getArpeggiator().getPlayMode(), 1);
    EXPECT_EQ(rig.stage.getArpeggiator().getOctaveOffset(), -2); // halves away from zero
}

TEST(SuperArpStage, MappedStepParametersReachTheNoteEngine)
{
    StageRig rig;
    Arpeggiator& arp = rig.stage.getArpeggiator();
    rig.stage.updateParameter(kTriggerMode, 3);
    EXPECT_TRUE(arp.getMidiTriggerMode());
    EXPECT_EQ(rig.stage.getTriggerMode(), 3);
    // Trigger mode rounds to an integer: 2.4 gives 2, which turns MIDI trigger mode off again.
    rig.stage.updateParameter(kTriggerMode, 2.4f);
    EXPECT_FALSE(arp.getMidiTriggerMode());
    EXPECT_EQ(rig.stage.getTriggerMode(), 2);

    rig.stage.updateParameter(kReversed, 1);
    // 0.6 counts as on here, and 0.4 below counts as off.
    rig.stage.updateParameter(kForwardAndBackward, 0.6f);
    rig.stage.updateParameter(kChordMode, 1);
    EXPECT_TRUE(arp.getReversed());
    EXPECT_TRUE(arp.getForwardAndBackward());
    EXPECT_TRUE(arp.getChordMode());
    rig.stage.updateParameter(kReversed, 0.4f);
    EXPECT_FALSE(arp.getReversed());

    rig.stage.updateParameter(kResetMode, 1);
    rig.stage.updateParameter(kPatternMode, 1);
    rig.stage.updateParameter(kTriggerSyncRateFilter, 2);
    EXPECT_EQ(rig.stage.getResetMode(), 1);
    EXPECT_EQ(rig.stage.getPatternMode(), 1);
    EXPECT_EQ(rig.stage.getRateFilter(), 2);

    // Indices outside the map change nothing.
    rig.stage.updateParameter(kPlayMode, 5);
    rig.stage.updateParameter(kTriggerMidiNote, 0);
    EXPECT_EQ(arp.getPlayMode(), 0);
    EXPECT_EQ(rig.stage.getTriggerMode(), 2);
}

TEST(SuperArpStage, ReversedRebuildsTheStepListOnlyWhenItChanges)
{
    StageRig rig;
    ZeloraDSP::NotesState held;
    held.addNote(60, 100, 0, 0);
    held.addNote(64, 100, 0, 0);
    held.addNote(67, 100, 0, 0);
    Arpeggiator& arp = rig.stage.getArpeggiator();
    arp.setNotesState(&held);
    // The first group starts at the lowest held note, and after reversing at the highest.
    EXPECT_EQ(arp.getGroup(0)[0].pitch, 60);
    rig.stage.updateParameter(kReversed, 1);
    EXPECT_EQ(arp.getGroup(0)[0].pitch, 67);
    // Same value again: no rebuild, so a note added meanwhile is not seen yet.
    held.addNote(72, 100, 0, 0);
    rig.stage.updateParameter(kReversed, 1);
    // Still three groups, one per note held at the last rebuild.
    EXPECT_EQ(arp.getGroupCount(), 3u);
}

// The rhythm-pattern gate, driven through the MIDI trigger buffer so that
// every trigger sits where the case puts it.
TEST(SuperArpStage, PatternGateTable)
{
    struct Case
    {
        const char* name;
        int pattern, offset, mode;
        std::vector<float> triggers;       // one per sample, in one block
        std::vector<unsigned long> resets; // reset pulses (reset flag on)
        std::vector<float> expected;
    };
    // Mode 0 (Next) drops a trigger that meets a rest to 0, and mode 1 (Mute) passes it as 0.5.
    // Pattern 1 is xx., so every third trigger meets a rest. A reset at sample 1 in "reset between
    // steps" makes the triggers at 2, 3 and 4 read x, x, . from the first step again.
    const std::vector<Case> cases = {
        {"pattern 0 Next leaves triggers", 0, 0, 0, {1, 1, 1}, {}, {1, 1, 1}},
        {"pattern 0 Mute leaves triggers", 0, 0, 1, {1, 1, 1}, {}, {1, 1, 1}},
        {"xx. Next drops every third", 1, 0, 0, {1, 1, 1, 1, 1, 1}, {}, {1, 1, 0, 1, 1, 0}},
        {"xx. Mute mutes every third", 1, 0, 1, {1, 1, 1, 1, 1, 1}, {}, {1, 1, 0.5f, 1, 1, 0.5f}},
        {"offset 1", 1, 1, 0, {1, 1, 1, 1, 1, 1}, {}, {1, 0, 1, 1, 0, 1}},
        {"offset -1 starts on step 2", 1, -1, 0, {1, 1, 1}, {}, {0, 1, 1}},
        {"offset -8 starts on step 1", 1, -8, 0, {1, 1, 1}, {}, {1, 0, 1}},
        {"offset beyond 8 counts as 8", 1, 20, 0, {1, 1, 1}, {}, {0, 1, 1}},
        {"note-off passes and does not advance", 1, 0, 0, {1, -1, 1, 1, 1}, {}, {1, -1, 1, 0, 1}},
        {"silence between steps", 1, 0, 0, {1, 0, 1, 0, 0, 1}, {}, {1, 0, 1, 0, 0, 0}},
        {"reset and trigger on one sample", 1, 0, 0, {1, 1, 1, 1}, {2}, {1, 1, 1, 1}},
        {"reset between steps", 1, 0, 0, {1, 0, 1, 1, 1}, {1}, {1, 0, 1, 1, 0}},
        {"last pattern xxxxxxx.", 62, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {"pattern beyond the list is the last", 80, 0, 1, {1, 1, 1, 1, 1, 1, 1, 1}, {}, {1, 1, 1, 1, 1, 1, 1, 0.5f}},
        {"Next turns a muted step into a step", 0, 0, 0, {0.5f}, {}, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageRig rig;
        rig.stage.updateParameter(kTriggerMode, 3);
        // Pattern mode is a step parameter set at once, while pattern and offset are read from
        // their buffers at the run.
        rig.stage.updateParameter(kPatternMode, static_cast<float>(c.mode));
        rig.set(kPattern, static_cast<float>(c.pattern));
        rig.set(kPatternOffset, static_cast<float>(c.offset));
        const auto frames = static_cast<unsigned long>(c.triggers.size());
        std::copy(c.triggers.begin(), c.triggers.end(), rig.stage.getMidiTriggerBuffer());
        for (unsigned long r : c.resets)
            rig.resetInput[r] = 1.0f;
        rig.context(120.0, true);
        rig.run(frames);
        EXPECT_EQ(std::vector<float>(rig.stage.getGatedTrigger(), rig.stage.getGatedTrigger() + frames), c.expected);
        // The trigger copy must keep the ungated input, including -1 note-offs and the 0.5 that
        // Next turns into 1.
        EXPECT_EQ(std::vector<float>(rig.stage.getTriggerCopy(), rig.stage.getTriggerCopy() + frames), c.triggers);
    }
}

TEST(SuperArpStage, PatternPositionSurvivesBlocksAndPatternChangesUntilAReset)
{
    StageRig rig;
    rig.stage.updateParameter(kTriggerMode, 3);
    rig.set(kPattern, 1); // xx.
    rig.context(120.0, true);
    float* trigger = rig.stage.getMidiTriggerBuffer();
    trigger[0] = 1.0f;
    trigger[1] = 1.0f;
    rig.run(2);
    // Two triggers left the position at 2. Switching to xx.. keeps it there, so the next trigger
    // meets a rest.
    EXPECT_EQ(rig.stage.getPatternPosition(), 2);
    rig.set(kPattern, 2); // xx..: position 2 is a rest
    trigger[0] = 1.0f;
    rig.run(1);
    EXPECT_EQ(rig.stage.getGatedTrigger()[0], 0.0f);
    EXPECT_EQ(rig.stage.getPatternStep(), 3);

    // A reset with the reset flag off leaves the position alone...
    rig.stage.resetFlag = false;
    rig.resetInput[0] = 1.0f;
    trigger[0] = 1.0f;
    rig.run(1);
    EXPECT_EQ(rig.stage.getGatedTrigger()[0], 0.0f); // step 3 of xx..
    // ...and with it on sends the pattern back to its first step.
    rig.stage.resetFlag = true;
    // No new pulse is written here. resetInput[0] still holds the 1 from the block before, and
    // with the flag on it now sends the pattern back before the trigger on the same sample.
    trigger[0] = 1.0f;
    rig.run(1);
    EXPECT_EQ(rig.stage.getGatedTrigger()[0], 1.0f);
    EXPECT_EQ(rig.stage.getPatternPosition(), 1);
}

TEST(SuperArpStage, MidiResetModeTakesTheMidiResetBuffer)
{
    StageRig rig;
    rig.stage.updateParameter(kTriggerMode, 3);
    rig.stage.updateParameter(kResetMode, 1);
    rig.set(kPattern, 1);
    rig.context(120.0, true);
    float* trigger = rig.stage.getMidiTriggerBuffer();
    trigger[0] = trigger[1] = 1.0f;
    rig.run(2);
    // The reset clock's input is ignored, the MIDI reset buffer counts.
    rig.resetInput[0] = 1.0f;
    trigger[0] = 1.0f;
    rig.run(1);
    // The trigger meets the rest of xx. at position 2, so 0 shows the pulse on resetInput was
    // ignored.
    EXPECT_EQ(rig.stage.getGatedTrigger()[0], 0.0f);
    rig.stage.getMidiResetBuffer()[0] = 1.0f;
    trigger[0] = 1.0f;
    rig.run(1);
    EXPECT_EQ(rig.stage.getGatedTrigger()[0], 1.0f);
    // In MIDI reset mode the stage's reset signal is the MIDI reset buffer itself.
    EXPECT_EQ(rig.stage.getResetSignal(), rig.stage.getMidiResetBuffer());
}

TEST(SuperArpStage, DisabledStageGatesButPlaysNothing)
{
    StageRig rig;
    ZeloraDSP::NotesState held;
    held.addNote(60, 100, 0, 0);
    rig.stage.getArpeggiator().setNotesState(&held);
    rig.stage.updateParameter(kTriggerMode, 3);
    rig.context(120.0, true);
    rig.stage.getMidiTriggerBuffer()[0] = 1.0f;
    rig.run(8);
    // The rig never sets enabled, so this trigger plays nothing; once enabled, the same trigger
    // plays the held 60.
    EXPECT_TRUE(rig.stage.getArpeggiator().getOutputNotes().notes.empty());
    rig.stage.enabled = true;
    rig.stage.getMidiTriggerBuffer()[0] = 1.0f;
    rig.run(8);
    ASSERT_EQ(rig.stage.getArpeggiator().getOutputNotes().notes.size(), 1u);
    EXPECT_EQ(rig.stage.getArpeggiator().getOutputNotes().notes[0].pitch, 60);
}
