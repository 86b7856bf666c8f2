/*
 * Binds the sample display to eight host parameters and passes the product's sample data, read
 * heads and file actions through to it. Host changes arrive in parameterChanged, possibly off the
 * message thread, are converted and parked in one pending slot per role, and are applied to the
 * display on the next update tick. attach must run before any change is taken, since it builds
 * those slots. Marker drags go the other way, from the display back to the host parameters through
 * the bindings.
 */
#include "UI/Controls/Samples/SampleViewContainer.h"

#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Processors/PlainValueWrite.h"

SampleViewContainer::SampleViewContainer(ZeloraDSP::ParameterUI* boundParameter,
                                         std::vector<ZeloraDSP::Parameter*> newParameters, std::string newTitle)
    : UIContainer(boundParameter, std::move(newTitle))
{
    sampleView = new SampleView(this);
    fileChooser = new juce::FileChooser("Open audio file...",
                                        juce::File::getSpecialLocation(juce::File::userDesktopDirectory),
                                        sampleView->getAudioFormats(), true, false, nullptr);
    needsUpdate = true;
    addAndMakeVisible(sampleView);
    parameters = std::move(newParameters);
    // Pads a shorter list with nulls so every role can be indexed; a null role gets no id and is
    // never bound.
    parameters.resize(kParameterCount, nullptr);
    for (size_t i = 0; i < kParameterCount; ++i)
        if (parameters[i] != nullptr)
            parameterIds[i] = juce::String(parameters[i]->name);
}

// Detaching first and then clearing the slots means any late listener call finds fewer than eight
// slots and returns at once.
SampleViewContainer::~SampleViewContainer()
{
    // No listener call may reach a half-destroyed container.
    for (auto& binding : bindings)
        binding.detach();
    updateStates.clear();
    delete fileChooser;
    delete sampleView;
}

float SampleViewContainer::convert(size_t role, float v)
{
    switch (role)
    {
    case kAmplitude:
        // Decibels to a linear gain: 0 dB gives 1, -6 dB gives about 0.501.
        return std::pow(10.0f, 0.05f * v);
    case kStart:
    case kEnd:
    case kLoopStart:
    case kCrossfade:
        // Percent to a fraction: 50 gives 0.5.
        return v / 100.0f;
    default: // reverse, mode, loop: whole numbers, halves away from zero
        // A value of 1.5 becomes 2 and -0.5 becomes -1.
        return std::round(v);
    }
}

void SampleViewContainer::attach(juce::AudioProcessorValueTreeState& state)
{
    valueTreeState = &state;
    // Every state exists before the first listener call can arrive.
    updateStates.clear();
    for (size_t i = 0; i < kParameterCount; ++i)
        updateStates.push_back(std::make_unique<ParameterUpdateState>());
    for (size_t i = 0; i < kParameterCount; ++i)
        if (parameters[i] != nullptr)
            bindings[i].attach(state, parameterIds[i], *this);

    // Starting values are read straight from the bindings rather than waiting for a tick.
    const auto current = [this](size_t role) { return convert(role, bindings[role].plainValue()); };
    sampleView->setReverse(current(kReverse) != 0.0f);
    sampleView->setAmplitudeFactor(current(kAmplitude));
    sampleView->setStart(current(kStart));
    sampleView->setEnd(current(kEnd));
    sampleView->setLoopStart(current(kLoopStart));
    mode = (int)current(kMode);
    loopSwitch = (int)current(kLoop);
    crossfadeValue = current(kCrossfade);
    updateCrossfade();
}

void SampleViewContainer::parameterChanged(const juce::String& parameterID, float newValue)
{
    // Before attach, or after destruction has begun, there is nowhere to put the value, so it is
    // dropped.
    if (updateStates.size() < kParameterCount)
        return;
    for (size_t i = 0; i < kParameterCount; ++i)
    {
        // A linear scan over the prebuilt ids, so no string is created for the comparison.
        if (parameters[i] != nullptr && parameterID == parameterIds[i])
        {
            updateStates[i]->value.post(convert(i, newValue));
            return;
        }
    }
}

