#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#  0. the house style: every C++ file formatted as .clang-format says (in
#     seconds; scripts/format.sh formats them);
#  1. the full Release build and all tests, then the tests that need a
#     window again on a virtual display (Xvfb);
#  2. the DSP library, the product engine and the online texts (on JUCE's
#     core module alone) with their tests again under AddressSanitizer + UBSan;
#  3. the concurrency tests and those of the online texts' fetching thread
#     under ThreadSanitizer;
#  4. the GUI tests, with JUCE, under AddressSanitizer + UBSan;
#  5. the threaded GUI tests (names with Thread or Concurren), with JUCE,
#     under ThreadSanitizer.
# The GUI tests save what they draw as PNG in build/pictures, for looking at.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

# The house style before the long builds.
bash scripts/format.sh --check

JOBS="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS"
# Tests that need a real window (the framework's own mouse dispatch) skip
# without a display: run them again on a virtual one.
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build --output-on-failure \
  -R 'ControlWindow|RealDispatch|EditorScreenshot|PluginHostEditor'

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_ONLINE_TEXTS=ON -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=address,undefined
cmake --build build-asan -j"$JOBS"
ctest --test-dir build-asan --output-on-failure -j"$JOBS"

# ThreadSanitizer at -O1 with line tables: as good at finding races as -O2,
# and much quicker to build (JUCE below is built this way too).
TSAN_FLAGS="-O1 -g1 -DNDEBUG"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELORA_WITH_JUCE=OFF -DZELORA_DSP_ONLY=OFF \
  -DZELORA_ONLINE_TEXTS=ON -DZELORA_BUILD_BENCH=OFF -DZELORA_SANITIZE=thread \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$TSAN_FLAGS" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$TSAN_FLAGS"
cmake --build build-tsan -j"$JOBS"
ctest --test-dir build-tsan --output-on-failure -j"$JOBS" -R 'Concurren|Thread|HandOver|OnlineTexts'

# The GUI tests: the two sanitizer builds above again, now with JUCE (their
# DSP and engine objects are reused), building only the GUI test program
# and what it links; ctest picks its tests by label. Under AddressSanitizer
# + UBSan JUCE's own sources are built plain (the project's code is
# checked, and memory calls from JUCE are still intercepted);
# ThreadSanitizer needs JUCE instrumented.
cmake -S . -B build-asan -DZELORA_WITH_JUCE=ON -DZELORA_SANITIZE_JUCE=OFF
cmake --build build-asan -j"$JOBS" --target gui_tests
ctest --test-dir build-asan --output-on-failure -j"$JOBS" -L gui

cmake -S . -B build-tsan -DZELORA_WITH_JUCE=ON
cmake --build build-tsan -j"$JOBS" --target gui_tests
ctest --test-dir build-tsan --output-on-failure -j"$JOBS" -L gui -R 'Thread|Concurren' --no-tests=ignore

echo "Pictures of the editor's looks: $(pwd)/build/pictures"
