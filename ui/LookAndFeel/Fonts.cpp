#include "LookAndFeel/Fonts.h"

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
} // namespace

const juce::Font& getFontLight()
{
    static const juce::Font font = makeFont(FontData::OswaldLight_ttf, FontData::OswaldLight_ttfSize);
    return font;
}

const juce::Font& getFontBold()
{
    static const juce::Font font = makeFont(FontData::OswaldBold_ttf, FontData::OswaldBold_ttfSize);
    return font;
}
} // namespace Zelora
