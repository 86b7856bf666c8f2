// Loads the built VST3 and LV2 bundles through JUCE's plug-in hosting and
// drives them as a host does: a moving play head, a held chord, several
// sample rates and block sizes, parameters and state through the host side.
// Xlib's declarations: the editor case installs a forgiving X error handler.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/PluginHostRig.h"
#include "support/MovingPlayHead.h"
#include "support/NoteEvents.h"
#include "support/ShownTexts.h"

namespace
{
using NoteEvents::Event;
using PluginHostRig::findPlugin;

// The message thread is the test's main thread, as in a host.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};
[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment(new JuceEnvironment);

struct FormatCase
{
    const char* name;
    int parameterCount; // as the host sees them, the wrapper's own included
};

constexpr int kProductParameters = 141;

// Parameters a plug-in wrapper adds to the product's own.
bool isWrapperParameter(juce::AudioProcessorParameter& p)
{
    const auto name = p.getName(100);
    return name == "Bypass" || name.startsWith("MIDI CC ");
}

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// The plug-in fetches texts from its maker when it starts: the run must
// point it at a closed local port, or the test would go online.
bool fetchesStayLocal()
{
    return juce::SystemStats::getEnvironmentVariable("ZELORA_ONLINE_BASE_URL", {}).startsWith("http://127.0.0.1:");
}

// One plug-in instance with what a run of it gave back.
struct Take
{
    std::vector<Event> midi;    // MIDI out at absolute sample times
    int eventsOutsideBlock = 0; // MIDI out placed outside its block
    int64_t nonFiniteSamples = 0;
    double heldSquares = 0.0; // audio energy while the chord is held
    int64_t heldSamples = 0;
    float peak = 0.0f;

    double heldRms() const { return heldSamples > 0 ? std::sqrt(heldSquares / static_cast<double>(heldSamples)) : 0.0; }
};

class PluginHostTest : public ::testing::TestWithParam<FormatCase>
{
protected:
    static constexpr double kLoadRate = 48000.0;
    static constexpr int kLoadBlock = 512;
    static constexpr int kChord[] = {60, 64, 67};

    void SetUp() override
    {
        ASSERT_TRUE(fetchesStayLocal()) << "set ZELORA_ONLINE_BASE_URL to a local address";
        formats.addDefaultFormats();
        description = findPlugin(formats, GetParam().name);
        ASSERT_NE(description, nullptr) << "no " << GetParam().name << " plug-in found";

        for (auto* instance : {&a, &b})
        {
            juce::String error;
            *instance = formats.createPluginInstance(*description, kLoadRate, kLoadBlock, error);
            ASSERT_NE(*instance, nullptr) << error;
        }
    }

    void TearDown() override
    {
        for (auto* instance : {a.get(), b.get()})
            if (instance != nullptr)
                instance->setPlayHead(nullptr);
    }

    static juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* parameter : p.getParameters())
            if (parameter->getName(100) == name)
                return parameter;
        return nullptr;
    }

