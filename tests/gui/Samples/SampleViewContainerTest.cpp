// The sample editor: eight sampler parameters shown on the sample display
// from attach on and on the editor tick, the loop display rule, marker
// drags written as percentages, cropping and the file chooser's completion.

#include <cmath>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/SampleViewContainer.h"
#include "gui/Samples/SampleBench.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"

namespace
{
using namespace SampleBench;
using ControlBench::Bench;

class SampleEditor : public ::testing::Test
{
protected:
    // Built over the bench's parameters as they stand; attached by the test.
    SampleViewContainer& make()
    {
        editor = std::make_unique<SampleViewContainer>(bench.uiParameter(kSampleView), boundParameters(bench),
                                                       "Sample");
        editor->setBounds(0, 0, 400, 200);
        editor->setUseMargins(false, false); // the display fills the container
        editor->setDelegate(&sampler);
        return *editor;
    }
    SampleControlView& controls() { return *editor->sampleView->window->controlView; }
    SampleWaveform& lane() { return *editor->sampleView->window->waveforms[0]; }

    TestSupport::ScopedWindowHeight size{300.0f};
    Bench bench = makeBench();
    RecordingSampler sampler;
    std::unique_ptr<SampleViewContainer> editor;
    TestSupport::EventClock clock;
};

TEST_F(SampleEditor, ShowsTheCurrentValuesRightAfterAttach)
{
    bench.setValue(kReverse, 1.0f);
    bench.setValue(kAmplitude, -6.0f);
    bench.setValue(kStart, 25.0f);
    bench.setValue(kEnd, 75.0f);
    bench.setValue(kLoopStart, 40.0f);
    bench.setValue(kCrossfade, 50.0f);
    auto& e = make();
    e.setUseMargins(true, true);
    const float L = e.getLeftMargin(), T = e.getTopMargin();
    EXPECT_EQ(e.sampleView->getBounds(),
              juce::Rectangle<int>((int)L, (int)T, (int)(400 - 2 * L), (int)(200 - 2 * T)))
        << "inside the margins, over the title";
    e.setUseMargins(false, false);
    e.attach(bench.tree());

    EXPECT_TRUE(lane().reverse);
    EXPECT_NEAR(lane().amplitudeFactor, 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(lane().start, 0.25f);
    EXPECT_FLOAT_EQ(lane().end, 0.75f);
    EXPECT_EQ(controls().cursors[0]->getX(), 100) << "a quarter into the sample";
    EXPECT_FLOAT_EQ(controls().cursors[2]->value, 0.4f);
    EXPECT_TRUE(controls().isLooping);
    EXPECT_FLOAT_EQ(controls().crossfade, 0.5f);
    EXPECT_TRUE(e.needsUpdate);
}

TEST_F(SampleEditor, ChangesShowOnTheNextTickOnceWithTheLaterValue)
{
    auto& e = make();
    e.attach(bench.tree());
    bench.setValue(kStart, 10.0f);
    bench.setValue(kStart, 30.0f);
    bench.setValue(kAmplitude, 0.0f);
    bench.clearUndo();
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.0f) << "nothing before the tick";
    Bench::tick(e);
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.3f);
    EXPECT_FLOAT_EQ(lane().start, 0.3f);
    EXPECT_FLOAT_EQ(lane().amplitudeFactor, 1.0f);
    EXPECT_FALSE(bench.hasUndoStep()) << "showing a value writes nothing";
}

