#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack, unpacked with dpkg -x into a throwaway
# root, and its tools, q7-config and CMake package used from another folder, with the source
# and build trees hidden (where a private mount namespace can be had) so that nothing installed
# can lean on them.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR CPACK CMAKE VERSION
set -euo pipefail
src=$(cd "$1" && pwd -P) build=$(cd "$2" && pwd -P) cpack=$3 cmake=$4 version=$5
for tool in dpkg dpkg-deb g++; do
  if ! command -v $tool >/dev/null; then
    echo "SKIP: $tool is not installed (the package test needs dpkg and g++)"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/q7-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd -P)
fail() {
  echo "FAIL: $*"
  exit 1
}

# The package: its name, its dependencies, and no file that names the source or build tree.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not make the package"
fi
deb=$scratch/package/q7ana_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "cpack made no $(basename "$deb"): $(ls "$scratch/package")"
dpkg-deb -x "$deb" "$scratch/root"
prefix=$scratch/root/usr
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Every shared library the tools load comes from a package that the package depends on.
for program in q7ana q7gen q7root; do
  for lib in $(ldd "$prefix/bin/$program" | awk '$3 ~ /^\// {print $3}'); do
    owner=""
    for path in "$lib" "$(readlink -f "$lib")" "${lib#/usr}" "/usr${lib#/usr}"; do
      owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1) && [[ -n $owner ]] && break
    done
    [[ -n $owner ]] || fail "$program loads $lib, which no Debian package provides"
    tr ',|' '\n\n' <<<"$depends" | sed -E 's/^ *//; s/[ (].*//' | grep -qxF -- "$owner" ||
      fail "$program loads $lib of package $owner, which the package does not depend on"
  done
done
grep -q nodejs <<<"$depends" || fail "the package does not depend on nodejs (q7plot)"
for tree in "$src" "$build"; do
  if named=$(grep -rlF -- "$tree" "$scratch/root"); then
    fail "installed files name $tree: $named"
  fi
done
for f in bin/q7ana bin/q7gen bin/q7root bin/q7plot bin/q7-config lib/libq7rootio.a \
  include/q7/TFile.h include/q7/TH1F.h lib/cmake/Q7/Q7Config.cmake \
  lib/cmake/Q7/Q7ConfigVersion.cmake lib/cmake/Q7/Q7Targets.cmake share/q7ana/sample.dat \
  share/man/man1/q7ana.1 share/man/man1/q7root.1 share/man/man1/q7gen.1 share/man/man1/q7plot.1 \
  share/bash-completion/completions/q7root share/doc/q7ana/README.md; do
  [[ -e $prefix/$f ]] || fail "the package has no /usr/$f"
done

# The user's side, run from a folder of its own, as a script that sees only the unpacked root.
cat >"$scratch/user.sh" <<'USER'
set -euo pipefail
prefix=$1 version=$2 cmake=$3 hidden=${4-}
fail() {
  echo "FAIL: $*"
  exit 1
}
[[ -z $hidden || ! -e $hidden/CMakeLists.txt ]] || fail "$hidden is not hidden"
PATH=$prefix/bin:$PATH
mkdir -p "$prefix/../../work" && cd "$prefix/../../work"

# q7ana on the bundled sample, q7root on its file.
printf '%s out.root 3000\n' "$prefix/share/q7ana/sample.dat" | q7ana >ana.out 2>ana.err ||
  fail "q7ana on the sample: status $? $(cat ana.err)"
grep -qx "Zahl der analysierten Ereignisse = 1200" ana.out || fail "q7ana: $(tail -3 ana.out)"
[[ ! -s ana.err ]] || fail "q7ana wrote on standard error: $(cat ana.err)"
# the file holds q7ana's two histograms (and whatever a student's analysis adds)
listing=$(q7root ls out.root)
[[ " $listing " == *" N_cls "* && " $listing " == *" mu_px "* ]] || fail "q7root ls: $(q7root ls out.root 2>&1)"
q7root print out.root N_cls | grep -qE '^  entries +1200$' || fail "q7root print: $(q7root print out.root N_cls 2>&1)"
q7root check out.root >/dev/null || fail "q7root check: $(q7root check out.root 2>&1)"

# q7gen, and q7ana on what it wrote.
[[ $(q7gen --version) == "q7gen $version" ]] || fail "q7gen --version: $(q7gen --version)"
q7gen --events 50 --seed 7 --output gen.dat || fail "q7gen: status $?"
printf 'gen.dat gen.root 50\n' | q7ana >gen.out 2>&1 || fail "q7ana on q7gen's events: $(tail -3 gen.out)"

# q7-config: relocatable answers, and a ROOT-style program built with them.
[[ $(q7-config --prefix) == "$prefix" ]] || fail "q7-config --prefix: $(q7-config --prefix), not $prefix"
[[ $(q7-config --version) == "$version" ]] || fail "q7-config --version: $(q7-config --version)"
mkdir -p links && ln -sf "$prefix/bin/q7-config" links/q7-config
[[ $(links/q7-config --prefix) == "$prefix" ]] || fail "q7-config through a link: $(links/q7-config --prefix)"
cat >ana.cpp <<'CPP'
// A student's analysis: a histogram of 55 entries written into ana.root, with ROOT's calls.
#include "TFile.h"
#include "TH1F.h"

