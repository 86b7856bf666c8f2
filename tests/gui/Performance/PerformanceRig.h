#pragma once
// Shared by the performance view's tests: a delegate that records what the
// view plays, and message pumping.

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/Performance/PerformanceView.h"

namespace PerformanceTest
{
// Everything the view sends, in order: "on 60", "off 60", "pitch 0.5",
// "mod 0.25" (values with the wheel's float as sent).
struct Sent
{
    enum Kind
    {
        kNoteOn,
        kNoteOff,
        kPitch,
        kMod
    };
    Kind kind;
    int note = -1;
    float value = 0.0f;

    bool operator==(const Sent&) const = default;
};

inline std::string describe(const std::vector<Sent>& sent)
{
    static const char* const kNames[] = {"on", "off", "pitch", "mod"};
    std::string text;
    for (const auto& s : sent)
        text += std::string(kNames[s.kind]) + " "
                + (s.kind <= Sent::kNoteOff ? std::to_string(s.note) : std::to_string(s.value)) + "; ";
    return text;
}

class Recorder : public KeyboardKeyDelegate, public WheelViewDelegate
{
public:
    void noteOnUI(int note) override { sent.push_back({Sent::kNoteOn, note}); }
    void noteOffUI(int note) override { sent.push_back({Sent::kNoteOff, note}); }
    void onWheelValueChanged(WheelType type, float value) override
    {
        sent.push_back({type == kPitchWheel ? Sent::kPitch : Sent::kMod, -1, value});
    }

    std::vector<Sent> sent;
};

// Runs the message loop, so that asynchronous slider notifications arrive.
inline void pump(int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Runs the message loop until `arrived` holds, up to ten seconds (a busy
// machine may hold the loop up), and for the usual while after it, so that
// anything sent along with it arrives too.
template <typename Condition>
void pumpUntil(Condition arrived)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    while (!arrived() && juce::Time::getMillisecondCounter() < giveUp)
        pump(5);
    pump();
}
} // namespace PerformanceTest
