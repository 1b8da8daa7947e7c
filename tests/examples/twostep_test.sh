#!/usr/bin/env bash
# examples/twostep as docs/extending.md runs it: an energy scan of three runs of one luminosity
# made with q7gen (their events the Z line shape's), each written into a tree by write_events,
# then read back by read_events in its three ways. The three readings must agree with each
# other, with what was written and with q7root's.
# Usage: twostep_test.sh WRITE_EVENTS READ_EVENTS Q7GEN Q7ROOT
set -euo pipefail
write_events=$1 read_events=$2 q7gen=$3 q7root=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/q7-twostep.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
mkdir scan
declare -A events
total=0
for e in 88 91.2 94; do
  "$q7gen" --lumi 10 --sqrts "$e" --seed 7 --output "run-$e.dat"
  said=$("$write_events" "run-$e.dat" "scan/run-$e.root" "$e") || fail "write_events: status $?"
  n=${said#write_events: }
  n=${n%% *}
  [[ $n =~ ^[0-9]+$ && $said == "write_events: $n events at $e GeV written to scan/run-$e.root" ]] ||
    fail "write_events said: $said"
  events[$e]=$n
  total=$((total + n))
  "$q7root" check "scan/run-$e.root" >check.out 2>&1 || fail "q7root check: $(cat check.out)"
  [[ $(cat check.out) == "scan/run-$e.root: consistent, 0 warnings" ]] ||
    fail "q7root check: $(cat check.out)"
done
# the runs of one luminosity measure the line shape: the most events at the peak
((events[91.2] > events[88] && events[91.2] > events[94])) ||
  fail "no peak at 91.2 GeV: ${events[88]} ${events[91.2]} ${events[94]} events"
# the tree as q7root reads it: every branch, the muons in counted arrays, the energies a vector
"$q7root" ls scan/run-91.2.root >ls.out
for b in "sqrts +Float_t" "nmu +Int_t" "mu_px +Float_t\[nmu\]" "mu_q +Int_t\[nmu\]" "e +vector<float>"; do
  grep -qE "^ +$b\$" ls.out || fail "q7root ls does not show $b: $(cat ls.out)"
done

said=$("$read_events" mumu.root scan/run-91.2.root 'scan/*.root') || fail "read_events: status $?"
echo "$said" >said.out
first=$(head -1 said.out)
[[ $first =~ ^read_events:\ ([0-9]+)\ events\ of\ scan/run-91\.2\.root,\ ([0-9]+)\ with\ a\ mu\+\ mu-\ pair,\ 0\ whose\ energies\ do\ not\ add\ up$ ]] ||
  fail "read_events said: $said"
[[ ${BASH_REMATCH[1]} == "${events[91.2]}" ]] || fail "SetBranchAddress read ${BASH_REMATCH[1]} events"
pairs=${BASH_REMATCH[2]}
grep -qx "read_events: $total events in 3 files of the scan" said.out || fail "the chain: $said"
# each energy's row of the chain holds its run's events; at 91.2 GeV the pairs SetBranchAddress
# found in that run alone
for e in 88 91.2 94; do
  awk -v e="$e" -v n="${events[$e]}" -v p="$pairs" '
    $1 + 0 == e + 0 && NF == 3 { found = 1; if ($2 != n || (e == 91.2 && $3 != p)) bad = 1 }
    END { exit found && !bad ? 0 : 1 }' said.out || fail "the chain's row for $e GeV: $said"
done
"$q7root" print mumu.root m_mumu >m.out
grep -qE "^  entries +$pairs\$" m.out || fail "m_mumu does not hold the $pairs pairs: $(cat m.out)"
"$q7root" check mumu.root >/dev/null || fail "q7root check of read_events' file"
echo "the two-step analysis: as the guide says"
