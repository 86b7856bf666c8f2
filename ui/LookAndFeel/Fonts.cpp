#include "LookAndFeel/Fonts.h"

#include <optional>

#include <juce_events/juce_events.h>

#include "FontData.h"
#include "JuceCompat.h"

namespace Zelora
{
namespace
{
// Each face takes the size of its own resource: a size taken from another
// file would read past the end of the data.
juce::Font makeFont(const char* data, int size)
{
    return JuceCompat::fontFromTypeface(juce::Typeface::createSystemTypefaceFor(data, (size_t)size));
}

// The shared faces live until JUCE shuts down (when the last plug-in
// instance of the process goes), not until static destruction: their glyph
// caches must be gone before JUCE's own clean-up runs. A later first use
// makes them again.
class EmbeddedFonts : private juce::DeletedAtShutdown
{
public:
    EmbeddedFonts() = default;
    ~EmbeddedFonts() override { clearSingletonInstance(); }

    std::optional<juce::Font> light;
    std::optional<juce::Font> bold;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(EmbeddedFonts)
};
} // namespace

JUCE_IMPLEMENT_SINGLETON(EmbeddedFonts)

const juce::Font& getFontLight()
{
    auto* fonts = EmbeddedFonts::getInstance();
    if (!fonts->light)
        fonts->light = makeFont(FontData::OswaldLight_ttf, FontData::OswaldLight_ttfSize);
    return *fonts->light;
}

const juce::Font& getFontBold()
{
    auto* fonts = EmbeddedFonts::getInstance();
    if (!fonts->bold)
        fonts->bold = makeFont(FontData::OswaldBold_ttf, FontData::OswaldBold_ttfSize);
    return *fonts->bold;
}
} // namespace Zelora
