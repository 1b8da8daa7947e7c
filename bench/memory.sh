#!/usr/bin/env bash
# q7root's memory on large histograms: two files of one 64-million-bin TH1F each (256 MB of
# cells, made by big_histograms; the second differs in three bins), and each command's peak
# resident size (GNU time's "Maximum resident set size") beside the size of the largest object
# the command must hold, the histogram's record once decompressed. Each command should stay near
# twice that object or under it.
# Usage: bench/memory.sh [build folder] [bins]   (default build-bench, 64000000 bins; the folder is
#   configured with -DQ7_BENCH=ON)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$src/build-bench}")
bins=${2:-64000000}
if [ ! -x /usr/bin/time ]; then
  echo "bench/memory.sh: needs GNU time (/usr/bin/time, Debian package time)" >&2
  exit 2
fi

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQ7_BENCH=ON -DQ7_TESTS=OFF >/dev/null
cmake --build "$build" -j6 --target q7root big_histograms >/dev/null

data=$build/memory-data
rm -rf "$data"
mkdir -p "$data"
trap 'rm -rf "$data"' EXIT
"$build/big_histograms" "$data/a.root" "$data/b.root" "$bins"
q7root=$build/q7root
# the object: fObjlen of the histogram's key, as ls -l cannot show it; the cells alone are
# bins * 4 bytes, the rest of the record a few hundred bytes
object=$(( (bins + 2) * 4 ))
cap=$(( object / 1048576 + 16 )) # MiB: the object must be readable

echo "one TH1F of $bins bins: its cells $((object / 1048576)) MiB"
echo
echo "| command | peak RSS | x the object |"
echo "|---|---|---|"
measure() {
  local label=$1
  shift
  local kb
  # diff says 1 (the files differ): the status is not what is measured
  kb=$( (/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null || true) | tail -1)
  awk -v l="$label" -v kb="$kb" -v o="$object" \
    'BEGIN { printf "| %s | %.0f MiB | %.2f |\n", l, kb / 1024, kb * 1024 / o }'
}
measure "q7root ls a.root" "$q7root" ls "$data/a.root"
measure "q7root print a.root" "$q7root" print "$data/a.root" --max-object-size=$cap
measure "q7root print --json a.root" "$q7root" print --json "$data/a.root" --max-object-size=$cap
measure "q7root draw a.root big" "$q7root" draw "$data/a.root" big --max-object-size=$cap
measure "q7root check a.root" "$q7root" check "$data/a.root" --max-object-size=$cap
measure "q7root diff a.root b.root" "$q7root" diff "$data/a.root" "$data/b.root" \
  --max-object-size=$cap
measure "q7root add sum.root a.root b.root" "$q7root" add "$data/sum.root" "$data/a.root" \
  "$data/b.root" --max-object-size=$cap
