// The sample display: files of each basic format loaded through a stand-in
// sampler, lanes per channel, the min/max envelope and the interpolated
// line, zoom limits, reverse, the selection, marker drags, loop shading,
// read heads and dropped files.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UI/Controls/Samples/SampleView.h"
#include "gui/Samples/SampleRig.h"
#include "support/LookAndFeelRig.h"
#include "support/MouseEvents.h"
#include "support/Pictures.h"
#include "support/RepaintCounter.h"
#include "support/ScopedWindowHeight.h"

namespace
{
using SampleRig::AudioFiles;
using SampleRig::RecordingSampler;
using TestSupport::leftButton;
using TestSupport::mouseEvent;

const juce::Colour kGrey = juce::Colours::darkgrey;
const juce::Colour kClear = juce::Colours::transparentBlack;

// Records what the markers report.
class RecordingMarkers : public SampleControlViewDelegate
{
public:
    void onStartValueChanged(float v) override { starts.push_back(v); }
    void onEndValueChanged(float v) override { ends.push_back(v); }
    void onLoopStartValueChanged(float v) override { loopStarts.push_back(v); }
    std::vector<float> starts, ends, loopStarts;
};

// Moving the real pointer needs a display: this view only records it.
class TestSampleView : public SampleView
{
public:
    using SampleView::SampleView;
    void warpPointer(juce::Point<int>) override {}
};

// A sample in one or two channels, kept alive for the view.
struct Sample
{
    Sample(int channelCount, std::vector<float> frames) : data((size_t)channelCount, std::move(frames))
    {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    void feed(SampleView& view)
    {
        view.updateSampleBuf(pointers.data(), (unsigned int)pointers.size(), data[0].size());
        view.update();
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

std::vector<float> alternating(size_t frames)
{
    std::vector<float> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = i % 2 == 0 ? 0.5f : -0.5f;
    return v;
}

std::vector<float> rampUp(size_t frames)
{
    std::vector<float> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = -0.9f + 1.8f * (float)i / (float)(frames - 1);
    return v;
}

// One 400 x 100 lane (line width 1) over `frames`, with the selection
// start..end.
struct Lane
{
    explicit Lane(std::vector<float> frames, float start = 0.0f, float end = 1.0f) : samples(std::move(frames))
    {
        waveform.setBounds(0, 0, 400, 100);
        waveform.updateSampleBuf(samples.data(), samples.size());
        waveform.setStart(start);
        waveform.setEnd(end);
    }
    juce::Image paint() { return ControlRig::Rig::paint(waveform); }
    std::vector<float> samples;
    SampleWaveform waveform;
};

class SampleDisplay : public ::testing::Test
{
protected:
    SampleDisplay() { view.setBounds(0, 0, 400, 200); }

    void press(float x, float y) { view.mouseDown(mouseEvent(view, {x, y}, leftButton(), clock.next())); }
    void drag(float x, float y) { view.mouseDrag(mouseEvent(view, {x, y}, leftButton(), clock.next())); }
    void release(float x, float y) { view.mouseUp(mouseEvent(view, {x, y}, leftButton(), clock.next())); }
    // One long drag down: zooms in around the middle.
    void zoomIn()
    {
        press(200, 0);
        drag(200, 199);
        release(200, 199);
    }
    float visibleFraction() const
    {
        const auto* lane = view.window->waveforms[0];
        return lane->windowEnd - lane->windowStart;
    }

    TestSupport::ScopedWindowHeight size{300.0f};
    RecordingMarkers markers;
    TestSampleView view{&markers};
    TestSupport::EventClock clock;
};

TEST_F(SampleDisplay, LoadsTheBasicFormatsAndShowsOneLanePerChannel)
{
    AudioFiles files;
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    struct Case
    {
        const char* name;
        juce::AudioFormat& format;
        int channels;
        int frames;
    };
    const Case cases[] = {
        {"mono.wav", wav, 1, 50},
        {"stereo.wav", wav, 2, 100000},
        {"stereo.flac", flac, 2, 5000},
        {"mono.ogg", ogg, 1, 5000},
    };
    RecordingSampler sampler;
    view.delegate = &sampler;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = files.write(c.format, c.name, c.channels, c.frames);
        ASSERT_TRUE(file.existsAsFile());
        sampler.loaded.clear();
        view.loadFile(file);
        ASSERT_EQ(sampler.loaded.size(), 1u);
        EXPECT_EQ(sampler.loaded[0].channels, (unsigned int)c.channels);
        EXPECT_EQ(sampler.loaded[0].frames, (juce::int64)c.frames);

        // The sampler hands its sample back, as a product does.
        std::vector<float*> channels;
        for (int ch = 0; ch < sampler.buffer.getNumChannels(); ++ch)
            channels.push_back(sampler.buffer.getWritePointer(ch));
        view.updateSampleBuf(channels.data(), (unsigned int)channels.size(),
                             (unsigned long)sampler.buffer.getNumSamples());
        view.update();
        auto& lanes = view.window->waveforms;
        EXPECT_TRUE(lanes[0]->isVisible());
        EXPECT_EQ(lanes[1]->isVisible(), c.channels == 2);
        // A mono sample after a stereo one: the hidden lane lets go of the
        // freed second channel (zooming recomputes every lane).
        EXPECT_EQ(lanes[1]->samples != nullptr, c.channels == 2);
        const auto expected = c.channels == 1 ? juce::Rectangle<int>(0, 0, 400, 200)
                                              : juce::Rectangle<int>(0, 0, 400, 100);
        EXPECT_EQ(lanes[0]->getBounds(), expected);
        if (c.channels == 2)
        {
            EXPECT_EQ(lanes[1]->getBounds(), juce::Rectangle<int>(0, 100, 400, 100));
        }
        EXPECT_EQ(view.window->controlView->getBounds(), juce::Rectangle<int>(0, 0, 400, 200));
    }

    const auto patterns = view.getAudioFormats();
    for (const char* pattern : {"*.wav", "*.aiff", "*.flac", "*.ogg"})
        EXPECT_TRUE(patterns.contains(pattern)) << patterns;
    EXPECT_TRUE(patterns.startsWith("*.wav,")) << patterns;
    EXPECT_FALSE(patterns.endsWith(",")) << patterns;
}

TEST_F(SampleDisplay, OnlyTheFirstDroppedFileLoadsAndUnreadableFilesNone)
{
    AudioFiles files;
    juce::WavAudioFormat wav;
    const auto first = files.write(wav, "first.wav", 1, 50);
    const auto second = files.write(wav, "second.wav", 2, 80);
    const auto text = files.writeText("notes.wav");
    const juce::StringArray three{first.getFullPathName(), second.getFullPathName(), text.getFullPathName()};

    // Without a sampler nothing is wanted and nothing loads.
    EXPECT_FALSE(view.isInterestedInFileDrag(three));
    view.filesDropped(three, 10, 10);

    RecordingSampler sampler;
    view.delegate = &sampler;
    EXPECT_TRUE(view.isInterestedInFileDrag(three));
    ASSERT_EQ(sampler.accepted.size(), 1u);
    EXPECT_EQ(sampler.accepted[0].frames, 50);
    view.fileDragEnter(three, 10, 10);
    EXPECT_TRUE(view.isDraggingFile);
    view.filesDropped(three, 10, 10);
    EXPECT_FALSE(view.isDraggingFile);
    ASSERT_EQ(sampler.loaded.size(), 1u);
    EXPECT_EQ(sampler.loaded[0].channels, 1u);
    EXPECT_EQ(sampler.loaded[0].frames, 50);

    // A file no format reads: the sampler is asked with no reader, and
    // nothing loads.
    const juce::StringArray unreadable{text.getFullPathName(), first.getFullPathName()};
    sampler.accept = false;
    EXPECT_FALSE(view.isInterestedInFileDrag(unreadable));
    EXPECT_FALSE(sampler.accepted.back().present);
    view.filesDropped(unreadable, 10, 10);
    view.loadFile(files.folder.getChildFile("missing.wav"));
    EXPECT_EQ(sampler.loaded.size(), 1u);
}

// From two frames per point the lane fills the min/max envelope; below, it
// draws an open line through the interpolated sample.
TEST(SampleWaveformDrawing, EnvelopeFromTwoFramesPerPointOpenLineBelow)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    // 800 points over 400 pixels; the band within the envelope (+-0.5 of
    // the half height), away from its edges, rows 30 to 70.
    const juce::Rectangle<int> band(0, 30, 400, 40);
    Lane envelope(alternating(1600));
    EXPECT_FALSE(envelope.waveform.isInterpolated);
    EXPECT_EQ(TestSupport::countPixels(envelope.paint(), band, kClear, 0), 0) << "filled";
    EXPECT_FLOAT_EQ(envelope.waveform.maxValues[10], 0.5f);
    EXPECT_FLOAT_EQ(envelope.waveform.minValues[10], -0.5f);

    Lane line(alternating(1599));
    EXPECT_TRUE(line.waveform.isInterpolated);
    EXPECT_GT(TestSupport::countPixels(line.paint(), band, kClear, 0), band.getWidth() * band.getHeight() / 2)
        << "an open line leaves most of the band empty";

    // No sample yet: a flat line along the middle.
    SampleWaveform empty;
    empty.setBounds(0, 0, 400, 101); // the middle line fills row 50
    const auto flat = TestSupport::render(empty, Zelora::background, false);
    EXPECT_TRUE(TestSupport::pixelNear(flat, 200, 50, Zelora::white, 30));
    EXPECT_TRUE(TestSupport::pixelNear(flat, 200, 30, Zelora::background, 0));
}

// Reversed, the lane shows the sample from its end: the rising ramp falls.
TEST(SampleWaveformDrawing, ReverseMirrorsTheDrawing)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    Lane lane(rampUp(1600), 1.0f, 0.0f); // no selection: all dark grey
    const juce::Rectangle<int> leftTop(0, 0, 100, 50), leftBottom(0, 50, 100, 50);
    const auto forward = lane.paint();
    EXPECT_EQ(TestSupport::countPixels(forward, leftTop, kGrey, 40), 0);
    EXPECT_GT(TestSupport::countPixels(forward, leftBottom, kGrey, 40), 50);

