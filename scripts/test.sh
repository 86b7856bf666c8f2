#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#  1. the full Release build and all tests;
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
# Tests that need a real window skip without a display: run them again on a
# virtual one.
xvfb-run -a ctest --test-dir build --output-on-failure -R 'ControlWindow'

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=address,undefined
cmake --build build-asan -j"$JOBS"
ctest --test-dir build-asan --output-on-failure -j"$JOBS"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=thread
cmake --build build-tsan -j"$JOBS"
ctest --test-dir build-tsan --output-on-failure -j"$JOBS" -R 'Concurren|Thread|HandOver'