void SampleViewContainer::update()
{
    // Slots are applied in role order, so mode and loop settle before the crossfade is recomputed
    // again.
    for (size_t i = 0; i < updateStates.size(); ++i)
    {
        float value = 0.0f;
        if (updateStates[i]->value.take(value))
            apply(i, value);
    }
    sampleView->update();
}

void SampleViewContainer::apply(size_t role, float value)
{
    switch (role)
    {
    case kReverse:
        sampleView->setReverse(value != 0.0f);
        break;
    case kAmplitude:
        sampleView->setAmplitudeFactor(value);
        break;
    case kStart:
        sampleView->setStart(value);
        break;
    case kEnd:
        sampleView->setEnd(value);
        break;
    case kLoopStart:
        sampleView->setLoopStart(value);
        break;
    case kMode:
        mode = (int)value;
        updateCrossfade();
        break;
    case kLoop:
        loopSwitch = (int)value;
        updateCrossfade();
        break;
    case kCrossfade:
        crossfadeValue = value;
        updateCrossfade();
        break;
    default:
        break;
    }
}

void SampleViewContainer::updateCrossfade()
{
    // Mode 2 hides the loop even when the switch is on.
    sampleView->setIsLooping(loopSwitch != 0 && mode != 2);
    sampleView->setCrossfade(mode == 0 ? crossfadeValue : 0.0f);
}

void SampleViewContainer::writeMarker(size_t role, float fraction)
{
    // A marker at fraction 0.25 writes 25 (percent).
    bindings[role].write(fraction * 100.0f);
}

void SampleViewContainer::onStartValueChanged(float value)
{
    writeMarker(kStart, value);
}

void SampleViewContainer::onEndValueChanged(float value)
{
    writeMarker(kEnd, value);
}

void SampleViewContainer::onLoopStartValueChanged(float value)
{
    writeMarker(kLoopStart, value);
}

void SampleViewContainer::setMainColor(juce::Colour colour)
{
    UIContainer::setMainColor(colour);
}

void SampleViewContainer::resized()
{
    UIContainer::resized();
    const float W = (float)getWidth();
    const float H = (float)getHeight();
    const float L = getLeftMargin(), R = getRightMargin(), T = getTopMargin(), B = getBottomMargin();
    // With a width of 300 and margins of 10 on each side, the display is 280 wide.
    sampleView->setBounds((int)L, (int)T, (int)(W - (L + R)), (int)(H - (T + B)));
}

void SampleViewContainer::setDelegate(SampleViewDelegate* delegate)
{
    sampleView->delegate = delegate;
}

void SampleViewContainer::updateSampleBuf(float** channels, unsigned int numChannels, unsigned long length)
{
    sampleView->updateSampleBuf(channels, numChannels, length);
}

void SampleViewContainer::updateReadHeads(std::vector<Sampler::ReadPosition> readHeads,
                                          std::vector<GranularSampler::GrainPosition> grains)
{
    sampleView->updateReadHeads(std::move(readHeads), std::move(grains));
}

void SampleViewContainer::loadSample()
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    fileChooser->launchAsync(flags, [this](const juce::FileChooser& chooser) { fileChosen(chooser.getResult()); });
}

void SampleViewContainer::fileChosen(const juce::File& file)
{
    // A cancelled chooser returns a file with no name, so nothing is loaded.
    if (file.getFileName().isNotEmpty())
        sampleView->loadFile(file);
}

void SampleViewContainer::cropSample()
{
    // The current selection is read before the markers are reset, because the reset below
    // overwrites it.
    sampleView->cropSample(bindings[kStart].plainValue() / 100.0f, bindings[kEnd].plainValue() / 100.0f);
    // After the crop the selection spans the whole new sample, from 0 to 100 percent.
    bindings[kStart].write(0.0f);
    bindings[kEnd].write(100.0f);
}
