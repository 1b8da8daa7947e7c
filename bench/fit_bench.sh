#!/usr/bin/env bash
# The fit benchmark: TH1::Fit against iminuit (Debian's python3-iminuit) on the same function,
# data and definitions, a chi2 and a Poisson likelihood fit of a Gaussian plus a line to 100 bins,
# both timed in this one run; prints the seconds per fit and iminuit's time over ours.
# Usage: bench/fit_bench.sh [build folder]   (default build-bench; configured with -DQ7_BENCH=ON)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$src/build-bench}")
[[ -x $build/fit_bench ]] || {
  echo "fit_bench.sh: no $build/fit_bench: configure with -DQ7_BENCH=ON and build it" >&2
  exit 1
}
/usr/bin/python3 -c 'import iminuit' 2>/dev/null || {
  echo "fit_bench.sh: iminuit is not installed (apt-get install python3-iminuit)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/fit_bench" --counts >"$work/counts.txt"
ours=$("$build/fit_bench" 5)
theirs=$(/usr/bin/python3 "$src/bench/fit_iminuit.py" "$work/counts.txt" 5)
printf '%-12s %14s %14s %10s\n' fit "q7ana s/fit" "iminuit s/fit" "iminuit/q7"
for kind in chi2 likelihood; do
  a=$(awk -v k=$kind '$1 == k {print $2}' <<<"$ours")
  b=$(awk -v k=$kind '$1 == k {print $2}' <<<"$theirs")
  awk -v k=$kind -v a="$a" -v b="$b" 'BEGIN {printf "%-12s %14.3g %14.3g %10.1f\n", k, a, b, b / a}'
done
