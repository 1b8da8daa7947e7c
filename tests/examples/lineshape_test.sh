#!/usr/bin/env bash
# examples/lineshape on the energy scan of docs/fitting.md: seven runs of q7gen --lumi 500 from
# 88 to 94 GeV, counted, graphed and fitted; the fit's errors cover the generator's M_Z and
# Gamma_Z, and the file holds the graph with its function (q7root check, ls, print --json).
# Usage: lineshape_test.sh LINESHAPE Q7GEN Q7ROOT
set -euo pipefail
lineshape=$1 q7gen=$2 q7root=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/q7-lineshape.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
run=901
for e in 88 89 90 91.2 92 93 94; do
  "$q7gen" --sqrts $e --lumi 500 --seed $run --output run$run.dat || fail "q7gen at $e GeV"
  printf '%-6s %4s  run%s.dat\n' $e 500 $run >>runs.txt
  run=$((run + 1))
done
"$lineshape" runs.txt scan.root >said.out || fail "lineshape: status $?: $(cat said.out)"
[[ $(grep -c '^sqrt(s) = ' said.out) == 7 ]] || fail "not seven runs counted: $(cat said.out)"
grep -q '^Minimizer is NLopt / BOBYQA$' said.out || fail "no fit printout: $(cat said.out)"
result=$(grep '^M_Z = ' said.out) || fail "no result line: $(cat said.out)"
# "M_Z = 91.1818 +- 0.0310 GeV, Gamma_Z = 2.5132 +- 0.0716 GeV, chi2 / ndf = 5.20 / 4"
awk '{ m = $3; em = $5; g = $9; eg = $11
       if ((m - 91.1876) ^ 2 > em ^ 2 || (g - 2.4952) ^ 2 > eg ^ 2 || em > 0.05 || eg > 0.1) exit 1 }' \
  <<<"$result" || fail "the errors do not cover the generator's values: $result"
"$q7root" check scan.root >check.out || fail "q7root check: $(cat check.out)"
[[ $("$q7root" ls scan.root) == sigma_mumu ]] || fail "the file holds: $("$q7root" ls scan.root)"
"$q7root" print --json scan.root >scan.json
grep -q '"graphs":\[{"path":"sigma_mumu","class":"TGraphErrors"' scan.json &&
  grep -q '"functions":\[{"path":"sigma_mumu/lineshape","of":"sigma_mumu"' scan.json ||
  fail "print --json: $(head -c 300 scan.json)"
echo "lineshape on the scan: $result"
