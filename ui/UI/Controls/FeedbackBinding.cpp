/*
 * Finds, once, where the kernel of the tree's processor publishes one parameter's feedback floats
 * and modulation flag, then reads them through the kernel's own accessors. attach() clears all
 * three members first, so a failed lookup leaves an empty binding. On an empty binding every read
 * returns 0 or false.
 */
#include "UI/Controls/FeedbackBinding.h"

#include "Common/Parameters/ParameterList.h"
#include "Instrument/DSPKernel.h"
#include "Processors/PluginProcessor.h"

ZeloraDSP::DSPKernel* FeedbackBinding::kernelOf(juce::AudioProcessorValueTreeState& tree)
{
    // dynamic_cast gives null for any other processor type, and attach() then stops.
    auto* processor = dynamic_cast<PluginProcessor*>(&tree.processor);
    return processor != nullptr ? processor->getKernel() : nullptr;
}

void FeedbackBinding::attach(juce::AudioProcessorValueTreeState& tree, int index)
{
    cell = nullptr;
    flag = nullptr;
    size = 0;
    auto* kernel = kernelOf(tree);
    if (kernel == nullptr || index < 0)
        return;
    const auto slot = static_cast<size_t>(index);
    if (slot < kernel->modulationFlags.size())
        flag = kernel->modulationFlags[slot];
    // A cell is kept only when the kernel's table entry is non-null and the parameter at the same
    // index declares a positive feedbackSize. That size bounds every later read.
    if (slot < kernel->feedbackCells.size() && kernel->feedbackCells[slot] != nullptr)
    {
        auto* list = kernel->getParameters();
        const auto* parameter = list != nullptr && slot < list->parameters.size() ? list->parameters[slot] : nullptr;
        if (parameter != nullptr && parameter->feedbackSize > 0)
        {
            cell = kernel->feedbackCells[slot];
            size = parameter->feedbackSize;
        }
    }
}

float FeedbackBinding::read(int i) const
{
    // The bounds check keeps `cell + i` inside the published floats.
    if (cell == nullptr || i < 0 || i >= size)
        return 0.0f;
    return ZeloraDSP::DSPKernel::readFeedback(cell + i);
}

bool FeedbackBinding::isModulated() const
{
    return flag != nullptr && ZeloraDSP::DSPKernel::readFlag(flag);
}

float FeedbackBinding::takeEvent(int i)
{
    if (cell == nullptr || i < 0 || i >= size)
        return 0.0f;
    const float v = ZeloraDSP::DSPKernel::takeFeedbackEvent(cell + i);
    // A zero or negative value is reported as 0, meaning no event.
    return v > 0.0f ? v : 0.0f;
}
