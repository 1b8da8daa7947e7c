#!/usr/bin/env bash
# The man pages against the programs: every option that a program's --help names and every
# command of q7root's --help appear in its man page, and every page renders without a warning.
# Usage: man_test.sh MAN_DIR Q7ANA Q7GEN Q7ROOT Q7_CONFIG Q7PLOT NODE (NODE may be empty)
set -uo pipefail
man_dir=$1 q7ana=$2 q7gen=$3 q7root=$4 q7_config=$5 q7plot=$6 node=${7-}
source "$(dirname "$0")/help_words.sh"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The page's text with roff's escapes undone: \- is a minus, fonts and \& are dropped.
page_text() {
  sed -E -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f\[[A-Z]*\]//g' -e 's/\\&//g' -e 's/\\c$//' \
    -e 's/^\.[A-Z]+ ?//' "$1"
}

# has TEXT WORD: WORD stands in TEXT as a whole word (not inside a longer option).
has() {
  grep -qE -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|\$)" <<<"$1"
}

check_page() { # check_page NAME PROGRAM [NODE]
  local name=$1 page=$man_dir/$1.1 help text opt count=0
  if [[ ! -f $page ]]; then
    fail "$name has no man page $page"
    return
  fi
  if ! help=$(help_of "$2" "${3-}"); then
    fail "$name --help failed"
    return
  fi
  text=$(page_text "$page")
  for opt in $(options "$help"); do
    count=$((count + 1))
    has "$text" "$opt" || fail "$name --help names $opt, $page does not"
  done
  ((count > 0)) || fail "no option found in $name --help (has its layout changed?)"
  local warnings
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff cannot render $page"
  [[ -z $warnings ]] || fail "$page: groff warns: $warnings"
  grep -q '^\.SH NAME' "$page" && grep -q "^\.SH SYNOPSIS" "$page" ||
    fail "$page lacks a NAME or SYNOPSIS section"
}

check_page q7ana "$q7ana"
check_page q7gen "$q7gen"
check_page q7root "$q7root"
check_page q7-config "$q7_config"
if [[ -n $node ]]; then
  check_page q7plot "$q7plot" "$node"
else
  echo "note: node is not installed, q7plot's man page is not compared with its --help"
fi

# q7root's commands, each shown in the page's synopsis as "q7root COMMAND".
help=$("$q7root" --help)
text=$(page_text "$man_dir/q7root.1")
commands=$(q7root_commands "$help")
[[ -n $commands ]] || fail "no command found in q7root --help (has its layout changed?)"
for c in $commands; do
  has "$text" "q7root $c" || fail "q7root --help lists the command $c, q7root.1 does not"
done

# q7ana's page carries the dialogue, the data format, the files and every exit status.
text=$(page_text "$man_dir/q7ana.1")
for section in "THE DIALOGUE" "THE DATA FILE" "FILES" "EXIT STATUS"; do
  grep -qx "$section" <<<"$text" || fail "q7ana.1 has no section $section"
done
for status in $(sed -nE 's/^  ([0-9]+) .*/\1/p' <<<"$("$q7ana" --help)"); do
  grep -qx "$status" <<<"$text" || fail "q7ana --help gives exit status $status, q7ana.1 does not"
done

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "man pages agree with --help"