    // Holds the chord on `player` for two bars from a point inside the first
    // block, releases it and plays one bar more; `idle` runs alongside with
    // no input, so state shared between instances would show on it.
    std::pair<Take, Take> play(double rate, int blockSize)
    {
        const auto bar = static_cast<int64_t>(std::lround(rate * 4.0 * 60.0 / MovingPlayHead::bpm));
        const int64_t pressAt = 100;
        const int64_t releaseAt = pressAt + 2 * bar;
        const int64_t end = releaseAt + bar;

        playHead.rewind(rate);
        for (auto* p : {a.get(), b.get()})
        {
            p->setPlayHead(&playHead);
            p->setNonRealtime(false);
            p->prepareToPlay(rate, blockSize);
        }

        std::pair<Take, Take> takes;
        const int channels = std::max(a->getTotalNumInputChannels(), a->getTotalNumOutputChannels());
        juce::AudioBuffer<float> audio(channels, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize(4096);

        for (int64_t now = 0; now < end; now += blockSize)
        {
            const auto frames = static_cast<int>(std::min<int64_t>(blockSize, end - now));
            for (auto [p, take, keys] :
                 {std::tuple{a.get(), &takes.first, true}, std::tuple{b.get(), &takes.second, false}})
            {
                midi.clear();
                for (int pitch : kChord)
                {
                    if (keys && pressAt >= now && pressAt < now + frames)
                        midi.addEvent(juce::MidiMessage::noteOn(1, pitch, juce::uint8{100}),
                                      static_cast<int>(pressAt - now));
                    if (keys && releaseAt >= now && releaseAt < now + frames)
                        midi.addEvent(juce::MidiMessage::noteOff(1, pitch), static_cast<int>(releaseAt - now));
                }
                audio.setSize(channels, frames, false, false, true);
                audio.clear();
                p->processBlock(audio, midi);
                collect(*take, audio, midi, now, frames, now + frames > pressAt && now < releaseAt);
            }
            playHead.advance(frames);
        }

        for (auto* p : {a.get(), b.get()})
            p->releaseResources();
        return takes;
    }

    static void collect(Take& take, const juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, int64_t now,
                        int frames, bool held)
    {
        for (const auto m : midi)
        {
            if (m.samplePosition < 0 || m.samplePosition >= frames)
                ++take.eventsOutsideBlock;
            take.midi.push_back({m.data[0], m.numBytes > 1 ? m.data[1] : 0, m.numBytes > 2 ? m.data[2] : 0,
                                 now + m.samplePosition});
        }
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            for (int i = 0; i < frames; ++i)
            {
                const float s = audio.getSample(c, i);
                if (!std::isfinite(s))
                {
                    ++take.nonFiniteSamples;
                    continue;
                }
                take.peak = std::max(take.peak, std::abs(s));
                if (held)
                {
                    take.heldSquares += static_cast<double>(s) * s;
                    ++take.heldSamples;
                }
            }
        }
    }

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::PluginDescription> description;
    MovingPlayHead playHead;
    std::unique_ptr<juce::AudioPluginInstance> a, b;
};

TEST_P(PluginHostTest, DescribesItselfAsAStereoMidiInstrument)
{
    EXPECT_EQ(description->name, "ZELORA Arpeggiator");
    EXPECT_EQ(description->manufacturerName, "ZELORA");
    EXPECT_TRUE(description->isInstrument);
    // JUCE 7's LV2 hosting reads no version at all (it leaves every LV2
    // plug-in's empty); the bundle's version data is checked with the LV2
    // tools (check_lv2_bundle.sh).
    if (juce::String(GetParam().name) == "VST3")
    {
        EXPECT_EQ(description->version, "1.3.0");
    }

    auto& p = *a;
    EXPECT_EQ(p.getName(), "ZELORA Arpeggiator");
    EXPECT_TRUE(p.acceptsMidi());
    EXPECT_TRUE(p.producesMidi());
    EXPECT_EQ(p.getTotalNumInputChannels(), 0);
    ASSERT_EQ(p.getBusCount(false), 1);
    EXPECT_EQ(p.getChannelCountOfBus(false, 0), 2);
    EXPECT_EQ(p.getParameters().size(), GetParam().parameterCount);
    int productParameters = 0;
    for (auto* parameter : p.getParameters())
        if (!isWrapperParameter(*parameter))
        {
            ++productParameters;
            EXPECT_TRUE(parameter->isAutomatable()) << parameter->getName(100);
        }
    EXPECT_EQ(productParameters, kProductParameters);
    for (const char* name : {"PlayMode", "SynthDelayStereo"})
        EXPECT_NE(parameterNamed(p, name), nullptr) << name;
}

