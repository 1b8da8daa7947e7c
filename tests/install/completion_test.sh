#!/usr/bin/env bash
# The bash completion, sourced and called as bash calls it (COMP_WORDS, COMP_CWORD): it offers
# every command and option that q7root's --help lists, the options of q7plot, q7gen and
# q7-config from their --help, .root files and folders for file operands, and key names.
# Usage: completion_test.sh COMPLETION Q7ROOT Q7GEN Q7_CONFIG Q7PLOT NODE ROOT_FILE
set -uo pipefail
completion=$1 q7root=$2 q7gen=$3 q7_config=$4 q7plot=$5 node=${6-} root_file=$7
source "$(dirname "$0")/help_words.sh"
source "$completion" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/q7-completion.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir runs
cp "$root_file" run91.root
: >notes.txt
PATH=$(dirname "$q7root"):$PATH

# offered FUNCTION WORDS...: what FUNCTION offers for the last word, one a line.
offered() {
  local fn=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  "$fn"
  printf '%s\n' "${COMPREPLY[@]}"
}

# expect WHAT GOT WORDS...: each of WORDS is among GOT (lines).
expect() {
  local what=$1 got=$2 w
  shift 2
  for w in "$@"; do
    grep -qxF -- "$w" <<<"$got" || fail "$what: '$w' not offered (offered: $(echo $got))"
  done
}
refuse() { # refuse WHAT GOT WORDS...: none of WORDS is among GOT.
  local what=$1 got=$2 w
  shift 2
  for w in "$@"; do
    grep -qxF -- "$w" <<<"$got" && fail "$what: '$w' offered"
  done
}

# q7root: its commands after the program name, the options of each command after its file.
help=$("$q7root" --help)
commands=$(q7root_commands "$help")
[[ -n $commands ]] || fail "no command found in q7root --help"
expect "q7root <TAB>" "$(offered _q7root q7root '')" $commands
expect "q7root -<TAB>" "$(offered _q7root q7root -)" $(grep -E '^ +q7root -' <<<"$help" | grep -oE -- '--?[a-z]+')
for c in $commands; do
  opts=$(options "$(q7root_block "$help" "$c")")
  [[ -z $opts ]] || expect "q7root $c run91.root -<TAB>" "$(offered _q7root q7root "$c" run91.root -)" $opts
done

# File operands: .root files and folders, no other files; key names once the file is given.
for c in $commands; do
  got=$(offered _q7root q7root "$c" '')
  expect "q7root $c <TAB>" "$got" run91.root runs/
  refuse "q7root $c <TAB>" "$got" notes.txt
done
expect "q7root print run91.root <TAB>" "$(offered _q7root q7root print run91.root '')" \
  $("$q7root" ls run91.root)
expect "q7root draw run91.root <TAB>" "$(offered _q7root q7root draw run91.root '')" \
  $("$q7root" ls run91.root)
[[ -z $(offered _q7root q7root draw run91.root h '') ]] || fail "q7root draw FILE NAME <TAB> offers more"
[[ -z $(offered _q7root q7root diff run91.root run91.root --tolerance '') ]] ||
  fail "q7root diff ... --tolerance <TAB> offers something for the number"

# q7plot, q7gen, q7-config: every option of their --help.
if [[ -n $node ]]; then
  expect "q7plot -<TAB>" "$(offered _q7plot q7plot -)" $(options "$(help_of "$q7plot" "$node")")
else
  echo "note: node is not installed, q7plot's completion is not compared with its --help"
fi
got=$(offered _q7plot q7plot '')
expect "q7plot <TAB>" "$got" run91.root runs/
refuse "q7plot <TAB>" "$got" notes.txt
got=$(offered _q7plot q7plot run91.root --out '')
expect "q7plot FILE --out <TAB>" "$got" runs/
refuse "q7plot FILE --out <TAB>" "$got" run91.root
expect "q7plot FILE --hist <TAB>" "$(offered _q7plot q7plot run91.root --hist '')" $("$q7root" ls run91.root)
expect "q7gen -<TAB>" "$(offered _q7gen q7gen -)" $(options "$("$q7gen" --help)" | grep -vx -- --name)
expect "q7gen --output <TAB>" "$(offered _q7gen q7gen --output '')" notes.txt run91.root runs/
# (the options of its option table: its example's "g++ ... -o ana" is not one of its own)
expect "q7-config -<TAB>" "$(offered _q7_config q7-config -)" $(options "$("$q7_config" --help | grep -E '^ +-')")

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "the completion offers what --help lists"
