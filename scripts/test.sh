#!/usr/bin/env bash
# Builds everything and runs every test (headless: EGL surfaceless on Mesa, dummy audio).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER=dummy
export EGL_PLATFORM=surfaceless
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 300
# Then each binary's tests together in one process per share, shuffled by a
# printed seed, so that no test can lean on another one run before it.
bash scripts/test-in-one-process.sh