TEST_P(PluginHostTest, ArpeggiatesTheHeldChordAtEveryRateAndBlockSize)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        std::vector<Event> firstOns; // at the first block size: the others must match it
        for (int blockSize : {1, 64, 512, 4096})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << blockSize);
            const auto [player, idle] = play(rate, blockSize);

            const auto ons = NoteEvents::noteOns(player.midi);
            EXPECT_GE(ons.size(), 4u) << NoteEvents::describe(player.midi);
            if (firstOns.empty())
                firstOns = ons;
            else
                EXPECT_TRUE(ons == firstOns) << "the block size moved notes:\n"
                                             << NoteEvents::describe(ons) << "\ninstead of\n"
                                             << NoteEvents::describe(firstOns);
            for (const auto& on : ons)
                EXPECT_EQ(on.status, 0x90) << "note-on off channel 1: " << NoteEvents::describe({on});
            const auto balance = NoteEvents::balanceOf(player.midi);
            EXPECT_EQ(balance.sounding, 0) << "notes left hanging: " << NoteEvents::describe(player.midi);
            EXPECT_EQ(balance.unmatchedOffs, 0) << NoteEvents::describe(player.midi);
            EXPECT_EQ(balance.doubleOns, 0) << NoteEvents::describe(player.midi);
            EXPECT_EQ(player.eventsOutsideBlock, 0);

            EXPECT_EQ(player.nonFiniteSamples, 0);
            EXPECT_GT(player.heldRms(), 1.0e-3) << "silent while the chord is held, peak " << player.peak;

            EXPECT_TRUE(idle.midi.empty()) << "the other instance played: " << NoteEvents::describe(idle.midi);
            EXPECT_EQ(idle.nonFiniteSamples, 0);
            EXPECT_EQ(idle.peak, 0.0f);
        }
    }
}

TEST_P(PluginHostTest, StateCarriesHostParameterChangesToAnotherInstance)
{
    // Normalised values away from the defaults: a choice, a switch, a
    // stepped rate and a continuous level.
    const struct
    {
        const char* name;
        float value;
    } changes[] = {
        {"PlayMode", 3.0f / 19.0f}, {"Reversed", 1.0f}, {"TriggerSyncRate", 7.0f / 15.0f}, {"SynthDelayStereo", 0.25f}};

    for (const auto& change : changes)
    {
        auto* parameter = parameterNamed(*a, change.name);
        ASSERT_NE(parameter, nullptr) << change.name;
        ASSERT_GT(std::abs(parameter->getValue() - change.value), 0.01f) << change.name << " starts at the new value";
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(change.value);
        parameter->endChangeGesture();
    }
    // The host hands parameter changes over with the next block.
    play(kLoadRate, kLoadBlock);

    juce::MemoryBlock state;
    a->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);
    b->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // Some formats report restored values back to the host while processing.
    play(kLoadRate, kLoadBlock);

    const auto& fromA = a->getParameters();
    const auto& intoB = b->getParameters();
    ASSERT_EQ(fromA.size(), intoB.size());
    for (int i = 0; i < fromA.size(); ++i)
        EXPECT_NEAR(intoB[i]->getValue(), fromA[i]->getValue(), 1.0e-4f) << fromA[i]->getName(100);
    for (const auto& change : changes)
        EXPECT_NEAR(parameterNamed(*b, change.name)->getValue(), change.value, 1.0e-3f) << change.name;
}

// The host's round trip: save the state, let automation move every
// parameter (on/off and choice parameters to values between legal ones too),
// restore the state and read every parameter back. The values the host
// should read are those a fresh instance shows after loading the state.
TEST_P(PluginHostTest, EveryParameterReadsTheRestoredStateWhateverTheHostSetMeanwhile)
{
    juce::Random random(17);
    const auto randomise = [&](juce::AudioPluginInstance& p) {
        for (auto* parameter : p.getParameters())
            if (!isWrapperParameter(*parameter))
                parameter->setValueNotifyingHost(random.nextFloat());
    };
    // Hosts hand their changes over with the next block, and LV2 plug-ins
    // tell their hosts about theirs in a block.
    const auto block = [](juce::AudioPluginInstance& p) {
        juce::AudioBuffer<float> audio(2, kLoadBlock);
        juce::MidiBuffer midi;
        p.processBlock(audio, midi);
    };
    for (auto* p : {a.get(), b.get()})
        p->prepareToPlay(kLoadRate, kLoadBlock);

    randomise(*a);
    block(*a);
    juce::MemoryBlock saved;
    a->getStateInformation(saved);
    b->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    block(*b);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        randomise(*a);
        block(*a);
        a->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        block(*a);
        int restored = 0;
        for (int i = 0; i < a->getParameters().size(); ++i)
        {
            auto* parameter = a->getParameters()[i];
            if (isWrapperParameter(*parameter))
                continue;
            const float expected = b->getParameters()[i]->getValue();
            EXPECT_NEAR(parameter->getValue(), expected, 1.0e-6f) << parameter->getName(100);
            restored += std::abs(parameter->getValue() - expected) <= 1.0e-6f ? 1 : 0;
        }
        EXPECT_EQ(restored, kProductParameters);
    }
    for (auto* p : {a.get(), b.get()})
        p->releaseResources();
}

