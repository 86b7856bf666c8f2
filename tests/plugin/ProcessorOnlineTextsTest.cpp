// The online texts as processors see them while the network misbehaves. A
// fetch that does not return until it is cancelled stands for a name lookup
// that never answers: no host call may wait for it, the process fetches once
// however many instances come and go, and the texts reach every instance.
#include "plugin/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Processors/OnlineTexts.h"
#include "support/CallTimes.h"

using namespace ProcessorRig;

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Fetches that wait until released or cancelled, counting how many began.
// The state is shared with the fetching thread, which may outlive the test.
class HeldFetch
{
public:
    OnlineTexts::Fetch function() const
    {
        return [state = state](const std::string& address, const std::atomic<bool>& cancelled) {
            std::unique_lock<std::mutex> lock(state->mutex);
            ++state->started;
            state->changed.notify_all();
            while (!state->released && !cancelled.load())
                state->changed.wait_for(lock, 5ms);
            const auto found = state->answers.find(address.substr(0, address.find('?')));
            return state->released && found != state->answers.end() ? found->second : std::string();
        };
    }

    // Lets every fetch return; each answers by its address without the query.
    void release(std::map<std::string, std::string> answers)
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->answers = std::move(answers);
        state->released = true;
        state->changed.notify_all();
    }

    int started() const
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        return state->started;
    }

    bool waitForStarted(int count, Clock::duration timeout) const
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        return state->changed.wait_for(lock, timeout, [&] { return state->started >= count; });
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        int started = 0;
        bool released = false;
        std::map<std::string, std::string> answers;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

class ProcessorOnlineTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { OnlineTexts::resetProcessTexts(fetch.function()); }
    void TearDown() override { OnlineTexts::resetProcessTexts(); }

    static std::string base()
    {
        return OnlineTexts::defaultAddresses("zlraarp")
            .latestVersion.upToLastOccurrenceOf("/", true, false)
            .toStdString();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    HeldFetch fetch;
};

struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

TEST_F(ProcessorOnlineTextsTest, NoHostCallWaitsForALookupThatHangs)
{
    juce::MemoryBlock state;
    CallTimes times;
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(testing::Message() << "instance " << round);
        std::unique_ptr<ArpProcessor> processor;
        times.time("construction", 100ms, [&] { processor = makeProcessor(); });
        ASSERT_TRUE(fetch.waitForStarted(1, 5s));

        times.time("prepareToPlay", 100ms, [&] {
            processor->setRateAndBufferSizeDetails(48000.0, 512);
            processor->prepareToPlay(48000.0, 512);
        });
        juce::AudioBuffer<float> audio(2, 512);
        juce::MidiBuffer midi;
        processor->processBlock(audio, midi);
        times.time("releaseResources", 100ms, [&] { processor->releaseResources(); });
        times.time("getStateInformation", 100ms, [&] { processor->getStateInformation(state); });
        times.time("setStateInformation", 100ms,
                   [&] { processor->setStateInformation(state.getData(), static_cast<int>(state.getSize())); });
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        times.time("editor creation", 100ms, [&] { editor.reset(processor->createEditorIfNeeded()); });
        times.time("editor destruction", 100ms, [&] { editor.reset(); });
        times.time("destruction", 100ms, [&] { processor.reset(); });
    }
    times.expectWithinBounds();

    // One lookup for the process, still hanging: the second text waits for it.
    EXPECT_EQ(fetch.started(), 1);
}

TEST_F(ProcessorOnlineTextsTest, TextsReachEveryLiveInstanceAndLaterOnesAtOnce)
{
    std::unique_ptr<ArpProcessor> live[3] = {makeProcessor(), makeProcessor(), makeProcessor()};
    CountingListener listener;
    live[0]->getOnlineTextsBroadcaster().addChangeListener(&listener);
    ASSERT_TRUE(fetch.waitForStarted(1, 5s));

    // A departed instance must not hold anything up.
    makeProcessor().reset();
    for (auto& p : live)
        p->timerCallback();
    EXPECT_EQ(live[0]->getLatestVersion(), "");
    EXPECT_EQ(listener.calls, 0);

    const auto api = base();
    fetch.release({{api + "latest-version", "1.4.0"}, {api + "help-url", "https://help.example/arp"}});
    ASSERT_TRUE(fetch.waitForStarted(2, 5s));
    const auto texts = OnlineTexts::forProcess("zlraarp");
    for (const auto deadline = Clock::now() + 5s; !texts->isFinished() && Clock::now() < deadline;)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(texts->isFinished());

    for (auto& p : live)
    {
        p->timerCallback();
        EXPECT_EQ(p->getLatestVersion(), "1.4.0");
        EXPECT_EQ(p->getHelpUrl(), "https://help.example/arp");
    }
    live[0]->timerCallback();
    EXPECT_EQ(listener.calls, 1) << "one notice per change of the texts";

    const auto later = makeProcessor();
    EXPECT_EQ(later->getLatestVersion(), "1.4.0");
    EXPECT_EQ(later->getHelpUrl(), "https://help.example/arp");
    EXPECT_EQ(fetch.started(), 2) << "one fetch per text for the whole process";
    live[0]->getOnlineTextsBroadcaster().removeChangeListener(&listener);
}
} // namespace
