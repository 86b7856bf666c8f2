#pragma once
// The picture folder: tests save what they draw as PNG here, so that a person
// can look at it. The folder lies in the build tree (ZELORA_PICTURE_DIR, set
// by tests/CMakeLists.txt); pictures are for looking only, never compared.

#include <juce_graphics/juce_graphics.h>

namespace TestSupport
{
inline juce::File pictureFolder()
{
#ifdef ZELORA_PICTURE_DIR
    return juce::File(ZELORA_PICTURE_DIR);
#else
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("zelora-pictures");
#endif
}

// Writes `image` as <folder>/<name>.png, replacing an older one; true on success.
inline bool savePicture(const juce::Image& image, const juce::String& name)
{
    auto folder = pictureFolder();
    if (!folder.createDirectory())
        return false;
    auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}
} // namespace TestSupport