// The parameters of a plug-in as a host reads them.
std::vector<float> readValues(juce::AudioPluginInstance& p, bool productOnly)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        if (!productOnly || !isWrapperParameter(*parameter))
            values.push_back(parameter->getValue());
    return values;
}

// Names and values of the parameters that read other than expected.
std::string differences(juce::AudioPluginInstance& p, const std::vector<float>& read,
                        const std::vector<float>& expected)
{
    std::string text;
    int index = 0;
    for (auto* parameter : p.getParameters())
    {
        if (isWrapperParameter(*parameter))
            continue;
        const auto i = static_cast<size_t>(index++);
        if (std::abs(read[i] - expected[i]) > 1.0e-6f)
            text += (parameter->getName(100) + " " + juce::String(read[i]) + " instead of " + juce::String(expected[i])
                     + "\n")
                        .toStdString();
    }
    return text;
}

void processOneBlock(juce::AudioPluginInstance& p, int frames = 512)
{
    juce::AudioBuffer<float> audio(2, frames);
    audio.clear();
    juce::MidiBuffer midi;
    p.processBlock(audio, midi);
}

// The plug-in validator's state restoration check in a shuffled order: read
// the state and the parameters, set every parameter but the bypass to a
// random value, restore the state and read the parameters again at once,
// with no block in between. Every test of a validator run draws its random
// values from a copy of one seeded generator: all of them draw the same
// numbers. JUCE's LV2 hosting keeps a value the host sets in its own copy
// until it hands it over with the next block, and learns the plug-in's
// values only from what the plug-in reports while it runs a block: a state
// restore refreshes the host's copy of control ports only, and the plug-in's
// parameters are properties, no ports. So the LV2 host reads back what it set
// itself, whatever the plug-in did, and the check passes only where the host
// already held those very numbers: after the validator's "Plugin state" test,
// which comes right before it in the validator's own order and draws the same
// numbers. VST3 hosts read the restored values at once; they keep a value
// set between two legal ones of a whole-number parameter as set, though,
// and read the legal one after the restore, so the sums part after the steps
// that leave such values behind. The plug-in itself holds the restored state
// at once in both formats: its state reads back as the host gave it.
TEST_P(PluginHostTest, ValidatorStateRestorationAfterEachEarlierValidatorStep)
{
    const bool lv2 = juce::String(GetParam().name) == "LV2";
    const juce::Random validatorRandom(0x5eed);
    const auto drawInto = [](juce::AudioPluginInstance& p, juce::Random random, bool withBypass) {
        for (auto* parameter : p.getParameters())
            if (parameter->isAutomatable() && (withBypass || parameter != p.getBypassParameter()))
                parameter->setValue(random.nextFloat());
    };
    const auto playNote = [](juce::AudioPluginInstance& p, double rate, int blockSize, int blocks) {
        p.prepareToPlay(rate, blockSize);
        juce::AudioBuffer<float> audio(2, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            if (i == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 60, juce::uint8{100}), 0);
            if (i == blocks - 1)
                midi.addEvent(juce::MidiMessage::noteOff(1, 60), 0);
            audio.clear();
            p.processBlock(audio, midi);
        }
    };

    const struct
    {
        const char* step;
        std::function<void(juce::AudioPluginInstance&)> run;
        bool vst3Passes, lv2Passes;
    } steps[] = {
        {"first test of the run", [](juce::AudioPluginInstance&) {}, true, false},
        {"Plugin state",
         [&](juce::AudioPluginInstance& p) {
             juce::MemoryBlock state;
             p.getStateInformation(state);
             drawInto(p, validatorRandom, false);
             p.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
         },
         true, true},
        {"Audio processing",
         [&](juce::AudioPluginInstance& p) {
             for (double rate : {44100.0, 96000.0})
                 for (int blockSize : {64, 512})
                     playNote(p, rate, blockSize, 10);
         },
         true, false},
        {"Automation",
         [&](juce::AudioPluginInstance& p) {
             auto random = validatorRandom;
             p.prepareToPlay(44100.0, 256);
             juce::Array<juce::AudioProcessorParameter*> automated;
             for (auto* parameter : p.getParameters())
                 if (parameter->isAutomatable() && parameter != p.getBypassParameter())
                     automated.add(parameter);
             for (int subBlock = 0; subBlock < 8; ++subBlock)
             {
                 for (int i = 0; i < 10; ++i)
                     automated[random.nextInt(automated.size())]->setValue(random.nextFloat());
                 processOneBlock(p, 32);
             }
         },
         false, false},
        {"Parameter thread safety",
         [&](juce::AudioPluginInstance& p) {
             auto fromTheEditor = validatorRandom;
             for (auto* parameter : p.getParameters())
                 if (parameter->isAutomatable() && parameter != p.getBypassParameter())
                     parameter->setValueNotifyingHost(fromTheEditor.nextFloat());
             auto fromTheHost = validatorRandom;
             p.prepareToPlay(44100.0, 32);
             for (int i = 0; i < 4; ++i)
             {
                 for (auto* parameter : p.getParameters())
                     if (parameter->isAutomatable() && parameter != p.getBypassParameter())
                         parameter->setValue(fromTheHost.nextFloat());
                 processOneBlock(p, 32);
             }
         },
         false, false},
        // The same writes as with the editor open; the editor itself changes no value.
        {"Editor Automation",
         [&](juce::AudioPluginInstance& p) {
             auto random = validatorRandom;
             for (int i = 0; i < 3; ++i)
                 for (auto* parameter : p.getParameters())
                     parameter->setValue(random.nextFloat());
         },
         false, false},
        {"a new sample rate and block size", [](juce::AudioPluginInstance& p) { p.prepareToPlay(96000.0, 1024); }, true,
         false},
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "after " << step.step);
        juce::String error;
        auto instance = formats.createPluginInstance(*description, 44100.0, 512, error);
        ASSERT_NE(instance, nullptr) << error;
        auto& p = *instance;
        step.run(p);

        juce::MemoryBlock original;
        p.getStateInformation(original);
        const auto before = readValues(p, false);
        drawInto(p, validatorRandom, false);
        const auto drawn = readValues(p, true);
        p.setStateInformation(original.getData(), static_cast<int>(original.getSize()));
        const auto after = readValues(p, false);

        // The validator compares the sums of all parameters.
        const auto sum = [](const std::vector<float>& values) {
            return std::accumulate(values.begin(), values.end(), 0.0f);
        };
        EXPECT_EQ(std::abs(sum(after) - sum(before)) <= 0.1f, lv2 ? step.lv2Passes : step.vst3Passes)
            << sum(before) << " before, " << sum(after) << " after";
        // Parameter by parameter: VST3 hosts read the restored values (as
        // another instance shows them on loading the state), the LV2 host
        // the values it set itself.
        b->setStateInformation(original.getData(), static_cast<int>(original.getSize()));
        EXPECT_EQ(differences(p, readValues(p, true), lv2 ? drawn : readValues(*b, true)), "");
        // The validator's second check: the plug-in holds the restored state.
        juce::MemoryBlock duplicate;
        p.getStateInformation(duplicate);
        EXPECT_TRUE(duplicate == original);
        p.releaseResources();
    }
}

