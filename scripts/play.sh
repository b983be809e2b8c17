#!/usr/bin/env bash
# Builds and plays the game: in a window when a display is there; without one
# (or with SNACK_HEADLESS=1) a scripted player drives it headless and writes
# screenshots to $BUILD_DIR/screenshots/ ($BUILD_DIR/screenshots-demo/ with
# --demo); the rest of what such a run writes stays in $BUILD_DIR too
# (play-writable/ or demo-writable/, pictures/GorVin/).
# Settings: JOBS (build jobs, default: every core), BUILD_DIR (default build),
# BUILD_TYPE (default RelWithDebInfo). Other arguments go to the game
# (--demo, --verbose, --resources DIR ...; --help lists them all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target sausage_snack
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || -n "${SNACK_HEADLESS:-}" && "${SNACK_HEADLESS}" != 0 ]]; then
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  export EGL_PLATFORM=surfaceless
  exec "$BUILD_DIR/sausage_snack" --headless "$@"
fi
exec "$BUILD_DIR/sausage_snack" "$@"
