#!/usr/bin/env bash
# The reader's benchmark, in three tables, each program run through the dialogue with the file on
# standard input, the median time of several runs, MB/s and the peak RSS:
#  1. the single reader (Q7_THREADS=1) against q7ana_plain (istream reader), parse_only (from_chars
#     bound) and parse_only_window (the fast source's window, without its rules);
#  2. every core: q7ana with Q7_THREADS = 1, 2, 4, 8 and all the cores it may use, the settings of
#     one run taken in turn so that the machine's load falls on all of them alike, on a 1 GB q7gen
#     file, a 1 GB large-event file, the odd layouts, the bundled sample and a file under the
#     threshold; for the two big files read_only too, the reader alone on the same threads (q7ana
#     less the analysis, the dumps and the ROOT file);
#  2c. two cores: the same for the two big files with the process pinned to cores 0 and 1
#     (taskset), Q7_THREADS = 1, 2 and unset (the default on two cores);
#  3. the threshold: the single reader against q7ana_always (the parallel source on every file
#     size) on small files.
# Before timing, every file is checked: q7ana and q7ana_plain print the same, and q7ana_pinned (the
# ROOT file's clock pinned) gives the same standard output, standard error, exit status and ROOT
# file bytes on one thread and on several. So are files that stop inside (their stop lines on
# standard error) and a file above 4 GiB (the q7gen file five times, made in the build folder and
# deleted afterwards).
# Usage: bench/run.sh [build folder]   (default build-bench; configured with -DQ7_BENCH=ON)
#   Q7_BENCH_RUNS=5 runs per program and file; Q7_BENCH_MB=200 size of table 1's files in MB;
#   Q7_BENCH_BIG_MB=1000 size of table 2's big files in MB; Q7_BENCH_HUGE=0 skips the 4 GiB file;
#   Q7_BENCH_TABLES="1 2 2c 3" the tables to run; Q7_BENCH_CHECK=0 skips the checks.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$src/build-bench}")
runs=${Q7_BENCH_RUNS:-5}
big=${Q7_BENCH_MB:-200}
small=$((big / 4))
bigmb=${Q7_BENCH_BIG_MB:-1000}
huge=${Q7_BENCH_HUGE:-1}
tables=" ${Q7_BENCH_TABLES:-1 2 2c 3} "
check=${Q7_BENCH_CHECK:-1}
cores=$(nproc) # the cores this process may use, as q7ana counts them

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQ7_BENCH=ON -DQ7_TESTS=OFF >/dev/null
cmake --build "$build" -j6 --target q7ana q7ana_plain q7ana_always q7ana_pinned parse_only \
  parse_only_window read_only gen_bench_events timed_run q7gen >/dev/null

data=$build/bench-data
mkdir -p "$data"
cd "$data"

# make_file LAYOUT MB: the file's name; q7gen's at about 1590 bytes per event.
make_file() {
  local layout=$1 mb=$2 name=$1-$2mb.dat
  if [[ ! -s $name && $layout == q7gen ]]; then
    "$build/q7gen" --events $((mb * 1000000 / 1590)) --seed 1 --output "$name" >&2
  elif [[ ! -s $name ]]; then
    "$build/gen_bench_events" "$layout" "$mb" 1 "$name" >&2
  fi
  printf '%s out.root 2000000000\n' "$name" >"$name.answers"
  echo "$name"
}

