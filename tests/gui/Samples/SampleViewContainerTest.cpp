// The sample editor: eight sampler parameters shown on the sample display
// from attach on and on the editor tick, the loop display rule, marker
// drags written as percentages, cropping and the file chooser's completion.

#include <cmath>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleRig.h"
#include "support/MouseEvents.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using namespace SampleRig;
using ControlRig::Rig;

// Each test gets a fresh rig at defaults and a recording delegate, but no editor until make() is
// called, so values set first are the ones construction sees.
class SampleEditor : public ::testing::Test
{
protected:
    // Built over the rig's parameters as they stand; attached by the test.
    SampleViewContainer& make()
    {
        editor = std::make_unique<SampleViewContainer>(rig.uiParameter(kSampleView), boundParameters(rig), "Sample");
        editor->setBounds(0, 0, 400, 200);
        editor->setUseMargins(false, false); // the display fills the container
        editor->setDelegate(&sampler);
        return *editor;
    }
    SampleControlView& controls() { return *editor->sampleView->window->controlView; }
    SampleWaveform& lane() { return *editor->sampleView->window->waveforms[0]; }

    // Members are destroyed in reverse order, so the editor goes before the sampler it delegates
    // to, the rig whose parameters it holds and the window height it was laid out at.
    TestSupport::ScopedWindowHeight size{300.0f};
    Rig rig = makeRig();
    RecordingSampler sampler;
    std::unique_ptr<SampleViewContainer> editor;
    // Supplies each synthetic mouse event's time through next().
    TestSupport::EventClock clock;
};

TEST_F(SampleEditor, ShowsTheCurrentValuesRightAfterAttach)
{
    // Set before the editor exists, so only construction and attach can bring them to the display.
    rig.setValue(kReverse, 1.0f);
    rig.setValue(kAmplitude, -6.0f);
    rig.setValue(kStart, 25.0f);
    rig.setValue(kEnd, 75.0f);
    rig.setValue(kLoopStart, 40.0f);
    rig.setValue(kCrossfade, 50.0f);
    auto& e = make();
    e.setUseMargins(true, true);
    const float L = e.getLeftMargin(), T = e.getTopMargin();
    // With margins on, the display sits inside them on all four sides: at 400 by 200 it is 400 -
    // 2L wide and 200 - 2T high.
    EXPECT_EQ(e.sampleView->getBounds(), juce::Rectangle<int>((int)L, (int)T, (int)(400 - 2 * L), (int)(200 - 2 * T)))
        << "inside the margins, over the title";
    e.setUseMargins(false, false);
    // No tick follows: attach alone must push every value to the display.
    e.attach(rig.tree());

    EXPECT_TRUE(lane().reverse);
    // -6 dB as a gain is 10^(-6/20), about 0.501.
    EXPECT_NEAR(lane().amplitudeFactor, 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(lane().start, 0.25f);
    EXPECT_FLOAT_EQ(lane().end, 0.75f);
    // The display fills the 400-pixel container, so 25% puts the start marker at x = 100.
    EXPECT_EQ(controls().cursors[0]->getX(), 100) << "a quarter into the sample";
    EXPECT_FLOAT_EQ(controls().cursors[2]->value, 0.4f);
    // Loop defaults to on and mode to 0, which shows the loop.
    EXPECT_TRUE(controls().isLooping);
    EXPECT_FLOAT_EQ(controls().crossfade, 0.5f);
    EXPECT_TRUE(e.needsUpdate);
}

TEST_F(SampleEditor, ChangesShowOnTheNextTickOnceWithTheLaterValue)
{
    auto& e = make();
    e.attach(rig.tree());
    // Two writes before one tick: only the later 30% is shown, as 0.3.
    rig.setValue(kStart, 10.0f);
    rig.setValue(kStart, 30.0f);
    rig.setValue(kAmplitude, 0.0f);
    // Cleared so any undo step after the tick could only come from the display writing back.
    rig.clearUndo();
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.0f) << "nothing before the tick";
    Rig::tick(e);
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.3f);
    EXPECT_FLOAT_EQ(lane().start, 0.3f);
    // 0 dB is a gain of 1.
    EXPECT_FLOAT_EQ(lane().amplitudeFactor, 1.0f);
    EXPECT_FALSE(rig.hasUndoStep()) << "showing a value writes nothing";
}

// Mode 2 shows no loop whatever the switch says; modes 1 and 2 show it
// without crossfade.
TEST_F(SampleEditor, LoopDisplayFollowsModeAndSwitch)
{
    auto& e = make();
    e.attach(rig.tree());
    rig.setValue(kCrossfade, 50.0f);
    struct Case
    {
        float mode, loop;
        bool looping;
        float crossfade;
    };
    // Mode 1 with loop on still loops but drops the crossfade; loop off in mode 0 hides the loop
    // yet keeps the crossfade at 0.5 from the 50% set above.
    for (const auto& c :
         {Case{0, 1, true, 0.5f}, Case{1, 1, true, 0.0f}, Case{2, 1, false, 0.0f}, Case{0, 0, false, 0.5f}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", loop " << c.loop);
        rig.setValue(kMode, c.mode);
        rig.setValue(kLoop, c.loop);
        Rig::tick(e);
        EXPECT_EQ(controls().isLooping, c.looping);
        EXPECT_EQ(controls().cursors[2]->isVisible(), c.looping) << "the loop-start marker";
        EXPECT_FLOAT_EQ(controls().crossfade, c.crossfade);
    }
}

