#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan, in build-fuzz/) and runs each
# for the given number of seconds, one after another (or TORVELIX_FUZZ_JOBS at once):
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
# Targets: setup stringer shop open_config box_config miterrise_config openrise_config job page
# The corpus of each target starts from the example shop, the golden cases, fuzz/seeds and
# the kept reproducers (fuzz/regressions), and grows in build-fuzz/corpus/TARGET. An input
# that crashes, hangs or leaks is written to build-fuzz/findings/TARGET/; keep it as a test
# case in fuzz/regressions/TARGET/ once it is mended. Exits 1 when any target found one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${TORVELIX_FUZZ_BUILD_DIR:-$top/build-fuzz}
all=(setup stringer shop open_config box_config miterrise_config openrise_config job controller page)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

CXX=${CXX:-clang++} cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVELIX_FUZZ=ON -DTORVELIX_BUILD_GUI=OFF -DTORVELIX_BUILD_BENCH=OFF ${TORVELIX_FUZZ_CMAKE_ARGS:-} >/dev/null
present=()
for target in "${targets[@]}"; do
  if grep -q "fuzz_$target\b" "$build/build.ninja"; then present+=("$target"); else echo "no fuzz target $target" >&2; fi
done
cmake --build "$build" --target "${present[@]/#/fuzz_}"

# The seeds of a target, into its corpus folder.
seed() {
  local target=$1 corpus=$2
  mkdir -p "$corpus"
  local files=()
  case $target in
    setup) files=("$top"/examples/shop/setup.ini "$top"/tests/golden/*/*/setup.ini) ;;
    stringer) files=("$top"/examples/shop/stringer.ini "$top"/tests/golden/*/*/stringer.ini) ;;
    shop) files=("$top"/examples/shop/shop.ini "$top"/tests/golden/*/*/shop.ini) ;;
    controller) files=("$top"/controllers/*.ini "$top"/tests/golden/translate/*/*.ngc "$top"/tests/golden/translate/*/*.nc) ;;
    job) files=("$top"/examples/shop/*.csv "$top"/tests/golden/batch/*/job.csv "$top"/tests/golden/batch/*/expected-job.csv) ;;
    page)
      for kind in box open miterrise openrise; do
        for args in "$top"/tests/golden/"$kind"/*/args; do
          [ -f "$args" ] || continue
          { printf '%s ' "$kind"; cat "$args"; } >"$corpus/golden-$kind-$(basename "$(dirname "$args")")"
        done
      done ;;
  esac
  files+=("$top"/fuzz/seeds/"$target"/* "$top"/fuzz/regressions/"$target"/*)
  local file
  for file in "${files[@]}"; do
    [ -f "$file" ] && cp "$file" "$corpus/seed-$(echo "$file" | md5sum | cut -c1-12)"
  done
  return 0
}

# Shorter allocation stacks and a smaller quarantine: most of an input's time went to
# recording where each small string was allocated, and to touching fresh pages.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=5:quarantine_size_mb=16}

# One target's run; its summary line goes to $build/logs/TARGET.summary.
fuzz_one() {
  local target=$1
  local corpus=$build/corpus/$target
  local findings=$build/findings/$target
  local log=$build/logs/$target.log
  mkdir -p "$findings" "$(dirname "$log")"
  seed "$target" "$corpus"
  echo "fuzzing $target for $seconds s (log: $log)"
  local status=0
  # The processor time the target had, beside the wall time: on a shared machine the
  # inputs per second of processor time say what the target itself can do.
  TIMEFORMAT='%U %S'
  local fork=()
  [ "$workers" -gt 1 ] && fork=(-fork="$workers")
  { time "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$top/fuzz/torvelix.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    "${fork[@]}" "$corpus" >"$log" 2>&1 || status=$?; } 2>"$log.time"
  local runs rate cpu cpurate line
  if [ "$workers" -gt 1 ]; then
    # Forked workers: the parent's last status line counts the inputs of all of them.
    runs=$(sed -n 's/^#\([0-9]*\): .*/\1/p' "$log" | tail -1)
    rate=$(awk -v runs="${runs:-0}" -v s="$seconds" 'BEGIN { printf "%d", runs / s }')
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  fi
  cpu=$(awk '{print $1 + $2}' "$log.time")
  cpurate=$(awk -v runs="${runs:-0}" -v cpu="${cpu:-0}" 'BEGIN { if (cpu > 0) printf "%d", runs / cpu; else print "?" }')
  line="$target: ${runs:-?} inputs in $seconds s, ${rate:-?} per second, $workers process(es) (${cpu:-?} s of processor time: $cpurate per processor second)"
  if [ "$status" -ne 0 ] || ls "$findings" | grep -q .; then
    line="$line, FINDING (see $findings and $log)"
  else
    line="$line, no finding"
  fi
  echo "$line" | tee "$build/logs/$target.summary"
}

# TORVELIX_FUZZ_JOBS=N runs up to N targets at once (default 1: one after another), and
# TORVELIX_FUZZ_WORKERS=M runs each target in M forked processes sharing its corpus
# (default 1); N x M should not pass the machine's processors.
jobs=${TORVELIX_FUZZ_JOBS:-1}
workers=${TORVELIX_FUZZ_WORKERS:-1}
for target in "${present[@]}"; do
  rm -f "$build/logs/$target.summary"
  if [ "$jobs" -gt 1 ]; then
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$target" &
  else
    fuzz_one "$target"
  fi
done
wait
found=0
for target in "${present[@]}"; do
  summary=$build/logs/$target.summary
  if [ -f "$summary" ]; then cat "$summary"; else echo "$target: did not finish"; found=1; fi
  grep -q FINDING "$summary" 2>/dev/null && found=1
done
exit $found