# same_everywhere FILE: q7ana_pinned on 1 thread, on 2 and on every core gives the same standard
# output, standard error, exit status and ROOT file.
same_everywhere() {
  local name=$1 t status
  printf '%s out.root 2000000000\n' "$name" >same.answers
  for t in 1 2 "$cores"; do
    status=0
    Q7_THREADS=$t "$build/q7ana_pinned" <same.answers >"same.$t.out" 2>"same.$t.err" || status=$?
    echo "$status" >"same.$t.status"
    mv out.root "same.$t.root"
  done
  for t in 2 "$cores"; do
    for part in out err status root; do
      if ! cmp -s "same.1.$part" "same.$t.$part"; then
        echo "run.sh: $name gives another $part on $t threads than on one" >&2
        exit 1
      fi
    done
  done
  rm -f same.*
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

table1=("$(make_file q7gen "$big")" "$(make_file realistic "$big")" "$(make_file large "$big")"
  "$(make_file oneline "$small")" "$(make_file mixed "$small")")
table2=("$(make_file q7gen "$bigmb")" "$(make_file large "$bigmb")" "${table1[@]:1}")
cp "$src/data/sample.dat" sample.dat
printf 'sample.dat out.root 2000000000\n' >sample.dat.answers
table2+=(sample.dat "$(make_file realistic 4)")
thresholds=()
for mb in 1 2 4 8 16 32; do
  thresholds+=("$(make_file realistic "$mb")")
done

if ((check)); then
  echo "Checking the outputs (q7ana against q7ana_plain; one thread against several)"
  for name in "${table1[@]}"; do
    Q7_THREADS=1 "$build/q7ana" <"$name.answers" >"$name.fast.out" || true
    "$build/q7ana_plain" <"$name.answers" >"$name.plain.out" || true
    if ! cmp -s "$name.fast.out" "$name.plain.out"; then
      echo "run.sh: q7ana and q7ana_plain print differently for $name" >&2
      exit 1
    fi
  done
  for name in "${table2[@]}"; do
    same_everywhere "$name"
  done
  # Files that stop inside, far from their start: cut inside an event, a word that is no number, a
  # negative number where a count or an index goes, a NUL byte (each ends with its stop line).
  realistic=${table1[1]}
  part() { dd if="$realistic" bs=1M iflag=skip_bytes,count_bytes skip="$1" count="$2" status=none; }
  part 0 20000000 >stop-cut.dat
  { part 0 12000000; printf ' 1.5x '; part 12000000 8000000; } >stop-word.dat
  { head -n 300000 "$realistic"; echo -3; sed -n '300001,400000p' "$realistic"; } >stop-negative.dat
  { part 0 15000000; printf '\0'; part 15000000 1000000; } >stop-nul.dat
  for name in stop-cut.dat stop-word.dat stop-negative.dat stop-nul.dat; do
    same_everywhere "$name"
    rm -f "$name"
  done
  if ((huge)); then
    q7gen_file=${table2[0]}
    for i in 1 2 3 4 5; do cat "$q7gen_file"; done >huge.dat
    echo "huge.dat: $(stat -c %s huge.dat) bytes"
    same_everywhere huge.dat
    rm -f huge.dat
  fi
  echo "All the same."
fi

echo
echo "q7ana reader benchmark, $(date '+%Y-%m-%d %H:%M'), $cores cores," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), median of $runs runs"
if [[ $tables == *" 1 "* ]]; then
  echo
  echo "1. The single reader (Q7_THREADS=1), load average $(load)"
  printf '%-20s %-18s %8s %6s %8s %9s %9s %10s\n' file program "time/s" "MB/s" "RSS/MiB" \
    "vs plain" "vs parse" "vs window"
  for name in "${table1[@]}"; do
    bytes=$(stat -c %s "$name")
    cat "$name" >/dev/null # into the page cache
    declare -A time rss
    for prog in q7ana_plain parse_only parse_only_window q7ana; do
      : >"$name.$prog.runs"
      for ((r = 0; r < runs; r++)); do
        Q7_THREADS=1 "$build/timed_run" "$name.answers" "$build/$prog" >>"$name.$prog.runs"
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
fi