// What the host reads once a block has run after the restore. The host first
// hands the plug-in the values it set but had not handed over yet (here every
// other parameter), then the plug-in runs and reports its values. VST3 hosts
// drop such writes with the restore. JUCE's LV2 hosting hands them over after
// the restore, as if they had been set after it; the host then reads what the
// plug-in holds: the restored value of every parameter it had not written
// since its previous block, and its own writes as the plug-in took them.
TEST_P(PluginHostTest, AfterOneBlockTheHostReadsWhatThePlugInHolds)
{
    const bool lv2 = juce::String(GetParam().name) == "LV2";
    juce::Random random(29);
    const auto draw = [&] {
        std::vector<float> values(static_cast<size_t>(kProductParameters));
        for (auto& value : values)
            value = random.nextFloat();
        return values;
    };
    const auto write = [](juce::AudioPluginInstance& p, const std::vector<float>& values, int stride) {
        size_t index = 0;
        for (auto* parameter : p.getParameters())
        {
            if (isWrapperParameter(*parameter))
                continue;
            if (index % static_cast<size_t>(stride) == 0)
                parameter->setValue(values[index]);
            ++index;
        }
    };
    for (auto* p : {a.get(), b.get()})
        p->prepareToPlay(kLoadRate, kLoadBlock);

    write(*a, draw(), 1);
    processOneBlock(*a);
    juce::MemoryBlock saved;
    a->getStateInformation(saved);
    b->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    processOneBlock(*b);
    const auto restored = readValues(*b, true);

    write(*a, draw(), 1);
    processOneBlock(*a);
    const auto pending = draw();
    write(*a, pending, 2);
    const auto beforeRestore = readValues(*a, true);
    a->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(differences(*a, readValues(*a, true), lv2 ? beforeRestore : restored), "") << "at once";
    juce::MemoryBlock duplicate;
    a->getStateInformation(duplicate);
    EXPECT_TRUE(duplicate == saved);

    processOneBlock(*a);
    // Each parameter as a fresh instance loading the plug-in's state shows it.
    juce::String error;
    auto fresh = formats.createPluginInstance(*description, kLoadRate, kLoadBlock, error);
    ASSERT_NE(fresh, nullptr) << error;
    fresh->prepareToPlay(kLoadRate, kLoadBlock);
    juce::MemoryBlock held;
    a->getStateInformation(held);
    fresh->setStateInformation(held.getData(), static_cast<int>(held.getSize()));
    processOneBlock(*fresh);
    const auto heldByThePlugIn = readValues(*fresh, true);
    const auto read = readValues(*a, true);
    EXPECT_EQ(differences(*a, read, heldByThePlugIn), "") << "after one block";
    // The restored value wherever the host had no write pending.
    auto expected = restored;
    int handedOver = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        if (lv2 && i % 2 == 0)
        {
            expected[i] = heldByThePlugIn[i];
            handedOver += std::abs(heldByThePlugIn[i] - restored[i]) > 1.0e-3f ? 1 : 0;
        }
    }
    EXPECT_EQ(differences(*a, read, expected), "") << "after one block";
    if (lv2)
    {
        EXPECT_GT(handedOver, kProductParameters / 4) << "the writes made before the restore";
    }

    for (auto* p : {a.get(), b.get(), fresh.get()})
        p->releaseResources();
}

