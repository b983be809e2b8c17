#!/usr/bin/env bash
# Builds and plays the game: in a window when a display is there; without one
# a scripted player drives it headless and writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target sausage_snack
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  export EGL_PLATFORM=surfaceless
  exec "$BUILD_DIR/sausage_snack" --headless --screenshots "$BUILD_DIR/screenshots" "$@"
fi
exec "$BUILD_DIR/sausage_snack" "$@"