# threads_table PIN SETTINGS FILES...: q7ana (and read_only, for the two big files) on each
# setting of Q7_THREADS ("-" for unset), through the command PIN, the settings and programs of one
# run taken in turn; the median time, MB/s and peak RSS of each, and the ratio to Q7_THREADS=1.
threads_table() {
  local -a pin
  read -r -a pin <<<"$1"
  local -a sets
  read -r -a sets <<<"$2"
  shift 2
  printf '%-22s %8s %8s %7s %8s %7s %9s %7s %7s\n' file threads "time/s" "MB/s" "RSS/MiB" "vs 1" \
    "reader/s" "MB/s" "vs 1"
  local name bytes t r progs prog tt rr label t1 o1 ot
  for name in "$@"; do
    bytes=$(stat -c %s "$name")
    cat "$name" >/dev/null
    progs=(q7ana)
    [[ $name == "${table2[0]}" || $name == "${table2[1]}" ]] && progs+=(read_only)
    for t in "${sets[@]}"; do
      for prog in "${progs[@]}"; do : >"$name.$prog.t$t.runs"; done
    done
    for ((r = 0; r < runs; r++)); do
      for t in "${sets[@]}"; do
        for prog in "${progs[@]}"; do
          if [[ $t == - ]]; then
            env -u Q7_THREADS "${pin[@]}" "$build/timed_run" "$name.answers" "$build/$prog" \
              >>"$name.$prog.t$t.runs"
          else
            Q7_THREADS=$t "${pin[@]}" "$build/timed_run" "$name.answers" "$build/$prog" \
              >>"$name.$prog.t$t.runs"
          fi
        done
      done
    done
    t1=$(cut -d' ' -f1 "$name.q7ana.t${sets[0]}.runs" | median)
    o1=0
    [[ ${#progs[@]} == 2 ]] && o1=$(cut -d' ' -f1 "$name.read_only.t${sets[0]}.runs" | median)
    for t in "${sets[@]}"; do
      tt=$(cut -d' ' -f1 "$name.q7ana.t$t.runs" | median)
      rr=$(cut -d' ' -f2 "$name.q7ana.t$t.runs" | sort -n | tail -1)
      ot=0
      [[ ${#progs[@]} == 2 ]] && ot=$(cut -d' ' -f1 "$name.read_only.t$t.runs" | median)
      label=$t
      [[ $t == "$cores" ]] && label="$t (all)"
      [[ $t == - ]] && label="default"
      awk -v f="$name" -v n="$label" -v t="$tt" -v b="$bytes" -v r="$rr" -v t1="$t1" -v o="$ot" \
        -v o1="$o1" 'BEGIN { printf "%-22s %8s %8.3f %7.0f %8.1f %6.2fx", f, n, t, b / t / 1e6,
                                    r / 1024, t1 / t
                             if (o > 0) printf " %9.3f %7.0f %6.2fx", o, b / o / 1e6, o1 / o
                             printf "\n" }'
    done
  done
}

if [[ $tables == *" 2 "* ]]; then
  echo
  echo "2. Every core: q7ana with Q7_THREADS set, load average $(load)"
  threads_table "" "1 2 4 8 $cores" "${table2[@]}"
  echo "vs 1: how many times faster than the single reader (Q7_THREADS=1) in the same runs;"
  echo "reader: read_only, the reader alone on the same threads; load average after: $(load)"
fi

if [[ $tables == *" 2c "* ]]; then
  echo
  echo "2c. Two cores (taskset -c 0,1): Q7_THREADS set and unset, load average $(load)"
  threads_table "taskset -c 0,1" "1 2 -" "${table2[@]:0:2}"
  # What the two cores give at all: two single readers side by side against one alone, in turn.
  name=${table2[0]}
  : >capacity.one
  : >capacity.two
  for ((r = 0; r < runs; r++)); do
    Q7_THREADS=1 taskset -c 0,1 "$build/timed_run" "$name.answers" "$build/read_only" >>capacity.one
    for i in 1 2; do
      Q7_THREADS=1 taskset -c 0,1 "$build/timed_run" "$name.answers" "$build/read_only" \
        >"capacity.$i" &
    done
    wait
    sort -g capacity.1 capacity.2 | tail -1 >>capacity.two
  done
  t1=$(cut -d' ' -f1 capacity.one | median)
  t2=$(cut -d' ' -f1 capacity.two | median)
  awk -v a="$t1" -v b="$t2" 'BEGIN { printf "capacity: two single readers side by side %.3f s, " \
                                           "one alone %.3f s: the two cores give %.2fx one\n",
                                           b, a, 2 * a / b }'
  echo "default: Q7_THREADS unset, the threads q7ana chooses on two cores; load average after: $(load)"
fi

if [[ $tables == *" 3 "* ]]; then
  echo
  echo "3. The threshold: the single reader against the parallel source forced on (q7ana_always)"
  printf '%-22s %10s %10s %9s\n' file "single/s" "all/s" "single/all"
  for name in sample.dat "${thresholds[@]}"; do
    cat "$name" >/dev/null
    : >"$name.single.runs"
    : >"$name.always.runs"
    for ((r = 0; r < 3 * runs; r++)); do
      Q7_THREADS=1 "$build/timed_run" "$name.answers" "$build/q7ana" >>"$name.single.runs"
      "$build/timed_run" "$name.answers" "$build/q7ana_always" >>"$name.always.runs"
    done
    ts=$(cut -d' ' -f1 "$name.single.runs" | median)
    ta=$(cut -d' ' -f1 "$name.always.runs" | median)
    awk -v f="$name" -v s="$ts" -v a="$ta" \
      'BEGIN { printf "%-22s %10.4f %10.4f %8.2fx\n", f, s, a, s / a }'
  done
  echo "single/all above 1.00x: the threads pay; q7ana uses them from 8 MiB up."
  echo "load average after: $(load)"
fi

# -- 4. The tree writer: a TNtuple of 10 million rows of three floats against gzip -1 on the same
# column bytes, side by side in one run of ntuple_write (Q7_BENCH_TREE=0 skips it).
if ((${Q7_BENCH_TREE:-1})); then
  cmake --build "$build" -j6 --target ntuple_write >/dev/null
  echo
  echo "4. The tree writer, load average $(load)"
  "$build/ntuple_write" "$data"
fi
