#pragma once

#include "Preset/PresetManager.h"

// The factory preset archive compiled into the plug-in ("Presets/Factory/"
// and "Presets/Brakkon/"), built from resources/presets at build time.
PresetManager::PresetsBinData factoryPresetsArchive();
