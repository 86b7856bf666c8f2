#include "Processors/PluginProcessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "Common/Parameters/ParameterList.h"
#include "Instrument/DSPKernel.h"
#include "Processors/NumberStrings.h"
#include "Processors/ParameterLayout.h"
#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

namespace
{
const juce::Identifier kPresetNameAttribute("PresetName");
const juce::Identifier kPresetModifiedAttribute("HasPresetBeenModified");

// A finite number, from a number or from a text that is one whole decimal
// number in C notation (no locale, nothing after it); nothing otherwise.
std::optional<double> numberIn(const juce::var& value)
{
    double number = 0.0;
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        number = static_cast<double>(value);
    }
    else if (value.isString())
    {
        const auto text = value.toString().trim().toStdString();
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (first != last && *first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last)
            return std::nullopt;
    }
    else
    {
        return std::nullopt;
    }
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

bool isNoteEvent(const juce::MidiMessageMetadata& m)
{
    if (m.numBytes < 3)
        return false;
    const int type = m.data[0] & 0xF0;
    return type == 0x80 || type == 0x90;
}

} // namespace

PluginProcessor::PluginProcessor(ZeloraDSP::DSPKernel* k, std::string code, PresetManager* manager,
                                 const BusesProperties& buses)
    : juce::AudioProcessor(buses), kernel(k)
{
    ZeloraDSP::ParameterList& list = *kernel->getParameters();
    treeState = std::make_unique<juce::AudioProcessorValueTreeState>(*this, &undoManager, "Parameters",
                                                                     ParameterLayout::createParameterLayout(list));

    presetManager = manager;
    productCode = std::move(code);
    settings = std::make_unique<AppProperties>();
    timeOrigin = juce::Time::getMillisecondCounterHiRes() * 10.0;

    hostParameters.assign(list.parameters.size(), nullptr);
    for (auto* p : list.dspParameters)
        hostParameters[static_cast<size_t>(p->id)] = treeState->getParameter(juce::String(p->name));

    for (auto* p : list.dspParameters)
    {
        treeState->addParameterListener(hostParameters[static_cast<size_t>(p->id)]->paramID, this);
        kernel->setParameter(static_cast<unsigned long>(p->id), p->defaultValue);
    }

    presetManager->init(this, kernel, treeState->copyState());
    retrieveFavoritePresets();

    // The process's texts: the first instance starts their one fetch, later
    // ones share it, and texts that have already arrived are there at once.
    onlineTexts = OnlineTexts::forProcess(juce::String(productCode));
    refreshOnlineTexts();

    // Last: a plug-in wrapper may build the processor on a host thread while
    // its own message thread already runs timers, which must find everything
    // in place.
    startTimerHz(60);
}

PluginProcessor::~PluginProcessor()
{
    {
        // A host may destroy the processor on a thread of its own while the
        // plug-in's message thread is inside timerCallback: holding the
        // message thread's lock waits for that call, and none follows.
        const juce::MessageManagerLock messageThread;
        stopTimer();
    }
    // The fetch is the process's and never waited for: letting go is enough.
    onlineTexts.reset();
    // Stars are written when they change; other instances may have changed
    // the file since, so it is read before this instance writes its list.
    retrieveFavoritePresets();
    presetManager->saveFavoritePresets();
    for (auto* parameter : hostParameters)
        if (parameter != nullptr)
            treeState->removeParameterListener(parameter->paramID, this);
    delete kernel;
    kernel = nullptr;
    settings.reset();
    delete presetManager;
    presetManager = nullptr;
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto main = layout.getMainOutputChannelSet();
    return main == juce::AudioChannelSet::mono() || main == juce::AudioChannelSet::stereo();
}

void PluginProcessor::prepareToPlay(double sampleRate, int)
{
    const auto* output = getBus(false, 0);
    const int channels = output != nullptr ? output->getNumberOfChannels() : 0;
    kernel->init(channels, sampleRate);
    kernel->setup();
    hostTransport.reset(sampleRate);
    outputMidi.ensureSize(kMidiOutputBytes);
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

void PluginProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    if (!bypassed)
    {
        // The panic clears the held notes too, so this block only ends notes.
        kernel->bindAudioThread();
        kernel->sendMidiPanic();
        processBlock(buffer, midi);
        bypassed = true;
    }
    buffer.clear();
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    bypassed = false;
    kernel->bindAudioThread();
    presetManager->sortPresets();

    const int blockLength = buffer.getNumSamples();
    hostTransport.update(getPlayHead(), blockLength, kernel->musicalContext, kernel->transportState);
    const int latency = kernel->getLatency();
    if (latency != getLatencySamples())
        setLatencySamples(latency);

    // Sub-blocks start at every note event, so that a note reaches the
    // kernel at its own sample. Positions outside the block are moved into it.
    int start = 0;
    auto first = midi.begin();
    for (auto it = midi.begin(); it != midi.end(); ++it)
    {
        const auto message = *it;
        const int position = positionInBlock(message.samplePosition, blockLength);
        if (isNoteEvent(message) && position != start)
        {
            renderSubBlock(buffer, first, it, start, position, blockLength);
            start = position;
            first = it;
        }
    }
    renderSubBlock(buffer, first, midi.end(), start, blockLength, blockLength);

    outputMidi.clear();
    checkOutMidiEvents(outputMidi);
    midi.swapWith(outputMidi);
}

