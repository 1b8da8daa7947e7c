# Helpers of the man page and completion tests: what a program's --help lists.

# options TEXT: the options the text names (--name and -x words), one a line, sorted; an option
# of q7root's that another program's text mentions in passing ("read by q7root print --json") is
# not one of them (q7root's own usage lines start with "q7root").
options() {
  sed -E '/^ *q7root /!s/q7root [a-z]+ --?[A-Za-z][A-Za-z0-9-]*//g' <<<"$1" | grep -oE '(^|[^A-Za-z0-9+-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u
}

# q7root_commands HELP: the commands of q7root's --help, the word after "q7root" on the lines
# that show a command's use.
q7root_commands() {
  grep -E '^ +q7root [a-z]' <<<"$1" | awk '{print $2}' | sort -u
}

# q7root_block HELP COMMAND: the lines of q7root's --help about COMMAND, its usage line and the
# lines that continue it.
q7root_block() {
  awk -v cmd="$2" '/^ +q7root / { inside = ($2 == cmd) } /^[^ ]/ { inside = 0 } inside' <<<"$1"
}

# help_of PROGRAM [NODE]: PROGRAM --help, run with NODE when one is given.
help_of() {
  if [[ -n ${2-} ]]; then "$2" "$1" --help; else "$1" --help; fi
}
