// A host on a machine whose name lookups never answer (an offline studio):
// the built plug-in is loaded through JUCE's hosting, and instances are
// created, driven and destroyed while the plug-in's lookup of its maker's
// server hangs. Every host call returns promptly, the process looks the name
// up once, the plug-in's module may be let go of meanwhile, and the process
// exits cleanly with the lookup still stuck. Each format runs in a process
// of its own (one test each), as the plug-in fetches once per process.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/PluginHostRig.h"
#include "support/CallTimes.h"
#include "support/StuckResolver.h"

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Before the plug-in is loaded: its fetch reads the address then.
        setenv("ZELORA_ONLINE_BASE_URL", "http://updates.stuck.test", 1);
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};
[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment(new JuceEnvironment);

class StuckLookupHostTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(StuckLookupHostTest, InstancesComeAndGoWhileTheLookupHangs)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const auto description = PluginHostRig::findPlugin(formats, GetParam());
    ASSERT_NE(description, nullptr);

    juce::MemoryBlock state;
    CallTimes times;
    // The host's own work (finding the module, reading the LV2 data, and in
    // JUCE's LV2 hosting building a new instance in prepareToPlay) comes on
    // top of the plug-in's in some calls.
    const bool lv2 = juce::String(GetParam()) == "LV2";
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(testing::Message() << "instance " << round);
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::String error;
        times.time("creation", 500ms,
                   [&] { instance = formats.createPluginInstance(*description, 48000.0, 512, error); });
        ASSERT_NE(instance, nullptr) << error.toStdString();
        if (round == 0)
        {
            ASSERT_TRUE(StuckResolver::waitForLookups(1, 5000ms)) << "the plug-in never looked its server up";
        }

        times.time("prepareToPlay", lv2 ? 500ms : 100ms, [&] { instance->prepareToPlay(48000.0, 512); });
        juce::AudioBuffer<float> audio(2, 512);
        juce::MidiBuffer midi;
        instance->processBlock(audio, midi);
        times.time("releaseResources", 100ms, [&] { instance->releaseResources(); });
        times.time("getStateInformation", 100ms, [&] { instance->getStateInformation(state); });
        times.time("setStateInformation", 100ms,
                   [&] { instance->setStateInformation(state.getData(), static_cast<int>(state.getSize())); });
        times.time("destruction", 100ms, [&] { instance.reset(); });
    }
    times.expectWithinBounds();

    // No instance is left, so a host may have unloaded the module (an LV2
    // host does, instance by instance). The plug-in's fetching thread runs on
    // meanwhile: its first fetch gives up at its connection time-out and the
    // second starts, and its code must still be there.
    ASSERT_TRUE(StuckResolver::waitForLookups(2, 5000ms * CallTimes::scale()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(StuckResolver::lookups(), 2) << "one lookup per text for the whole process, not one per instance";
    EXPECT_EQ(StuckResolver::blocked(), 2) << "both lookups are still stuck";

    // The module still serves new instances.
    juce::String error;
    auto instance = formats.createPluginInstance(*description, 48000.0, 512, error);
    ASSERT_NE(instance, nullptr) << error.toStdString();
    instance->prepareToPlay(48000.0, 512);
    instance.reset();
    // The program ends here with the lookup still stuck.
}

INSTANTIATE_TEST_SUITE_P(Formats, StuckLookupHostTest, ::testing::Values("VST3", "LV2"),
                         [](const auto& info) { return std::string(info.param); });
} // namespace
