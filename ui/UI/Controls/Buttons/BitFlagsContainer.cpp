#include "UI/Controls/Buttons/BitFlagsContainer.h"

#include <cmath>

namespace
{
// The parameter's value as a set of bits: rounded halves away from zero;
// what is not a number, or lies beyond an int, has no bits.
int bitsOf(float value)
{
    const float rounded = std::round(value);
    if (!(std::fabs(rounded) < 2147483520.0f))
        return 0;
    return (int)rounded;
}
} // namespace

BitFlagsContainer::BitFlagsContainer(ZeloraDSP::Parameter* boundParameter, std::string newTitle,
                                     std::vector<std::string> valueNames, int bitMask)
    : OnOffContainer(boundParameter, std::move(newTitle), std::move(valueNames)), mask(bitMask)
{
}

BitFlagsContainer::~BitFlagsContainer()
{
    binding.detach();
}

void BitFlagsContainer::parameterChanged(const juce::String&, float newValue)
{
    state.store((bitsOf(newValue) & mask) != 0, std::memory_order_relaxed);
    pendingUpdate.store(true, std::memory_order_release);
}

void BitFlagsContainer::updateState()
{
    binding.beginEdit();
    const bool wasOn = state.load(std::memory_order_relaxed);
    state.store(!wasOn, std::memory_order_relaxed);
    const float held = binding.plainValue();
    const int current = std::isfinite(held) ? (int)held : 0;
    binding.write((float)(wasOn ? (current & ~mask) : (current | mask)));
}
