/*
 * Builds one BitFlagsContainer per bit of an integer parameter, each with the mask 1 << i, plus an
 * optional "ALL" push button. "ALL" writes the whole parameter through the tree's host parameter.
 * That parameter is looked up by name in attach, which also binds the toggles through the base, so
 * "ALL" does nothing before attach.
 */
#include "UI/Controls/Buttons/BitFlagsGroupContainer.h"

#include <algorithm>
#include <cmath>

#include "Common/Parameters/Parameter.h"
#include "Processors/PlainValueWrite.h"
#include "UI/Controls/Buttons/BitFlagsContainer.h"

namespace
{
// The number of whole bits below maximum + 1; none for a maximum below 1.
int bitCount(const ZeloraDSP::Parameter* parameter)
{
    // Written as a negated >= so that a NaN maximum also gives no bits.
    if (parameter == nullptr || !(parameter->max >= 1.0f))
        return 0;
    // The log2 result is truncated: a maximum of 15 gives 4 bits, and 10 gives log2 11 ≈ 3.46, so
    // 3 bits. The cap of 30 keeps 1 << i within an int.
    return std::min(30, (int)std::log2((double)parameter->max + 1.0));
}
} // namespace

BitFlagsGroupContainer::BitFlagsGroupContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle,
                                               std::vector<std::string> valueNames)
    : OnOffGroupContainerBase({boundParameter}, std::move(newTitle), valueNames)
{
    const int bits = bitCount(boundParameter);
    for (int i = 0; i < bits; ++i)
    {
        // When there are fewer names than bits, the later toggles get empty text.
        const auto name = (size_t)i < valueNames.size() ? valueNames[(size_t)i] : std::string();
        addToggle(new BitFlagsContainer(boundParameter, "", {name}, 1 << i));
    }
    needsUpdate = true;
}

void BitFlagsGroupContainer::attach(juce::AudioProcessorValueTreeState& tree)
{
    OnOffGroupContainerBase::attach(tree);
    if (parameter != nullptr)
        hostParameter = tree.getParameter(juce::String(parameter->name));
}

void BitFlagsGroupContainer::setUseSelectAllButton()
{
    if (extraButton != nullptr)
        return;
    extraButton = new SimpleButtonContainer(nullptr, "ALL");
    extraButton->setUseMargins(false, false);
    extraButton->setMainColor(mainColor);
    addAndMakeVisible(extraButton);
    extraButton->buttonDelegate = this;
    // Lays the group out again so that the new button gets bounds.
    resized();
}

void BitFlagsGroupContainer::onButtonClicked(UIContainer*)
{
    // Before attach, or when the tree has no parameter of that name, the click does nothing.
    if (hostParameter == nullptr)
        return;
    const float end = hostParameter->getNormalisableRange().end;
    const float current = hostParameter->convertFrom0to1(hostParameter->getValue());
    // The comparison is in plain units: with a range end of 15, a held 15 writes 0 and any other
    // value writes 15.
    writePlainValue(*hostParameter, juce::approximatelyEqual(current, end) ? 0.0f : end);
}
