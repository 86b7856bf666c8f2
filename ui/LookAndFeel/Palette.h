#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette: nine opaque colours shared by every view.
//
// `Zelora::white` is the warm palette white (#EEE2DF); it is not
// juce::Colours::white (#FFFFFF). Each drawing rule names the one it uses.
// The constants are initialised at start-up: read them from code that runs
// after static initialisation (views, look-and-feels), not from other static
// initialisers.
namespace Zelora
{
inline const juce::Colour blue{(juce::uint8)0, (juce::uint8)184, (juce::uint8)248};
inline const juce::Colour orange{(juce::uint8)255, (juce::uint8)166, (juce::uint8)0};
inline const juce::Colour yellow{(juce::uint8)255, (juce::uint8)204, (juce::uint8)0};
inline const juce::Colour green{(juce::uint8)84, (juce::uint8)189, (juce::uint8)97};
inline const juce::Colour red{(juce::uint8)255, (juce::uint8)103, (juce::uint8)89};
inline const juce::Colour mauve{(juce::uint8)151, (juce::uint8)123, (juce::uint8)228};
inline const juce::Colour background{(juce::uint8)29, (juce::uint8)29, (juce::uint8)29};
inline const juce::Colour white{(juce::uint8)238, (juce::uint8)226, (juce::uint8)223};
inline const juce::Colour blackScreen{(juce::uint8)0, (juce::uint8)0, (juce::uint8)0};

// Alpha of a greyed (disabled-looking) element, in its own colour.
inline constexpr float kGreyAlpha = 0.4f;
} // namespace Zelora