    lane.waveform.setReverse(true);
    // The first point reads the last two frames, inside the sample.
    EXPECT_NEAR(lane.waveform.maxValues[0], 0.9f, 1e-5f);
    const auto reversed = lane.paint();
    EXPECT_GT(TestSupport::countPixels(reversed, leftTop, kGrey, 40), 50);
    EXPECT_EQ(TestSupport::countPixels(reversed, leftBottom, kGrey, 40), 0);
}

// The part between the markers is drawn again in the gradient, white at the
// middle; a start marker past the end leaves no selection.
TEST(SampleWaveformDrawing, SelectionBetweenTheMarkersOnly)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    struct Case
    {
        const char* name;
        float start, end;
        juce::Colour atMiddle;
    };
    for (const auto& c : {Case{"selected", 0.2f, 0.8f, Zelora::white}, Case{"start past end", 0.9f, 0.3f, kGrey}})
    {
        SCOPED_TRACE(c.name);
        Lane lane(alternating(1600), c.start, c.end);
        const auto image = lane.paint();
        EXPECT_TRUE(TestSupport::pixelNear(image, 200, 50, c.atMiddle, 12));
        EXPECT_TRUE(TestSupport::pixelNear(image, 20, 50, kGrey, 12)) << "outside the selection";
    }
}