// VST3: JUCE's wrapper adds a bypass parameter and, so that controllers
// reach the plug-in, one parameter per MIDI controller, aftertouch and pitch
// bend on each of the 16 channels. LV2: the host's bypass for the plug-in's
// enable port.
// A host may hold both formats of the plug-in, or it and other JUCE-based
// plug-ins, in one process, and remove one while the other keeps playing.
TEST(PluginHostSideBySide, OneFormatPlaysOnAfterTheOtherIsRemoved)
{
    ASSERT_TRUE(fetchesStayLocal()) << "set ZELORA_ONLINE_BASE_URL to a local address";
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    std::unique_ptr<juce::AudioPluginInstance> instances[2];
    const char* names[2] = {"VST3", "LV2"};
    for (int i = 0; i < 2; ++i)
    {
        const auto found = findPlugin(formats, names[i]);
        ASSERT_NE(found, nullptr) << names[i];
        juce::String error;
        instances[i] = formats.createPluginInstance(*found, 48000.0, 512, error);
        ASSERT_NE(instances[i], nullptr) << names[i] << ": " << error;
        instances[i]->prepareToPlay(48000.0, 512);
    }

    juce::AudioBuffer<float> audio(2, 512);
    juce::MidiBuffer midi;
    for (auto& instance : instances)
        instance->processBlock(audio, midi);
    instances[0]->releaseResources();
    instances[0].reset();

    instances[1]->processBlock(audio, midi);
    juce::MemoryBlock state;
    instances[1]->getStateInformation(state);
    EXPECT_GT(state.getSize(), 0u);
    instances[1]->releaseResources();
    instances[1].reset();
}

