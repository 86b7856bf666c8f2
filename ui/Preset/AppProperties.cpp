#include "Preset/AppProperties.h"

namespace
{
const char* const kProductName = "ZELORA Arpeggiator";
const char* const kProductKey = "product";
const char* const kFavouritesKey = "favouritePresets";
} // namespace

juce::PropertiesFile::Options AppProperties::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = kProductName;
#if JUCE_MAC
    o.folderName = juce::String("ZELORA/") + kProductName;
#else
    // JUCE places the folder in the home folder on Linux.
    o.folderName = juce::String(".config/ZELORA/") + kProductName;
#endif
    o.filenameSuffix = ".settings";
    o.osxLibrarySubFolder = "Application Support";
    o.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    // Every change is saved at once by this class; no timer, so no message
    // thread is needed.
    o.millisecondsBeforeSaving = -1;
    return o;
}

AppProperties::AppProperties() : properties(std::make_unique<juce::PropertiesFile>(options()))
{
    properties->setValue(kProductKey, kProductName);
    properties->saveIfNeeded();
}

void AppProperties::saveFavoritePresets(juce::String favourites)
{
    properties->setValue(kFavouritesKey, favourites);
    properties->saveIfNeeded();
}

bool AppProperties::holdsFavoritePresets() const
{
    return properties != nullptr && properties->containsKey(kFavouritesKey);
}

juce::String AppProperties::retrieveFavoritePresets()
{
    if (properties == nullptr)
        return {};
    properties->reload();
    return properties->getValue(kFavouritesKey);
}
