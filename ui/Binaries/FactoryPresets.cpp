/*
 * Hands the preset manager the compiled-in factory archive and its size.
 */
#include "Binaries/FactoryPresets.h"

#include "PresetsData.h"

PresetManager::PresetsBinData factoryPresetsArchive()
{
    return {PresetsData::FactoryPresets_zip, PresetsData::FactoryPresets_zipSize};
}