// LV2 hosts present the parameters as VST3 hosts do: on/off parameters as
// toggles reading "Off" and "On", choices as lists of their texts, whole
// numbers as whole numbers, with the same texts at every value.
TEST(PluginHostSideBySide, LV2HostsSeeTheParametersAsVST3HostsDo)
{
    ASSERT_TRUE(fetchesStayLocal()) << "set ZELORA_ONLINE_BASE_URL to a local address";
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    std::unique_ptr<juce::AudioPluginInstance> vst3, lv2;
    for (auto [name, instance] : {std::pair{"VST3", &vst3}, std::pair{"LV2", &lv2}})
    {
        const auto found = findPlugin(formats, name);
        ASSERT_NE(found, nullptr) << name;
        juce::String error;
        *instance = formats.createPluginInstance(*found, 48000.0, 512, error);
        ASSERT_NE(*instance, nullptr) << name << ": " << error;
    }

    const auto named = [](juce::AudioPluginInstance& p, const juce::String& name) -> juce::AudioProcessorParameter* {
        for (auto* parameter : p.getParameters())
            if (parameter->getName(100) == name)
                return parameter;
        return nullptr;
    };
    // What the issue of the report saw, spelled out.
    EXPECT_EQ(named(*lv2, "Reversed")->getText(0.0f, 100), "Off");
    EXPECT_EQ(named(*lv2, "SynthState")->getText(1.0f, 100), "On");
    EXPECT_EQ(named(*lv2, "PlayMode")->getText(1.0f / 19.0f, 100), "Up");

    // VST3 hosts see JUCE's whole-number parameters as continuous ones with
    // texts; the texts at each whole number must be the same.
    int toggles = 0, lists = 0, wholeNumbers = 0;
    for (auto* expected : vst3->getParameters())
    {
        if (isWrapperParameter(*expected))
            continue;
        const auto name = expected->getName(100);
        auto* seen = named(*lv2, name);
        ASSERT_NE(seen, nullptr) << name;
        if (!seen->isDiscrete())
            continue;
        SCOPED_TRACE(name.toStdString());
        const int steps = seen->getNumSteps();
        ASSERT_GE(steps, 2);
        ASSERT_LT(steps, 1000);
        for (int step = 0; step < steps; ++step)
        {
            const float value = static_cast<float>(step) / static_cast<float>(steps - 1);
            EXPECT_EQ(seen->getText(value, 100), expected->getText(value, 100)) << "step " << step;
        }
        if (seen->isBoolean())
        {
            ++toggles;
            EXPECT_EQ(expected->getNumSteps(), 2) << "VST3 hosts see two steps";
        }
        else if (seen->getAllValueStrings().size() == steps)
            ++lists;
        else
            ++wholeNumbers;
    }
    EXPECT_EQ(toggles, 17);
    EXPECT_EQ(lists, 35);
    EXPECT_EQ(wholeNumbers, 28);
}

// The built VST3 as a host loads it at 48 kHz; null, with the reason as a
// failure, when it does not load.
std::unique_ptr<juce::AudioPluginInstance> loadVST3(juce::AudioPluginFormatManager& formats)
{
    formats.addDefaultFormats();
    const auto found = findPlugin(formats, "VST3");
    if (found == nullptr)
    {
        ADD_FAILURE() << "no VST3 plug-in found";
        return {};
    }
    juce::String error;
    auto instance = formats.createPluginInstance(*found, 48000.0, 512, error);
    if (instance == nullptr)
        ADD_FAILURE() << error;
    return instance;
}

