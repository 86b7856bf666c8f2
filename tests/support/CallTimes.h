#pragma once
// The durations of a host's calls over repeated rounds, each call named. A
// call that waited for the network would wait in every round, for seconds
// or for ever, while a busy machine only delays single calls: the typical
// duration of each call (its median over the rounds) must stay under its
// bound, and no single one may take ten times as long.
// ZELORA_TIME_SCALE (a whole factor) widens every bound in sanitizer builds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class CallTimes
{
public:
    using Clock = std::chrono::steady_clock;

    template <typename Call>
    void time(const std::string& name, Clock::duration typicalBound, Call&& call)
    {
        const auto begin = Clock::now();
        call();
        auto& entry = calls[name];
        entry.bound = typicalBound * scale();
        entry.durations.push_back(Clock::now() - begin);
    }

    void expectWithinBounds() const
    {
        using std::chrono::duration_cast;
        using std::chrono::microseconds;
        for (const auto& [name, entry] : calls)
        {
            auto sorted = entry.durations;
            std::sort(sorted.begin(), sorted.end());
            const auto median = sorted[sorted.size() / 2];
            EXPECT_LT(median, entry.bound)
                << name << ": typically " << duration_cast<microseconds>(median).count() << " us";
            EXPECT_LT(sorted.back(), entry.bound * 10)
                << name << ": once " << duration_cast<microseconds>(sorted.back()).count() << " us";
        }
    }

    static int scale()
    {
        const char* text = std::getenv("ZELORA_TIME_SCALE");
        return text != nullptr ? std::max(1, std::atoi(text)) : 1;
    }

private:
    struct Entry
    {
        Clock::duration bound{};
        std::vector<Clock::duration> durations;
    };
    std::map<std::string, Entry> calls;
};
