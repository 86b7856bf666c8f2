#pragma once
// A sampler's parameters on the controls' rig, for the sample editor: the
// display-only parameter it is built for and the eight it binds. Also small
// audio files written by the tests, and a recording stand-in for a
// product's sampler.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "UI/Controls/Samples/SampleViewDelegate.h"
#include "support/ControlRig.h"

namespace SampleRig
{
enum Index : int
{
    kSampleView = 0, // display only
    kReverse,        // on/off, default off
    kAmplitude,      // dB -48..12, default 0
    kStart,          // % 0..100, default 0
    kEnd,            // % 0..100, default 100
    kLoopStart,      // % 0..100, default 50
    kMode,           // integer 0..2, default 0
    kLoop,           // on/off, default on
    kCrossfade,      // % 0..100, default 0
    kCount
};

class SamplerParameterList : public ControlRig::TestParameterList
{
public:
    SamplerParameterList() : TestParameterList(kCount)
    {
        using namespace ZeloraDSP;
        addUI(kSampleView, "SampleView", 1);
        add(kReverse, "SampleReverse", 0, 1, 0, kUnitOnOff, {kFlagStep}, 1);
        add(kAmplitude, "SampleAmplitude", -48, 12, 0, kUnitDecibels, {}, 1);
        add(kStart, "SampleStart", 0, 100, 0, kUnitPercent, {}, 1);
        add(kEnd, "SampleEnd", 0, 100, 100, kUnitPercent, {}, 1);
        add(kLoopStart, "SampleLoopStart", 0, 100, 50, kUnitPercent, {}, 1);
        addStepped(kMode, "SampleMode", 0, 2, 0, nullptr);
        add(kLoop, "SampleLoop", 0, 1, 1, kUnitOnOff, {kFlagStep}, 1);
        add(kCrossfade, "SampleCrossfade", 0, 100, 0, kUnitPercent, {}, 1);
    }
};

inline ControlRig::Rig makeRig()
{
    return ControlRig::Rig(ControlRig::processorOver<SamplerParameterList>());
}

// The eight bound parameters, in the sample editor's order.
inline std::vector<ZeloraDSP::Parameter*> boundParameters(ControlRig::Rig& rig)
{
    std::vector<ZeloraDSP::Parameter*> list;
    for (int i = kReverse; i <= kCrossfade; ++i)
        list.push_back(rig.dspParameter(i));
    return list;
}

// A folder of audio files for one test, removed with it.
class AudioFiles
{
public:
    AudioFiles()
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("sample-display", {}, false);
        folder.createDirectory();
    }
    ~AudioFiles() { folder.deleteRecursively(); }

    // A sine of `frames` frames in every channel (the second channel at half
    // the level), written with `format` as `name`; an invalid file when the
    // format cannot write.
    juce::File write(juce::AudioFormat& format, const juce::String& name, int channels, int frames)
    {
        auto file = folder.getChildFile(name);
        juce::AudioBuffer<float> buffer(channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample(c, i, (c == 0 ? 0.8f : 0.4f) * std::sin(0.05f * (float)i));
        auto stream = std::make_unique<juce::FileOutputStream>(file);
        if (!stream->openedOk())
            return {};
        const auto depths = format.getPossibleBitDepths();
        const int bits = depths.contains(16) ? 16 : depths[0];
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(stream.get(), 44100.0,
                                                                               (unsigned int)channels, bits, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
        return file;
    }

    // A file that no format reads.
    juce::File writeText(const juce::String& name)
    {
        auto file = folder.getChildFile(name);
        file.replaceWithText("not a sound");
        return file;
    }

    juce::File folder;
};

// Stands in for a product's sampler: records what the display asks and
// loads what it is handed into its own buffer, deleting every reader.
class RecordingSampler : public SampleViewDelegate
{
public:
    struct Reader
    {
        bool present = false;
        unsigned int channels = 0;
        juce::int64 frames = 0;
    };

    bool isSampleAccepted(juce::AudioFormatReader* reader) override
    {
        accepted.push_back(describe(reader));
        delete reader;
        return accept;
    }
    void loadSampleFromReader(juce::AudioFormatReader* reader) override
    {
        loaded.push_back(describe(reader));
        std::unique_ptr<juce::AudioFormatReader> owned(reader);
        buffer.setSize((int)reader->numChannels, (int)reader->lengthInSamples);
        reader->read(&buffer, 0, (int)reader->lengthInSamples, 0, true, true);
    }
    void cropSampleRegion(float start, float end) override { crops.push_back({start, end}); }

    static Reader describe(juce::AudioFormatReader* reader)
    {
        if (reader == nullptr)
            return {};
        return {true, reader->numChannels, reader->lengthInSamples};
    }

    bool accept = true;
    std::vector<Reader> accepted;
    std::vector<Reader> loaded;
    std::vector<std::pair<float, float>> crops;
    juce::AudioBuffer<float> buffer; // the last sample loaded
};
} // namespace SampleRig