// A person types a parameter's value into a VST3 host, which hands the text
// to the plug-in to read: every text the plug-in shows, typed back, reads as
// a value shown the same.
TEST(PluginHostTypedValues, EveryShownTextTypedIntoTheVST3ReadsTheSame)
{
    ASSERT_TRUE(fetchesStayLocal()) << "set ZELORA_ONLINE_BASE_URL to a local address";
    juce::AudioPluginFormatManager formats;
    auto plugin = loadVST3(formats);
    ASSERT_NE(plugin, nullptr);

    int parameters = 0, texts = 0;
    juce::StringArray wrong;
    for (auto* parameter : plugin->getParameters())
    {
        if (isWrapperParameter(*parameter))
            continue;
        ++parameters;
        // Each step of a choice, else places across the range.
        const int steps = parameter->getNumSteps() < 1000 ? parameter->getNumSteps() : 201;
        for (int step = 0; step < steps; ++step)
        {
            const float value = static_cast<float>(step) / static_cast<float>(steps - 1);
            const auto shown = parameter->getText(value, 100);
            const auto readBack = parameter->getText(parameter->getValueForText(shown), 100);
            ++texts;
            if (!ShownTexts::readsBackAsShown(shown.toStdString(), readBack.toStdString()))
                wrong.add(parameter->getName(100) + " \"" + shown + "\" -> \"" + readBack + "\"");
        }
    }
    EXPECT_EQ(parameters, kProductParameters);
    EXPECT_GT(texts, 10000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " texts read back as others, first ones:\n"
                                 << wrong.joinIntoString("\n", 0, 20);
}

// The plug-in's own editor through the VST3 wrapper, as a host shows it: the
// host's window attaches the plug-in's view, which builds the editor; the
// editor runs while the plug-in plays and closes again. Needs a display (CI
// runs it under Xvfb); skipped without one.
int ignoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

TEST(PluginHostEditor, TheVST3OpensAndClosesItsEditor)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    // JUCE installs its forgiving X error handler only in its own
    // applications; Xlib's default one ends the program on the first
    // protocol error, and without a window manager some of the atoms JUCE
    // sets on a new window do not exist.
    juce::X11Symbols::getInstance()->xSetErrorHandler(ignoreXError);
    ASSERT_TRUE(fetchesStayLocal()) << "set ZELORA_ONLINE_BASE_URL to a local address";
    juce::AudioPluginFormatManager formats;
    auto instance = loadVST3(formats);
    ASSERT_NE(instance, nullptr);
    MovingPlayHead playHead;
    playHead.rewind(48000.0);
    instance->setPlayHead(&playHead);
    instance->prepareToPlay(48000.0, 512);
    ASSERT_TRUE(instance->hasEditor());

    juce::AudioBuffer<float> audio(2, 512);
    juce::MidiBuffer midi;
    const auto play = [&](int blocks) {
        for (int i = 0; i < blocks; ++i)
        {
            midi.clear();
            if (i == 0)
                for (int pitch : {60, 64, 67})
                    midi.addEvent(juce::MidiMessage::noteOn(1, pitch, juce::uint8{100}), 0);
            audio.clear();
            instance->processBlock(audio, midi);
            playHead.advance(512);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        }
    };

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
        play(100);
        // The product's design size (not the generic editor's).
        EXPECT_EQ(editor->getWidth(), 1400);
        EXPECT_EQ(editor->getHeight(), 590);
        editor->removeFromDesktop();
    }
    play(20);
    instance->releaseResources();
    instance->setPlayHead(nullptr);
    instance.reset();
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginHostTest,
                         ::testing::Values(FormatCase{"VST3", kProductParameters + 1 + 16 * 130},
                                           FormatCase{"LV2", kProductParameters + 1}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