// A marker drag writes its parameter as a percentage, in the transaction
// already open: one undo takes back the edit before it and the drag.
TEST_F(SampleEditor, MarkerDragsWriteTheirParametersInTheOpenTransaction)
{
    auto& e = make();
    e.attach(rig.tree());
    rig.clearUndo();
    // An open transaction that the loop-start edit and both drags join, so one undo must take back
    // all three.
    rig.undoManager().beginNewTransaction();
    rig.setValue(kLoopStart, 60.0f);

    auto& start = *controls().cursors[0];
    // Turns an x in container pixels into the start marker's own coordinates, so x = 100 means 100
    // pixels from the editor's left.
    const auto at = [&](float x) { return juce::Point<float>(x - (float)start.getX(), 50.0f); };
    start.mouseDown(TestSupport::mouseEvent(start, at(1), TestSupport::leftButton(), clock.next()));
    start.mouseDrag(TestSupport::mouseEvent(start, at(80), TestSupport::leftButton(), clock.next()));
    // 100 of 400 pixels is 25%.
    start.mouseDrag(TestSupport::mouseEvent(start, at(100), TestSupport::leftButton(), clock.next()));
    start.mouseUp(TestSupport::mouseEvent(start, at(100), TestSupport::leftButton(), clock.next()));
    EXPECT_FLOAT_EQ(rig.value(kStart), 25.0f);
    EXPECT_EQ(start.getX(), 100) << "the marker follows the mouse at once";

    auto& end = *controls().cursors[1];
    end.mouseDown(TestSupport::mouseEvent(end, {1, 50}, TestSupport::leftButton(), clock.next()));
    // Far past the left edge: the end is held at 0%, not written negative.
    end.mouseDrag(TestSupport::mouseEvent(end, {-1000, 50}, TestSupport::leftButton(), clock.next()));
    EXPECT_FLOAT_EQ(rig.value(kEnd), 0.0f);

    // All three edits share the transaction opened above, so one undo restores start 0, end 100
    // and loop start 50, the defaults.
    EXPECT_TRUE(rig.undo());
    EXPECT_FLOAT_EQ(rig.value(kStart), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kEnd), 100.0f);
    EXPECT_FLOAT_EQ(rig.value(kLoopStart), 50.0f);
    EXPECT_FALSE(rig.undoManager().canUndo());
}

TEST_F(SampleEditor, CropAsksForTheSelectionThenSelectsAll)
{
    // A selection of 20% to 60%, passed to the delegate as 0.2 and 0.6.
    rig.setValue(kStart, 20.0f);
    rig.setValue(kEnd, 60.0f);
    auto& e = make();
    e.attach(rig.tree());
    e.cropSample();
    ASSERT_EQ(sampler.crops.size(), 1u);
    EXPECT_FLOAT_EQ(sampler.crops[0].first, 0.2f);
    EXPECT_FLOAT_EQ(sampler.crops[0].second, 0.6f);
    // After the crop the parameters are reset to the whole sample at once.
    EXPECT_FLOAT_EQ(rig.value(kStart), 0.0f);
    EXPECT_FLOAT_EQ(rig.value(kEnd), 100.0f);
    // The markers only follow the reset on the next tick.
    Rig::tick(e);
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.0f);
    EXPECT_FLOAT_EQ(controls().cursors[1]->value, 1.0f);
}

TEST_F(SampleEditor, AChosenFileLoadsAndAnEmptyChoiceNothing)
{
    // A temporary folder, deleted when files goes out of scope.
    AudioFiles files;
    juce::WavAudioFormat wav;
    const auto file = files.write(wav, "chosen.wav", 2, 300);
    auto& e = make();
    e.attach(rig.tree());
    // An empty File, as when the chooser is dismissed, must load nothing.
    e.fileChosen(juce::File());
    EXPECT_TRUE(sampler.loaded.empty());
    e.fileChosen(file);
    ASSERT_EQ(sampler.loaded.size(), 1u);
    // The delegate read all 300 frames of the file written above.
    EXPECT_EQ(sampler.loaded[0].frames, 300);

    // The product hands its buffers on; the next tick shows the whole sample.
    std::vector<float*> channels{sampler.buffer.getWritePointer(0), sampler.buffer.getWritePointer(1)};
    // Both channels of the delegate's buffer, since the file was written in stereo.
    e.updateSampleBuf(channels.data(), 2, 300);
    Rig::tick(e);
    // The lane holds the very pointer handed over.
    EXPECT_EQ(lane().samples, sampler.buffer.getReadPointer(0));
    EXPECT_FLOAT_EQ(editor->sampleView->zoomLimit, 3.0f);
}

} // namespace
