#!/usr/bin/env bash
# Runs the fuzz targets, all at once, each for the same time, and fails when
# any of them reports something (a sanitizer report, a failed check, a leak,
# an input that takes too long or too much memory).
#
#   fuzz/runFuzzers.sh [-s SECONDS] [-b BUILD] [TARGET...]
#
# SECONDS defaults to 30, BUILD to build-fuzz (configured with
# -DOREVAULT_FUZZ=ON, built with --target fuzzTargets); without targets, all
# of them. The seeds are written afresh into BUILD/fuzz/seeds/; what the
# fuzzers find is kept in BUILD/fuzz/corpus/ for the next run, their logs go
# to BUILD/fuzz/logs/, and the input of each report to BUILD/fuzz/findings/.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=30
build=build-fuzz
while getopts "s:b:" option; do
  case "$option" in
    s) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "usage: $0 [-s SECONDS] [-b BUILD] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for program in "$build"/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
if [ "${#targets[@]}" -eq 0 ] || [ ! -x "$build/writeFuzzSeeds" ]; then
  echo "No fuzz targets in $build: configure with -DOREVAULT_FUZZ=ON and build --target fuzzTargets" >&2
  exit 2
fi

root=$PWD/$build/fuzz
mkdir -p "$root/logs" "$root/corpus" "$root/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$build/writeFuzzSeeds" "$root/seeds" > "$root/logs/seeds.log" 2>&1 || {
  cat "$root/logs/seeds.log" >&2
  exit 1
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$root/corpus/$target" "$root/findings/$target"
  rm -f "$root/findings/$target"/*
  extra=()
  case "$target" in
    # SDL's joysticks and curl keep state from one input to the next, so
    # libFuzzer would look for leaks after every input, at most of its time;
    # their leaks are looked for when the program ends instead.
    settings | webReplies) extra=(-detect_leaks=0) ;;
  esac
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=20 -max_len=16384 -print_final_stats=1 "${extra[@]}" \
    -dict="fuzz/dict/$target.dict" -artifact_prefix="$root/findings/$target/" \
    "$root/corpus/$target" "$root/seeds/$target" > "$root/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}" && [ -z "$(ls -A "$root/findings/$target")" ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$root/logs/$target.log")
    echo "  $target: ${runs:-?} inputs, nothing found"
  else
    failed=1
    echo "  $target: FAILED (log: $root/logs/$target.log, input: $root/findings/$target/)"
    grep -E "check failed|ERROR|SUMMARY|runtime error" "$root/logs/$target.log" | head -5 | sed 's/^/    /'
  fi
done
exit $failed