TEST_F(SampleDisplay, ZoomStopsAtOneHundredFramesAndANewSampleStartsZoomedOut)
{
    Sample large(1, rampUp(100000));
    large.feed(view);
    EXPECT_FLOAT_EQ(view.zoomLimit, 1000.0f);
    EXPECT_FLOAT_EQ(visibleFraction(), 1.0f);
    for (int i = 0; i < 12; ++i)
        zoomIn();
    EXPECT_NEAR(visibleFraction() * 100000.0f, 100.0f, 1.0f) << "100 frames fill the strip";
    EXPECT_GT(view.window->getWidth(), 400 * 999);

    // A new sample is shown whole, and one of 100 frames cannot zoom.
    Sample small(1, rampUp(100));
    small.feed(view);
    EXPECT_FLOAT_EQ(visibleFraction(), 1.0f);
    EXPECT_EQ(view.window->getBounds(), juce::Rectangle<int>(0, 0, 400, 200));
    zoomIn();
    EXPECT_FLOAT_EQ(visibleFraction(), 1.0f);
    EXPECT_EQ(view.window->getBounds(), juce::Rectangle<int>(0, 0, 400, 200));
}

TEST_F(SampleDisplay, TouchLineShowsWhileTheStripIsDragged)
{
    Sample sample(1, rampUp(10000));
    sample.feed(view);
    auto* controls = view.window->controlView;
    press(100, 50);
    EXPECT_TRUE(controls->isInteracting);
    EXPECT_NEAR(controls->touchPosition, 0.25f, 0.01f);
    auto image = TestSupport::render(*controls, Zelora::background, false);
    EXPECT_FALSE(TestSupport::pixelNear(image, 100, 30, Zelora::background, 10)) << "the orange line";
    release(100, 50);
    EXPECT_FALSE(controls->isInteracting);
    image = TestSupport::render(*controls, Zelora::background, false);
    EXPECT_TRUE(TestSupport::pixelNear(image, 100, 30, Zelora::background, 0));
}