// Mode 2 shows no loop whatever the switch says; modes 1 and 2 show it
// without crossfade.
TEST_F(SampleEditor, LoopDisplayFollowsModeAndSwitch)
{
    auto& e = make();
    e.attach(bench.tree());
    bench.setValue(kCrossfade, 50.0f);
    struct Case
    {
        float mode, loop;
        bool looping;
        float crossfade;
    };
    for (const auto& c : {Case{0, 1, true, 0.5f}, Case{1, 1, true, 0.0f}, Case{2, 1, false, 0.0f},
                          Case{0, 0, false, 0.5f}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", loop " << c.loop);
        bench.setValue(kMode, c.mode);
        bench.setValue(kLoop, c.loop);
        Bench::tick(e);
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
    e.attach(bench.tree());
    bench.clearUndo();
    bench.undoManager().beginNewTransaction();
    bench.setValue(kLoopStart, 60.0f);

    auto& start = *controls().cursors[0];
    const auto at = [&](float x) { return juce::Point<float>(x - (float)start.getX(), 50.0f); };
    start.mouseDown(TestSupport::mouseEvent(start, at(1), TestSupport::leftButton(), clock.next()));
    start.mouseDrag(TestSupport::mouseEvent(start, at(80), TestSupport::leftButton(), clock.next()));
    start.mouseDrag(TestSupport::mouseEvent(start, at(100), TestSupport::leftButton(), clock.next()));
    start.mouseUp(TestSupport::mouseEvent(start, at(100), TestSupport::leftButton(), clock.next()));
    EXPECT_FLOAT_EQ(bench.value(kStart), 25.0f);
    EXPECT_EQ(start.getX(), 100) << "the marker follows the mouse at once";

    auto& end = *controls().cursors[1];
    end.mouseDown(TestSupport::mouseEvent(end, {1, 50}, TestSupport::leftButton(), clock.next()));
    end.mouseDrag(TestSupport::mouseEvent(end, {-1000, 50}, TestSupport::leftButton(), clock.next()));
    EXPECT_FLOAT_EQ(bench.value(kEnd), 0.0f);

    EXPECT_TRUE(bench.undo());
    EXPECT_FLOAT_EQ(bench.value(kStart), 0.0f);
    EXPECT_FLOAT_EQ(bench.value(kEnd), 100.0f);
    EXPECT_FLOAT_EQ(bench.value(kLoopStart), 50.0f);
    EXPECT_FALSE(bench.undoManager().canUndo());
}

TEST_F(SampleEditor, CropAsksForTheSelectionThenSelectsAll)
{
    bench.setValue(kStart, 20.0f);
    bench.setValue(kEnd, 60.0f);
    auto& e = make();
    e.attach(bench.tree());
    e.cropSample();
    ASSERT_EQ(sampler.crops.size(), 1u);
    EXPECT_FLOAT_EQ(sampler.crops[0].first, 0.2f);
    EXPECT_FLOAT_EQ(sampler.crops[0].second, 0.6f);
    EXPECT_FLOAT_EQ(bench.value(kStart), 0.0f);
    EXPECT_FLOAT_EQ(bench.value(kEnd), 100.0f);
    Bench::tick(e);
    EXPECT_FLOAT_EQ(controls().cursors[0]->value, 0.0f);
    EXPECT_FLOAT_EQ(controls().cursors[1]->value, 1.0f);
}

TEST_F(SampleEditor, AChosenFileLoadsAndAnEmptyChoiceNothing)
{
    AudioFiles files;
    juce::WavAudioFormat wav;
    const auto file = files.write(wav, "chosen.wav", 2, 300);
    auto& e = make();
    e.attach(bench.tree());
    e.fileChosen(juce::File());
    EXPECT_TRUE(sampler.loaded.empty());
    e.fileChosen(file);
    ASSERT_EQ(sampler.loaded.size(), 1u);
    EXPECT_EQ(sampler.loaded[0].frames, 300);

    // The product hands its buffers on; the next tick shows the whole sample.
    std::vector<float*> channels{sampler.buffer.getWritePointer(0), sampler.buffer.getWritePointer(1)};
    e.updateSampleBuf(channels.data(), 2, 300);
    Bench::tick(e);
    EXPECT_EQ(lane().samples, sampler.buffer.getReadPointer(0));
    EXPECT_FLOAT_EQ(editor->sampleView->zoomLimit, 3.0f);
}

} // namespace
