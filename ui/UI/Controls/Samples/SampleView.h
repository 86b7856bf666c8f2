#pragma once

#include <cstddef>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "UI/Controls/Samples/SampleViewDelegate.h"
#include "UI/Controls/Samples/SampleWindow.h"
#include "UI/Controls/Samples/ZoomAndPanView.h"

// The sample display: a strip of one or two waveform lanes with markers,
// loop shading, read heads and grains, zoomed and panned by left drags
// (down zooms in, up out, sideways pans) between the whole sample and 100
// frames. Audio files dropped on it are opened with the basic formats (WAV,
// AIFF, FLAC and Ogg Vorbis here) and their readers handed to the delegate.
//
// Message thread only. The sample owner (the product) feeds buffers, read
// heads and grains through the sample editor container.
class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    explicit SampleView(SampleControlViewDelegate* controlDelegate);
    ~SampleView() override;

    // "*.wav,*.aiff,..." for every extension of every known format, in order.
    juce::String getAudioFormats();

    void updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length);
    void updateReadHeads(std::vector<Sampler::ReadPosition> readHeads,
                         std::vector<GranularSampler::GrainPosition> grains);
    void setAmplitudeFactor(float factor);
    void setReverse(bool reverse);
    void setStart(float value);
    void setEnd(float value);
    void setLoopStart(float value);
    void setIsLooping(bool looping);
    void setCrossfade(float value);
    // Editor tick: after a new sample, the whole sample in view again.
    void update();
    // Hands a reader for the file to the delegate; nothing when no format reads it.
    void loadFile(juce::File file);
    void cropSample(float start, float end);

    void paint(juce::Graphics& g) override;
    void onInteractionStarted() override;
    void onInteractionEnded() override;
    void onZoomAndPanChanged(float start, float end, float touch) override;

    // Only the first file of a drag counts.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    SampleViewDelegate* delegate = nullptr; // not owned
    SampleWindow* window = nullptr;         // owned
    juce::AudioFormatManager formatManager;
    bool isDraggingFile = false;
    size_t sampleLength = 0;
    size_t framesAtMaxZoom = 100; // frames filling the strip at the deepest zoom
    bool needsBoundsReset = false;

protected:
    // A reader for the file, or null.
    juce::AudioFormatReader* createReader(const juce::String& path);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleView)
};
