/*
 * Keeps a tree listener's registration balanced and routes a control's reads and writes through
 * its host parameter. While unbound, plainValue gives 0 and beginEdit and write do nothing.
 */
#include "UI/Controls/ListenerBinding.h"

#include "Processors/PlainValueWrite.h"
#include "Processors/UndoTransaction.h"

bool ListenerBinding::attach(juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                             juce::AudioProcessorValueTreeState::Listener& listener)
{
    // Unbinding first means a rebind never leaves the earlier listener registered. A failed attach
    // also ends unbound.
    detach();
    auto* parameter = tree.getParameter(id);
    if (parameter == nullptr)
        return false;
    tree.addParameterListener(id, &listener);
    parameterId = id;
    registered = &listener;
    hostParameter = parameter;
    valueTreeState = &tree;
    return true;
}

void ListenerBinding::detach()
{
    if (valueTreeState != nullptr && registered != nullptr)
        valueTreeState->removeParameterListener(parameterId, registered);
    registered = nullptr;
    hostParameter = nullptr;
    valueTreeState = nullptr;
}

float ListenerBinding::plainValue() const
{
    if (hostParameter == nullptr)
        return 0.0f;
    // getValue is normalised to 0..1, and convertFrom0to1 maps it back into the parameter's plain
    // range.
    return hostParameter->convertFrom0to1(hostParameter->getValue());
}

void ListenerBinding::beginEdit()
{
    if (valueTreeState != nullptr)
        beginUndoTransaction(*valueTreeState);
}

void ListenerBinding::write(float plainValue)
{
    if (hostParameter != nullptr)
        writePlainValue(*hostParameter, plainValue);
}
