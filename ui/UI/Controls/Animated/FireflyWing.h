#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One of the pitch display's four wings: 0 upper left, 1 upper right, 2
// lower left, 3 lower right. Upper wings are blue, lower ones white, each
// darkened as its amount grows; every wing's root lies at the centre line.
class FireflyWing : public juce::Component
{
public:
    explicit FireflyWing(int index);
    ~FireflyWing() override = default;

    void paint(juce::Graphics& g) override;

    int index = 0;
    float amount = 0.0f; // 0..1

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FireflyWing)
};
