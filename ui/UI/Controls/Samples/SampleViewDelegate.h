#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// The product's sampler behind the sample display: it owns the sample data
// and every reader the display hands it (it must delete them).
class SampleViewDelegate
{
public:
    virtual ~SampleViewDelegate() = default;
    // Whether a file dragged over the display is wanted; `reader` is null
    // when no format could read the file.
    virtual bool isSampleAccepted(juce::AudioFormatReader* reader) = 0;
    // Loads the sample from `reader` (never null).
    virtual void loadSampleFromReader(juce::AudioFormatReader* reader) = 0;
    // Crops the sample to the region between two fractions of it.
    virtual void cropSampleRegion(float start, float end) = 0;
};
