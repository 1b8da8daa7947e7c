#!/usr/bin/env bash
# The reader's benchmark: generates the data files (the realistic ones with the project's generator
# q7gen, when the tree has it, and with gen_bench_events), checks that q7ana and q7ana_plain print the
# same for each, then runs q7ana, q7ana_plain (istream reader), parse_only (from_chars bound) and
# parse_only_window (the fast source's window, without its rules) through the dialogue several
# times and prints the median time, MB/s, peak RSS and the ratios.
# Usage: bench/run.sh [build folder]   (default build-bench; configured with -DQ7_BENCH=ON)
#   Q7_BENCH_RUNS=5 runs per program and file; Q7_BENCH_MB=200 size of the big files in MB.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$src/build-bench}")
runs=${Q7_BENCH_RUNS:-5}
big=${Q7_BENCH_MB:-200}
small=$((big / 4))

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQ7_BENCH=ON -DQ7_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target q7ana q7ana_plain parse_only parse_only_window \
  gen_bench_events timed_run >/dev/null
files=()
if cmake --build "$build" -j"$(nproc)" --target q7gen >/dev/null 2>&1; then
  files+=("q7gen:$big")
fi
files+=("realistic:$big" "large:$big" "oneline:$small" "mixed:$small")

data=$build/bench-data
mkdir -p "$data"
cd "$data"
for f in "${files[@]}"; do
  layout=${f%%:*} mb=${f##*:}
  name=$layout-${mb}mb.dat
  if [[ ! -s $name && $layout == q7gen ]]; then # about 1590 bytes per event
    "$build/q7gen" --events $((mb * 1000000 / 1590)) --seed 1 --output "$name"
  elif [[ ! -s $name ]]; then
    "$build/gen_bench_events" "$layout" "$mb" 1 "$name"
  fi
  printf '%s out.root 2000000000\n' "$name" >"$name.answers"
  # The two builds of the program must print the same, byte for byte.
  "$build/q7ana" <"$name.answers" >"$name.fast.out" || true
  "$build/q7ana_plain" <"$name.answers" >"$name.plain.out" || true
  if ! cmp -s "$name.fast.out" "$name.plain.out"; then
    echo "run.sh: q7ana and q7ana_plain print differently for $name" >&2
    exit 1
  fi
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "q7ana reader benchmark, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), median of $runs runs"
printf '%-20s %-18s %8s %6s %8s %9s %9s %10s\n' file program "time/s" "MB/s" "RSS/MiB" \
  "vs plain" "vs parse" "vs window"
for f in "${files[@]}"; do
  layout=${f%%:*} mb=${f##*:}
  name=$layout-${mb}mb.dat
  bytes=$(stat -c %s "$name")
  cat "$name" >/dev/null # into the page cache
  declare -A time rss
  for prog in q7ana_plain parse_only parse_only_window q7ana; do
    : >"$name.$prog.runs"
    for ((r = 0; r < runs; r++)); do
      "$build/timed_run" "$name.answers" "$build/$prog" >>"$name.$prog.runs"
    done
    time[$prog]=$(cut -d' ' -f1 "$name.$prog.runs" | median)
    rss[$prog]=$(cut -d' ' -f2 "$name.$prog.runs" | sort -n | tail -1)
  done
  for prog in q7ana_plain parse_only parse_only_window q7ana; do
    awk -v f="$name" -v p="$prog" -v t="${time[$prog]}" -v b="$bytes" -v r="${rss[$prog]}" \
      -v tp="${time[q7ana_plain]}" -v to="${time[parse_only]}" -v tw="${time[parse_only_window]}" \
      'BEGIN { printf "%-20s %-18s %8.3f %6.0f %8.1f %8.2fx %8.2fx %9.2fx\n", f, p, t, b / t / 1e6,
                      r / 1024, tp / t, t / to, t / tw }'
  done
done
echo "vs plain: how many times faster than q7ana_plain; vs parse, vs window: time relative to"
echo "parse_only (from_chars) and to parse_only_window (below 1.00x: faster than that bound)"
