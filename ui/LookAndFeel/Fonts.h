#pragma once

#include <juce_graphics/juce_graphics.h>

// The Oswald faces embedded in the plug-in (FontData, ui/CMakeLists.txt).
namespace Zelora
{
// The one shared Oswald Light font, made on first use from the embedded data
// at the framework's default height. Callers copy it and set their own height:
//   auto f = Zelora::getFontLight(); f.setHeight(12.0f);
// The object lives until JUCE shuts down; keep copies, not references.
// Message thread only.
const juce::Font& getFontLight();
// Oswald Bold, made the same way (the About overlay's name).
const juce::Font& getFontBold();
} // namespace Zelora
