#!/usr/bin/env bash
# Runs the tests of each test binary together in one process, as a developer
# runs a binary by hand, in an order shuffled by a seed the run prints: a test
# that passes only in a process of its own (ctest gives each one its own)
# fails here.
#
# The game binary takes many minutes in one process, so each binary's tests
# are dealt out, by the same seed, to TEST_ORDER_SHARDS processes (default
# JOBS) that run side by side, each its share in one shuffled run;
# TEST_ORDER_SHARDS=1 runs each binary whole in exactly one process. Another
# seed deals other neighbours to each test.
#
# Arguments: the binaries to run (engine_tests ...; default every *_tests).
# Settings: BUILD_DIR (default build), JOBS, TEST_ORDER_SHARDS,
# TEST_ORDER_SEED (1 to 99999; default random: the run prints it, and the
# same seed with the same shards replays the same orders).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"
SHARDS="${TEST_ORDER_SHARDS:-$JOBS}"
SEED="${TEST_ORDER_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}"
# A whole share that runs longer than this has hung.
SHARD_TIMEOUT_SECONDS=3600
OUT="$PWD/$BUILD_DIR/test-order"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy EGL_PLATFORM=surfaceless

mkdir -p "$OUT"
echo "Tests in one process per share, shuffled with seed $SEED, $SHARDS share(s) per binary" \
  "(replay: TEST_ORDER_SEED=$SEED TEST_ORDER_SHARDS=$SHARDS bash scripts/test-in-one-process.sh)"

# "Suite.Name" of every test the binary runs by default, one a line.
list_tests() {
  "$1" --gtest_list_tests | awk '
    /^[^ ]/ { suite = $1; next }
    /^  / { name = suite $1; if (name !~ /DISABLED_/) print name }'
}

# The tests in the seed's order, dealt round to the shares: share k's filter
# goes to <prefix>-k.filter.
deal() {
  local binary="$1" prefix="$2"
  list_tests "$binary" |
    awk -v seed="$SEED" 'BEGIN { srand(seed) } { printf "%.12f\t%s\n", rand(), $0 }' |
    sort | cut -f2 |
    awk -v shards="$SHARDS" -v prefix="$prefix" '
      { k = (NR - 1) % shards; f = prefix "-" k ".filter"; printf "%s%s", (seen[k]++ ? ":" : ""), $0 > f }'
}

# Prints gtest's summary of a share (from its last "[==========]" line) and,
# when the share failed, the end of its output.
report() {
  local log="$1" status="$2" name="$3"
  echo "--- $name (exit $status, whole output: $log)"
  grep -m1 "^Note: Randomizing" "$log" || true
  awk '/^\[==========\]/ { start = NR } { line[NR] = $0 } END { for (i = start; i && i <= NR; ++i) print line[i] }' "$log"
  if [ "$status" -ne 0 ]; then
    echo "--- the end of $name's output:"
    tail -n 60 "$log"
    echo "--- replay it: (cd $(dirname "$4") && ./$(basename "$4") --gtest_shuffle --gtest_random_seed=$SEED" \
      "--gtest_filter=\"\$(cat $5)\")"
  fi
}

failed=0
for binary in $(find "$BUILD_DIR/tests" -maxdepth 2 -type f -executable -name '*_tests' | sort); do
  binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
  name="$(basename "$binary")"
  if [ "$#" -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  rm -f "$OUT/$name"-*
  deal "$binary" "$OUT/$name"
  pids=()
  for ((k = 0; k < SHARDS; ++k)); do
    [ -s "$OUT/$name-$k.filter" ] || continue
    (cd "$(dirname "$binary")" &&
      timeout "$SHARD_TIMEOUT_SECONDS" "$binary" --gtest_shuffle --gtest_random_seed="$SEED" \
        --gtest_filter="$(cat "$OUT/$name-$k.filter")" >"$OUT/$name-$k.log" 2>&1) &
    pids[k]=$!
  done
  for k in "${!pids[@]}"; do
    status=0
    wait "${pids[k]}" || status=$?
    report "$OUT/$name-$k.log" "$status" "$name share $((k + 1)) of $SHARDS" "$binary" "$OUT/$name-$k.filter"
    [ "$status" -eq 0 ] || failed=1
  done
done
if [ "$failed" -ne 0 ]; then
  echo "Tests failed when run together in one process, shuffled with seed $SEED."
  exit 1
fi
echo "Every test binary passed in one process per share with seed $SEED."
