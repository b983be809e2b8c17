#!/usr/bin/env bash
# Builds the whole suite with the address (leaks included) and
# undefined-behaviour sanitizers into its own folder and runs every test.
# Tests that need a Java VM skip there (the VM does not run under the address
# sanitizer) and say so. Settings: JOBS, SANITIZE_BUILD_DIR (default build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNACK_SANITIZE=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy EGL_PLATFORM=surfaceless
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
# The GL driver keeps what it allocates for the whole process.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The leak checker's own tracer can crash while it reads a thread's dynamic
# TLS: a stale entry left by a library the GL driver loaded and unloaded
# ("Tracer caught signal 11" after "DTLS ... at 0x...", then "LeakSanitizer
# has encountered a fatal error"). Where it strikes depends on the binary's
# layout, so it can hit any test, and the same one every time. A test that
# fails gets up to three more runs; one that still fails runs alone once
# more, and only when that run ends in the tracer's crash with no leak
# reported does it run again without the leak check, which it must pass.
# Any other failure, a leak included, fails the run.
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 600 --repeat until-pass:4 && exit 0

failed_list="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
[[ -s "$failed_list" ]] || exit 1
mapfile -t failed < <(cut -d: -f2- "$failed_list")
status=0
for name in "${failed[@]}"; do
  pattern="^$(printf '%s' "$name" | sed 's/[][\.^$*+?(){}|]/\\&/g')\$"
  output="$(ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -R "$pattern" 2>&1)" && continue
  if grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" &&
     ! grep -q "ERROR: LeakSanitizer: detected memory leaks" <<<"$output"; then
    echo "sanitize: $name: the leak checker's tracer crashed at exit; run again without the leak check"
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:strict_string_checks=1" \
      ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -R "$pattern" || status=1
  else
    printf '%s\n' "$output" | tail -n 60
    status=1
  fi
done
exit "$status"
