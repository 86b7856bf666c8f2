#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#  1. the full Release build and all tests, then the tests that need a
#     window again on a virtual display (Xvfb);
#  2. the DSP library and the product engine with their tests again under
#     AddressSanitizer + UBSan;
#  3. the concurrency tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

JOBS="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS"
# Tests that need a real window (the framework's own mouse dispatch) skip
# without a display: run them again on a virtual one.
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build --output-on-failure -R 'ControlWindow|RealDispatch|EditorScreenshot'

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=address,undefined
cmake --build build-asan -j"$JOBS"
ctest --test-dir build-asan --output-on-failure -j"$JOBS"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=thread
cmake --build build-tsan -j"$JOBS"
ctest --test-dir build-tsan --output-on-failure -j"$JOBS" -R 'Concurren|Thread|HandOver'
