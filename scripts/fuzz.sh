#!/usr/bin/env bash
# Fuzzes every reader of outside data (fuzz/): builds the targets with clang
# (libFuzzer, address and undefined-behaviour sanitizers) into their own build
# folder, seeds each corpus from the generated asset tree, replays the corpus,
# then fuzzes each target for FUZZ_SECONDS (default 600). A crash stops the
# script and leaves its input in $FUZZ_BUILD_DIR/fuzz-findings/.
#   bash scripts/fuzz.sh                       every target, 10 minutes each
#   FUZZ_SECONDS=5 bash scripts/fuzz.sh        what CI does
#   bash scripts/fuzz.sh fuzz_particle         one target
# Settings: JOBS, FUZZ_BUILD_DIR (default build-fuzz), FUZZ_SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${JOBS:-$(nproc)}"
SECONDS_EACH="${FUZZ_SECONDS:-600}"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DSNACK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
python3 fuzz/seed_corpora.py "$BUILD_DIR/res-root" "$BUILD_DIR/fuzz-corpus"
mkdir -p "$BUILD_DIR/fuzz-findings"

export EGL_PLATFORM=surfaceless SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The GL driver keeps what it allocates for the process; leaks are ours to find.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for t in "$BUILD_DIR"/fuzz/fuzz_*; do [[ -x "$t" ]] && targets+=("$(basename "$t")"); done
fi
for name in "${targets[@]}"; do
  corpus="$BUILD_DIR/fuzz-corpus/$name"
  echo "fuzz: $name (${SECONDS_EACH} s on $(ls "$corpus" | wc -l) seeds)"
  "$BUILD_DIR/fuzz/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=0 -artifact_prefix="$BUILD_DIR/fuzz-findings/$name-" "$corpus" \
    >"$BUILD_DIR/fuzz-findings/$name.log" 2>&1 || {
    tail -n 40 "$BUILD_DIR/fuzz-findings/$name.log"
    echo "fuzz: $name failed; the input is in $BUILD_DIR/fuzz-findings/"
    exit 1
  }
done
echo "fuzz: ${#targets[@]} targets ran ${SECONDS_EACH} s each without a finding"
