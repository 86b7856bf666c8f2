#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "UI/Controls/ControlParameter.h"

// One row of the control editor: the parameter tree's host parameter with
// the same id as the control's parameter, and the control's record of it.
struct EditableParameter
{
    EditableParameter(juce::AudioProcessorParameter* hostParameter, ControlParameter control)
        : hostParameter(hostParameter), control(std::move(control))
    {
    }

    juce::AudioProcessorParameter* hostParameter; // not owned
    ControlParameter control;
};
