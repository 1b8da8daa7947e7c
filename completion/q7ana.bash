# bash completion for q7ana's tools: q7root's commands and options, the options of q7plot, q7gen
# and q7-config; file operands complete to .root files (q7gen's --output to any file), histogram
# names to the keys of the file named before them.

# The commands of q7root, as its --help lists them.
_q7_root_commands="ls print draw diff check add"

# _q7_files [PATTERN]: folders (with their slash, to go on into them) and the files matching
# PATTERN (all files without one; none for PATTERN "/") that begin with the current word.
_q7_files() {
  local cur=${COMP_WORDS[COMP_CWORD]} f
  compopt -o filenames 2>/dev/null
  while IFS= read -r f; do
    if [[ -d $f ]]; then
      COMPREPLY+=("$f/")
      compopt -o nospace 2>/dev/null
    elif [[ -z ${1-} || ($1 != / && $f == $1) ]]; then
      COMPREPLY+=("$f")
    fi
  done < <(compgen -f -- "$cur")
}

# _q7_keys FILE: the key names of a ROOT file that begin with the current word.
_q7_keys() {
  local cur=${COMP_WORDS[COMP_CWORD]} q7root=q7root
  [[ -f $1 ]] || return 0
  command -v q7root >/dev/null 2>&1 || q7root=$(dirname -- "${COMP_WORDS[0]}")/q7root
  COMPREPLY+=($(compgen -W "$("$q7root" ls "$1" 2>/dev/null)" -- "$cur"))
}

_q7root() {
  local cur=${COMP_WORDS[COMP_CWORD]} cmd=${COMP_WORDS[1]-} i operands=()
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$_q7_root_commands --help --version" -- "$cur"))
    return 0
  fi
  for ((i = 2; i < COMP_CWORD; ++i)); do
    [[ ${COMP_WORDS[i]} == -* || ${COMP_WORDS[i - 1]} == --tolerance ]] || operands+=("${COMP_WORDS[i]}")
  done
  [[ ${COMP_WORDS[COMP_CWORD - 1]} == --tolerance ]] && return 0
  if [[ $cur == -* ]]; then
    case $cmd in
      ls) COMPREPLY=($(compgen -W "-l" -- "$cur")) ;;
      print) COMPREPLY=($(compgen -W "--bins --csv --json --branches --entries" -- "$cur")) ;;
      diff) COMPREPLY=($(compgen -W "--tolerance" -- "$cur")) ;;
      add) COMPREPLY=($(compgen -W "-f -k" -- "$cur")) ;;
    esac
    return 0
  fi
  case $cmd in
    ls | check) ((${#operands[@]} == 0)) && _q7_files '*.root' ;;
    diff) ((${#operands[@]} < 2)) && _q7_files '*.root' ;;
    add) _q7_files '*.root' ;;
    print) if ((${#operands[@]} == 0)); then _q7_files '*.root'; else _q7_keys "${operands[0]}"; fi ;;
    draw)
      if ((${#operands[@]} == 0)); then
        _q7_files '*.root'
      elif ((${#operands[@]} == 1)); then
        _q7_keys "${operands[0]}"
      fi
      ;;
  esac
  return 0
}

_q7plot() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i file=""
  COMPREPLY=()
  case $prev in
    --out)
      _q7_files /
      return 0
      ;;
    --from-json | --save)
      _q7_files
      return 0
      ;;
    --hist | --overlay | --canvas)
      for ((i = 1; i < COMP_CWORD; ++i)); do
        [[ ${COMP_WORDS[i]} == *.root && ${COMP_WORDS[i - 1]} != --out ]] && file=${COMP_WORDS[i]}
      done
      [[ -n $file ]] && _q7_keys "$file"
      return 0
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--hist --overlay --canvas --save --png --pdf --html --out --from-json --version --help" -- "$cur"))
  else
    _q7_files '*.root'
  fi
  return 0
}

_q7gen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  case $prev in
    --output) _q7_files; return 0 ;;
    --events | --seed | --sqrts | --mix | --lumi) return 0 ;;
  esac
  COMPREPLY=($(compgen -W "--events --seed --sqrts --output --mix --lumi --help --version" -- "$cur"))
  return 0
}

_q7_config() {
  COMPREPLY=($(compgen -W "--cflags --libs --prefix --incdir --libdir --version --help" -- "${COMP_WORDS[COMP_CWORD]}"))
  return 0
}

complete -F _q7root q7root
complete -F _q7plot q7plot
complete -F _q7gen q7gen
complete -F _q7_config q7-config
