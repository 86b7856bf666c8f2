#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The texts JUCE 7.0.5 gives numbers in the "C" locale, written without any
// locale. JUCE formats through a stream that takes the C++ global locale, so
// a host that replaces it (std::locale::global with a German locale, say)
// would otherwise get commas and digit groups in saved states, preset files
// and entries, which are read back locale-free: the values would be lost.
namespace NumberStrings
{
// What juce::String(v) writes: six significant digits ("130.135", "1e-07").
juce::String plain(double v);

// What juce::String(v, decimals) writes for decimals > 0: "%.*f".
juce::String fixed(double v, int decimals);

// What juce::var writes for a double, and so ValueTree::createXml for a
// double property: "364.0", "0.1234567890123457", "1.0e7".
juce::String serialised(double v);

// Every double property of the tree and of its children, at any depth,
// replaced by its serialised text, so that the tree's XML holds the same
// texts under any locale. Other properties stay as they are.
void serialiseDoubles(juce::ValueTree& tree);
} // namespace NumberStrings