int main() {
  TFile file("ana.root", "RECREATE");
  TH1F h("h", "triangle;x;entries", 10, 0, 10);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j <= i; ++j)
      h.Fill(i + 0.5);
  file.Write();
  file.Close();
  return file.IsZombie() ? 1 : 0;
}
CPP
g++ ana.cpp $(q7-config --cflags --libs) -o ana || fail "g++ with q7-config's flags"
./ana || fail "the program built with q7-config: status $?"
q7root print ana.root h >ana.print || fail "q7root print of the program's file: $(cat ana.print)"
grep -qE '^  entries +55$' ana.print && grep -qE '^  mean +6.5$' ana.print ||
  fail "the program's histogram: $(cat ana.print)"
rm ana.root

# find_package(Q7 CONFIG) and Q7::rootio in a CMake project of one's own.
mkdir -p project && cp ana.cpp project/
cat >project/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(student_analysis LANGUAGES CXX)
find_package(Q7 @VERSION@ CONFIG REQUIRED)
add_executable(ana ana.cpp)
target_link_libraries(ana PRIVATE Q7::rootio)
CMAKE
sed -i "s/@VERSION@/$version/" project/CMakeLists.txt
"$cmake" -S project -B project/build -DCMAKE_PREFIX_PATH="$prefix" >cmake.log 2>&1 ||
  fail "configuring the CMake project: $(cat cmake.log)"
grep -qx "Q7_DIR:PATH=$prefix/lib/cmake/Q7" project/build/CMakeCache.txt ||
  fail "find_package found another Q7: $(grep Q7_DIR project/build/CMakeCache.txt)"
"$cmake" --build project/build >>cmake.log 2>&1 || fail "building the CMake project: $(cat cmake.log)"
project/build/ana || fail "the CMake project's program: status $?"
q7root print ana.root h | grep -qE '^  entries +55$' || fail "the CMake project's histogram"

# The guide's example (examples/zmumu), built outside the tree through the package and run on the
# installed sample: its histograms and its tuple read back.
"$cmake" -S "$prefix/../../zmumu" -B zmumu -DCMAKE_PREFIX_PATH="$prefix" >zmumu.log 2>&1 &&
  "$cmake" --build zmumu >>zmumu.log 2>&1 || fail "building examples/zmumu: $(cat zmumu.log)"
zmumu/zmumu "$prefix/share/q7ana/sample.dat" z.root >zmumu.out 2>&1 ||
  fail "zmumu: status $? $(cat zmumu.out)"
q7root check z.root >/dev/null || fail "q7root check of zmumu's file: $(q7root check z.root 2>&1)"
[[ $(q7root print z.root events --csv | wc -l) == 1201 ]] ||
  fail "zmumu's tuple: $(q7root print z.root events --csv 2>&1 | head -3)"
q7root print z.root m_mumu | grep -qE '^m_mumu: TH1D ' || fail "zmumu's m_mumu: $(q7root print z.root m_mumu 2>&1)"

# q7plot's wrapper: node on the installed q7plot, with Q7ROOT the q7root beside it.
mkdir -p fake && cat >fake/node <<'NODE'
#!/bin/sh
echo "Q7ROOT=$Q7ROOT"
echo "program=$1"
NODE
chmod +x fake/node
said=$(PATH=$PWD/fake:$PATH q7plot out.root)
grep -qx "Q7ROOT=$prefix/bin/q7root" <<<"$said" || fail "q7plot's wrapper: $said"
[[ $(sed -n 's/^program=//p' <<<"$said") -ef $prefix/share/q7ana/tools/q7plot/q7plot ]] ||
  fail "q7plot's wrapper runs $said"
if command -v node >/dev/null; then
  [[ $(q7plot --version) == "q7plot $version" ]] || fail "q7plot --version: $(q7plot --version 2>&1)"
  if [[ -d $prefix/share/q7ana/tools/q7plot/node_modules ]]; then
    q7plot out.root --out plots >plot.out 2>&1 || fail "q7plot: $(cat plot.out)"
    [[ -s plots/out_N_cls.svg && -s plots/out_mu_px.svg ]] || fail "q7plot drew: $(ls plots)"
  else
    echo "note: no node modules were installed (none in tools/q7plot at packaging), q7plot not run"
  fi
else
  echo "note: node is not installed, q7plot not run"
fi
echo "the installed tools work from $PWD"
USER

# The example's sources, for the user's side to build from outside the tree.
cp -r "$src/examples/zmumu" "$scratch/zmumu"
rm -rf "$scratch/zmumu/build"

hide=()
for try in "unshare -m" "unshare -rm"; do
  if $try true 2>/dev/null; then
    hide=($try)
    break
  fi
done
case $scratch/ in
  "$src"/* | "$build"/*) hide=() ;; # the scratch folder itself lies in a tree to hide
esac
if ((${#hide[@]})); then
  echo "running the installed tools with $src and $build hidden"
  "${hide[@]}" bash -c 'mount -t tmpfs q7-hidden "$1" && { [[ $2 == "$1"/* ]] || mount -t tmpfs q7-hidden "$2"; } &&
    exec bash "$3/user.sh" "$4" "$5" "$6" "$1"' hide "$src" "$build" "$scratch" "$prefix" "$version" "$cmake"
else
  echo "note: no private mount namespace here; the source and build trees stay visible"
  bash "$scratch/user.sh" "$prefix" "$version" "$cmake"
fi

# Moved as a whole, the installation still answers for its new place.
mv "$scratch/root" "$scratch/moved"
[[ $("$scratch/moved/usr/bin/q7-config" --prefix) == "$scratch/moved/usr" ]] ||
  fail "q7-config after a move: $("$scratch/moved/usr/bin/q7-config" --prefix)"
[[ $("$scratch/moved/usr/bin/q7ana" --version) == "q7ana $version" ]] || fail "q7ana after a move"
echo "the package works"
