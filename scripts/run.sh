#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, installs its LV2 and VST3 bundles
# where Linux hosts look for them (~/.lv2, ~/.vst3) and starts the Standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target ZeloraArpeggiator_LV2 ZeloraArpeggiator_VST3 ZeloraArpeggiator_Standalone

ARTEFACTS="build/plugin/ZeloraArpeggiator_artefacts/Release"
NAME="ZELORA Arpeggiator"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/$NAME.lv2" "$HOME/.vst3/$NAME.vst3"
cp -r "$ARTEFACTS/LV2/$NAME.lv2" "$HOME/.lv2/"
cp -r "$ARTEFACTS/VST3/$NAME.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.lv2/$NAME.lv2 and $HOME/.vst3/$NAME.vst3"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start \"$ARTEFACTS/Standalone/$NAME\" once one is available."
  exit 0
fi
exec "$ARTEFACTS/Standalone/$NAME" "$@"