void PluginProcessor::renderSubBlock(juce::AudioBuffer<float>& buffer, juce::MidiBufferIterator first,
                                     juce::MidiBufferIterator last, int start, int end, int blockLength)
{
    handleMidiMessages(first, last, blockLength);
    if (end <= start)
    {
        // An empty host block still hands its MIDI on and collects what is due.
        process(buffer, 0, static_cast<uint64_t>(start));
        return;
    }
    // The kernel renders at most kMaxKernelFrames per call: longer stretches
    // go in several calls so that every frame is rendered.
    for (int offset = start; offset < end; offset += kMaxKernelFrames)
        process(buffer, static_cast<uint64_t>(std::min(kMaxKernelFrames, end - offset)), static_cast<uint64_t>(offset));
}

void PluginProcessor::handleMidiMessages(juce::MidiBufferIterator begin, juce::MidiBufferIterator end, int blockLength)
{
    for (auto it = begin; it != end; ++it)
    {
        const auto message = *it;
        const int position = positionInBlock(message.samplePosition, blockLength);
        const auto stamp = static_cast<long long>(juce::Time::getMillisecondCounterHiRes() * 10.0 - timeOrigin
                                                  + static_cast<double>(position));
        kernel->sendMIDIEvent(message.data, static_cast<size_t>(message.numBytes), stamp, position);
    }
}

void PluginProcessor::midiPanic()
{
    kernel->sendMidiPanic();
}

void PluginProcessor::checkOutMidiEvents(juce::MidiBuffer&)
{
}

void PluginProcessor::parameterChanged(const juce::String& parameterID, float newValue)
{
    for (size_t i = 0; i < hostParameters.size(); ++i)
        if (hostParameters[i] != nullptr && hostParameters[i]->paramID == parameterID)
            kernel->setParameter(i, newValue);
    presetManager->parameterHasChanged();
}

int PluginProcessor::positionInBlock(int64_t position, int blockLength)
{
    return static_cast<int>(std::clamp<int64_t>(position, 0, std::max(blockLength - 1, 0)));
}

juce::RangedAudioParameter* PluginProcessor::hostParameter(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= hostParameters.size())
        return nullptr;
    return hostParameters[static_cast<size_t>(index)];
}

void PluginProcessor::assignHostParameter(int index, float plainValue)
{
    if (auto* parameter = hostParameter(index))
        writePlainValue(*parameter, plainValue);
}

void PluginProcessor::randomize()
{
    beginUndoTransaction(*treeState);
    for (const auto& [parameter, value] : kernel->randomize())
        assignHostParameter(parameter->id, value);
}

void PluginProcessor::undo()
{
    // The tree records changed values on its own timer: record the latest
    // edit first, or this undo would revert the edit before it.
    treeState->copyState();
    if (undoManager.canUndo())
        undoManager.undo();
}

void PluginProcessor::redo()
{
    treeState->copyState();
    if (undoManager.canRedo())
        undoManager.redo();
}

void PluginProcessor::replaceTreeState(juce::ValueTree tree)
{
    acceptingParameterUpdates = false;
    kernel->requestClear();
    treeState->replaceState(withSafeValues(tree));
    // The tree pushes a value only where its own copy changed. A host may
    // have left a parameter between two legal values (0.276 on an on/off
    // parameter) that the tree already rounded to the restored one: such a
    // parameter gets the restored value too, so the host reads it back.
    for (auto* parameter : hostParameters)
    {
        if (parameter == nullptr)
            continue;
        const float restored = parameter->convertTo0to1(treeState->getRawParameterValue(parameter->paramID)->load());
        if (parameter->getValue() != restored)
            parameter->setValueNotifyingHost(restored);
    }
    acceptingParameterUpdates = true;
}

