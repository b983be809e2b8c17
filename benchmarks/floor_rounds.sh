#!/usr/bin/env bash
# The engine against the bare GL loop, round by round: each round runs the
# moving-sprite pairs (bare loop, then engine, at 1,000 and 10,000) in a
# window under Xvfb and headless, for every build folder given in turn, with
# the machine's load average written before each.
#   bash benchmarks/floor_rounds.sh [ROUNDS] [BUILD_DIR...]    (3, build)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-3}"
shift || true
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
export SDL_AUDIODRIVER=dummy
for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    echo "round $round, $build, load $(cut -d' ' -f1-3 /proc/loadavg)"
    xvfb-run -a -s "-screen 0 640x960x24" "$build/benchmarks/snack_window_benchmarks" \
      --benchmark_filter=MovingSprites 2>/dev/null | grep '^BM_'
    SDL_VIDEODRIVER=dummy EGL_PLATFORM=surfaceless "$build/benchmarks/snack_benchmarks" \
      --benchmark_filter=MovingSprites 2>/dev/null | grep '^BM_'
  done
done
