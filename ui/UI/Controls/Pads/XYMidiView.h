#pragma once

#include "UI/Controls/XYControlView.h"

// The performance pad: always shows its thumb and crosshair and rests in
// its centre. It holds its location on release unless its container's HOLD
// toggle turns hold off.
class XYMidiView : public XYControlView
{
public:
    XYMidiView();
    ~XYMidiView() override = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XYMidiView)
};
