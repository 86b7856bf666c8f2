#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place where the editor's JUCE 8 spellings meet the JUCE 7.0.5 that
// this project builds with. Editor code calls these instead of the JUCE 8
// API, so moving to JUCE 8 changes this file only.
namespace JuceCompat
{
// JUCE 8: juce::Font (juce::FontOptions (typeface)). JUCE 7.0.5 has no
// FontOptions: the font is made straight from the typeface, at the
// framework's default height.
inline juce::Font fontFromTypeface(juce::Typeface::Ptr typeface)
{
    return juce::Font(typeface);
}
} // namespace JuceCompat