juce::ValueTree PluginProcessor::withSafeValues(const juce::ValueTree& tree) const
{
    static const juce::Identifier idProperty("id"), valueProperty("value");
    auto safe = tree.createCopy();
    for (auto child : safe)
    {
        const auto id = child.getProperty(idProperty).toString();
        const auto found = std::find_if(hostParameters.begin(), hostParameters.end(),
                                        [&](const auto* p) { return p != nullptr && p->paramID == id; });
        if (found == hostParameters.end() || !child.hasProperty(valueProperty))
            continue;
        const auto* parameter = *found;
        const auto& range = parameter->getNormalisableRange();
        const auto number = numberIn(child.getProperty(valueProperty));
        const double value = number
                                 ? std::clamp(*number, static_cast<double>(range.start), static_cast<double>(range.end))
                                 : static_cast<double>(parameter->convertFrom0to1(parameter->getDefaultValue()));
        child.setProperty(valueProperty, value, nullptr);
    }
    return safe;
}

void PluginProcessor::saveFavoritePresets(juce::String favourites)
{
    if (settings != nullptr)
        settings->saveFavoritePresets(favourites);
}

void PluginProcessor::retrieveFavoritePresets()
{
    if (settings == nullptr)
        return;
    const auto text = settings->retrieveFavoritePresets();
    // An empty entry in the file means that the last star was taken off
    // (perhaps by another instance): that is news too.
    if (text.isNotEmpty() || settings->holdsFavoritePresets())
        presetManager->retrieveFavoritePresets(text);
}

ZeloraDSP::ParameterList* PluginProcessor::getParameters()
{
    return kernel->getParameters();
}

juce::ValueTree PluginProcessor::getCurrentTreeState()
{
    return treeState->copyState();
}

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::String name = "Default";
    if (presetManager->currentPreset != nullptr)
        name = presetManager->currentPreset->name;

    auto state = treeState->copyState();
    presetManager->getExtraStateInformation(&state);
    state.setProperty(kPresetNameAttribute, name, nullptr);
    state.setProperty(kPresetModifiedAttribute, presetManager->presetModified.load(), nullptr);
    NumberStrings::serialiseDoubles(state);
    if (auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(treeState->state.getType()))
        return;
    replaceTreeState(juce::ValueTree::fromXml(*xml));

    // A host may hold values for parameters that the plug-in never took over
    // (an LV2 host's own copy, set by automation between two blocks). Every
    // value is announced once more, changed or not, so that after a restore
    // the host holds what the plug-in holds; LV2 hosts learn values only from
    // such announcements. Before the preset's flags are read back: the tree
    // passes a parameter's first announcement on as a change even when its
    // value stays, which would mark the restored preset as modified.
    for (auto* parameter : hostParameters)
        if (parameter != nullptr)
            parameter->sendValueChangedMessageToListeners(parameter->getValue());
    presetManager->setExtraStateInformation(xml.get());
    presetManager->presetNameFromState = xml->getStringAttribute(kPresetNameAttribute);
    presetManager->presetModified = xml->getBoolAttribute(kPresetModifiedAttribute, false);
    presetManager->setPreset(presetManager->presetNameFromState, false);
}

void PluginProcessor::timerCallback()
{
    updateParameters();
    presetManager->performPendingSort();
    refreshOnlineTexts();
}

void PluginProcessor::refreshOnlineTexts()
{
    const int arrivals = onlineTexts->getArrivals();
    if (arrivals == onlineArrivalsSeen)
        return;
    onlineArrivalsSeen = arrivals;
    const auto version = onlineTexts->getLatestVersion();
    const auto address = onlineTexts->getHelpUrl();
    if (version == latestVersion && address == helpUrl)
        return;
    latestVersion = version;
    helpUrl = address;
    onlineTextsBroadcaster.sendSynchronousChangeMessage();
}

void PluginProcessor::setParameterValue(int index, float value, int b)
{
    if (!acceptingParameterUpdates)
        return;
    if (pendingParameterValues.count(b) != 0)
        return;
    pendingParameterValues[index] = value;
}

void PluginProcessor::forceParameterRefresh(int index)
{
    setParameterValue(index, getParameterValue(index), -1);
}

float PluginProcessor::getParameterValue(int index)
{
    auto* parameter = hostParameter(index);
    if (parameter == nullptr)
        return 0.0f;
    // The parameter itself: the tree's copy follows it only on the tree's timer.
    return parameter->convertFrom0to1(parameter->getValue());
}

bool PluginProcessor::idMatchesParameter(const juce::String& id, int index) const
{
    const auto* parameter = hostParameter(index);
    return parameter != nullptr && parameter->paramID == id;
}

void PluginProcessor::updateParameters()
{
    for (const auto& [index, value] : pendingParameterValues)
    {
        if (auto* parameter = hostParameter(index))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
            parameter->endChangeGesture();
        }
    }
    pendingParameterValues.clear();
}
