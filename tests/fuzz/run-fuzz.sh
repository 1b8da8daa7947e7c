#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs each fuzz target for a bounded
# time, starting from the committed corpus. Fails on any finding; the input that found it is kept
# in build-fuzz/findings/ (minimise it with the target's -minimize_crash=1 and add it under
# tests/fuzz/corpus/<target>/, where the test suite replays it).
#   tests/fuzz/run-fuzz.sh [--build-only | --no-build] [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/../.."
do_build=1 do_run=1
case ${1:-} in
--build-only) do_run=0 && shift ;;
--no-build) do_build=0 && shift ;;
esac
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]{0,5}$ ]] || {
  echo "run-fuzz.sh: '$seconds' is not a whole number of seconds from 1" >&2
  exit 2
}

if ((do_build)); then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --target reader_fuzz program_fuzz rootio_fuzz q7root_fuzz
fi
((do_run)) || exit 0

findings=build-fuzz/findings
mkdir -p "$findings"
status=0
for target in reader program rootio q7root; do
  rm -f "$findings"/$target-*
  work=$(mktemp -d)
  cp tests/fuzz/corpus/$target/* "$work"/
  echo "== ${target}_fuzz for ${seconds} s"
  # A small quarantine keeps the memory that each run of the program target forks small.
  if ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=10 \
    build-fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=30 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" \
      >"$findings/$target.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' \
      "$findings/$target.log" || true
  else
    status=1
    echo "${target}_fuzz FOUND A FAULT:"
    grep -E -A12 'invariant broken|ERROR: (AddressSanitizer|UndefinedBehavior|libFuzzer)|runtime error' \
      "$findings/$target.log" | head -40 || tail -30 "$findings/$target.log"
    ls "$findings"/$target-* 2>/dev/null || true
  fi
  rm -rf "$work"
done
exit $status
