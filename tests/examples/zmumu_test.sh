#!/usr/bin/env bash
# examples/zmumu on the bundled sample, as docs/extending.md runs it: what it says, and its file
# as q7root reads it (the dimuon mass, the momentum map, the per-event tuple).
# Usage: zmumu_test.sh ZMUMU Q7ROOT SAMPLE
set -euo pipefail
zmumu=$1 q7root=$2 sample=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/q7-zmumu.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
said=$("$zmumu" "$sample" z.root) || fail "zmumu: status $?"
[[ $said == "zmumu: 1200 events read, 53 with a mu+ mu- pair, written to z.root" ]] ||
  fail "zmumu said: $said"
"$q7root" check z.root >check.out || fail "q7root check: $(cat check.out)"
"$q7root" ls z.root >ls.out
[[ $(head -1 ls.out | tr -s " ") == "m_mumu mu_pxpy events" ]] || fail "the file holds: $(cat ls.out)"
"$q7root" print z.root m_mumu >m.out
grep -qE '^m_mumu: TH1D "Dimuon mass", 120 bins from 60 to 120$' m.out &&
  grep -qE '^  entries +53$' m.out || fail "m_mumu: $(cat m.out)"
"$q7root" print z.root mu_pxpy | grep -q '^mu_pxpy: TH2F ' || fail "mu_pxpy is no TH2F"
"$q7root" print z.root events --csv >events.csv
[[ $(wc -l <events.csv) == 1201 ]] || fail "the tuple has $(($(wc -l <events.csv) - 1)) rows"
# a row with a pair carries its mass, one without it -1
awk -F, 'NR > 1 && $NF != -1 { pairs++ } END { exit pairs == 53 ? 0 : 1 }' events.csv ||
  fail "the tuple's pairs: $(head -3 events.csv)"
echo "zmumu on the sample: as the guide says"