TEST_F(SampleDisplay, MarkerDragsReportTheirPositionClampedToTheStrip)
{
    auto* controls = view.window->controlView;
    auto* end = controls->cursors[1];
    const auto dragEndTo = [&](float x) {
        const auto at = juce::Point<float>(x - (float)end->getX(), 50.0f);
        end->mouseDrag(mouseEvent(*end, at, leftButton(), clock.next()));
    };
    end->mouseDown(mouseEvent(*end, {2, 50}, leftButton(), clock.next()));
    EXPECT_TRUE(end->isDragging);
    dragEndTo(100);
    dragEndTo(600);
    dragEndTo(-50);
    end->mouseUp(mouseEvent(*end, {2, 50}, leftButton(), clock.next()));
    EXPECT_FALSE(end->isDragging);
    ASSERT_EQ(markers.ends.size(), 3u);
    EXPECT_FLOAT_EQ(markers.ends[0], 0.25f);
    EXPECT_FLOAT_EQ(markers.ends[1], 1.0f);
    EXPECT_FLOAT_EQ(markers.ends[2], 0.0f);
    EXPECT_TRUE(markers.starts.empty());
    EXPECT_TRUE(markers.loopStarts.empty());

    // The end marker lies left of its position, the others right of theirs.
    controls->setEnd(1.0f);
    controls->setStart(0.5f);
    EXPECT_EQ(end->getBounds(), juce::Rectangle<int>(393, 0, 7, 200));
    EXPECT_EQ(controls->cursors[0]->getBounds(), juce::Rectangle<int>(200, 0, 7, 200));

    // Only the left button drags.
    end->mouseDown(mouseEvent(*end, {2, 50}, TestSupport::rightButton(), clock.next()));
    end->mouseDrag(mouseEvent(*end, {-200, 50}, TestSupport::rightButton(), clock.next()));
    EXPECT_EQ(markers.ends.size(), 3u);
}

// The loop is shaded from the loop-start to the end marker; crossfade 0.5
// insets its top edge by a quarter of the loop on each side.
TEST_F(SampleDisplay, LoopShadingWithCrossfade)
{
    auto* controls = view.window->controlView;
    controls->setLoopStart(0.25f);
    controls->setEnd(0.75f);
    const juce::Colour shade = Zelora::blue.withAlpha(0.2f);
    struct Case
    {
        const char* name;
        bool looping;
        float crossfade;
        std::vector<TestSupport::Probe> probes;
    };
    const Case cases[] = {
        {"crossfade 0.5",
         true,
         0.5f,
         {{140, 1, kClear},
          {160, 1, shade},
          {240, 1, shade},
          {260, 1, kClear},
          {115, 198, shade},
          {285, 198, shade},
          {90, 198, kClear}}},
        {"no crossfade", true, 0.0f, {{115, 1, shade}, {285, 1, shade}, {90, 100, kClear}, {310, 100, kClear}}},
        {"not looping", false, 0.5f, {{200, 100, kClear}, {160, 1, kClear}}},
    };
    for (const auto& c : cases)
    {
        controls->setIsLooping(c.looping);
        controls->setCrossfade(c.crossfade);
        EXPECT_EQ(controls->cursors[2]->isVisible(), c.looping) << c.name;
        TestSupport::checkProbes({c.name, [&] { return ControlRig::Rig::paint(*controls); }, c.probes});
    }
}

TEST(SampleReadHeads, DrawnWhereTheSamplerReadsAndRepaintedOnlyOnNews)
{
    TestSupport::ScopedWindowHeight size(300.0f);
    SampleReadHeadsView heads;
    heads.setBounds(0, 0, 400, 200);
    heads.setVisible(true);
    auto* counter = new TestSupport::RepaintCounter();
    heads.setCachedComponentImage(counter); // owned by the view
    counter->count = 0;
    heads.updateReadHeads({}, {});
    heads.updateReadHeads({}, {});
    EXPECT_EQ(counter->count, 0) << "empty lists twice";

    heads.updateReadHeads({{0.5f, 1.0f}}, {{1, 0.25f, 0.0f, 1.0f}});
    EXPECT_EQ(counter->count, 1);
    heads.setCachedComponentImage(nullptr);
    const auto image = ControlRig::Rig::paint(heads);
    EXPECT_TRUE(TestSupport::pixelNear(image, 200, 20, juce::Colours::white, 70)) << "the read head";
    EXPECT_TRUE(TestSupport::pixelNear(image, 100, 150, juce::Colours::white, 8)) << "the grain, lane 2";
    EXPECT_TRUE(TestSupport::pixelNear(image, 100, 50, kClear, 0));

    counter = new TestSupport::RepaintCounter();
    heads.setCachedComponentImage(counter);
    counter->count = 0;
    heads.updateReadHeads({}, {});
    EXPECT_EQ(counter->count, 1) << "clearing what is shown";
    heads.updateReadHeads({}, {});
    EXPECT_EQ(counter->count, 1);
}
} // namespace
