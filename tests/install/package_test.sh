#!/usr/bin/env bash
# The Debian packages as a user gets them: q7ana and libq7rootio-dev made by CPack, checked
# (their Depends, what each holds, the copyright files, lintian), unpacked with dpkg -x into a
# throwaway root, and the tools, q7-config and the CMake package used from another folder, with
# the source and build trees hidden (where a private mount namespace can be had) so that nothing
# installed can lean on them.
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

# The packages: their names, their dependencies, what they hold, and no file that names the
# source or build tree.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not make the packages"
fi
arch=$(dpkg --print-architecture)
tools_deb=$scratch/package/q7ana_${version}_$arch.deb
dev_deb=$scratch/package/libq7rootio-dev_${version}_$arch.deb
for deb in "$tools_deb" "$dev_deb"; do
  [[ -f $deb ]] || fail "cpack made no $(basename "$deb"): $(ls "$scratch/package")"
done
[[ $(ls "$scratch/package"/*.deb | wc -l) == 2 ]] || fail "cpack made other packages: $(ls "$scratch/package")"
for deb in "$tools_deb" "$dev_deb"; do
  echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) kB, $(dpkg-deb -f "$deb" Installed-Size) kB installed"
done
# one root with both, as on a machine that has installed them; each package's own list of files
dpkg-deb -x "$tools_deb" "$scratch/root"
dpkg-deb -x "$dev_deb" "$scratch/root"
prefix=$scratch/root/usr
dpkg-deb --fsys-tarfile "$tools_deb" | tar -t | sed 's,^\./,/,; s,/$,,' >"$scratch/tools.list"
dpkg-deb --fsys-tarfile "$dev_deb" | tar -t | sed 's,^\./,/,; s,/$,,' >"$scratch/dev.list"

# the names of a Depends-style field, one a line
names_of() { tr ',|' '\n\n' <<<"$1" | sed -E 's/^ *//; s/[ (].*//' | sed '/^$/d'; }
# the Debian package that owns a file (following links), or nothing
owner_of() {
  local path owner plain
  plain=$(realpath -s "$1")
  for path in "$plain" "$(readlink -f "$1")" "${plain#/usr}" "/usr${plain#/usr}"; do
    owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1) && [[ -n $owner ]] && echo "$owner" && return
  done
  return 0
}
depends=$(dpkg-deb -f "$tools_deb" Depends)
echo "q7ana Depends: $depends"
# Every shared library the tools load comes from a package that q7ana depends on.
for program in q7ana q7gen q7root; do
  for lib in $(ldd "$prefix/bin/$program" | awk '$3 ~ /^\// {print $3}'); do
    owner=$(owner_of "$lib")
    [[ -n $owner ]] || fail "$program loads $lib, which no Debian package provides"
    names_of "$depends" | grep -qxF -- "$owner" ||
      fail "$program loads $lib of package $owner, which q7ana does not depend on"
  done
done
names_of "$depends" | grep -qx nodejs || fail "q7ana does not depend on nodejs (q7plot)"
names_of "$(dpkg-deb -f "$tools_deb" Recommends)" | grep -qx libq7rootio-dev ||
  fail "q7ana does not recommend libq7rootio-dev"
# libq7rootio-dev depends on g++ and on the package of each library its link line names
# (lib<name>.so, the link-time file, which the -dev packages hold).
dev_depends=$(dpkg-deb -f "$dev_deb" Depends)
echo "libq7rootio-dev Depends: $dev_depends"
names_of "$dev_depends" | grep -qx g++ || fail "libq7rootio-dev does not depend on g++"
libs=$(sed -n 's/.*--libs) word="\(.*\)" ;;/\1/p' "$prefix/bin/q7-config")
[[ -n $libs ]] || fail "q7-config's --libs line was not found"
for word in $libs; do
  name=${word#-l}
  [[ $word == -l* && $name != q7* ]] || continue
  file=$(g++ -print-file-name="lib$name.so")
  [[ $file == /* ]] || fail "q7-config links -l$name, which this machine has no lib$name.so for"
  owner=$(owner_of "$file")
  [[ -n $owner ]] || fail "q7-config links -l$name ($file), which no Debian package provides"
  names_of "$dev_depends" | grep -qxF -- "$owner" ||
    fail "q7-config links -l$name of package $owner, which libq7rootio-dev does not depend on"
done

for tree in "$src" "$build"; do
  if named=$(grep -rlF -- "$tree" "$scratch/root"); then
    fail "installed files name $tree: $named"
  fi
done
# What each package holds (and not the other), and nothing of the tests' files.
for f in bin/q7ana bin/q7gen bin/q7root bin/q7plot share/q7ana/sample.dat \
  share/man/man1/q7ana.1.gz share/man/man1/q7root.1.gz share/man/man1/q7gen.1.gz \
  share/man/man1/q7plot.1.gz share/bash-completion/completions/q7root lib/q7ana/VERSION \
  lib/q7ana/tools/q7plot/q7plot share/doc/q7ana/README.md share/doc/q7ana/copyright \
  share/doc/q7ana/changelog.gz share/doc/q7ana/examples/zmumu/zmumu.cpp \
  share/doc/q7ana/examples/zmumu/CMakeLists.txt share/doc/q7ana/lib/rootio/README.md; do
  grep -qxF "/usr/$f" "$scratch/tools.list" || fail "q7ana has no /usr/$f"
done
for f in bin/q7-config lib/libq7rootio.a include/q7/TFile.h include/q7/TH1F.h \
  lib/cmake/Q7/Q7Config.cmake lib/cmake/Q7/Q7ConfigVersion.cmake lib/cmake/Q7/Q7Targets.cmake \
  share/man/man1/q7-config.1.gz share/bash-completion/completions/q7-config \
  share/doc/libq7rootio-dev/copyright share/doc/libq7rootio-dev/changelog.gz \
  share/doc/libq7rootio-dev/README.md; do
  grep -qxF "/usr/$f" "$scratch/dev.list" || fail "libq7rootio-dev has no /usr/$f"
done
for f in include lib/cmake bin/q7-config; do
  ! grep -qxF "/usr/$f" "$scratch/tools.list" || fail "q7ana holds /usr/$f, which is libq7rootio-dev's"
done
# no file in both
both=$(sort "$scratch/tools.list" "$scratch/dev.list" | uniq -d | while read -r p; do
  [[ -d $scratch/root$p ]] || echo "$p"; done)
[[ -z $both ]] || fail "both packages hold $both"
[[ -z $(find "$scratch/root" -name '*.root') ]] || fail "the packages hold ROOT files: $(find "$scratch/root" -name '*.root')"
# nor a font that is Microsoft's to give (JSROOT carries its Wingdings)
# (find's status says only whether grep found nothing somewhere; the list itself is the answer)
fonts=$(find "$scratch/root" \( -name '*.ttf' -o -name '*.otf' \) \
  -exec grep -l 'Microsoft Corp. All Rights Reserved' {} + || true)
[[ -z $fonts ]] || fail "the packages hold Microsoft's fonts: $fonts"
# every public header of the library's folders, and a static library for each of its layers
for h in "$src"/lib/rootio/facade/*.h; do
  [[ -f $prefix/include/q7/$(basename "$h") ]] || fail "libq7rootio-dev lacks the header $(basename "$h")"
done
for word in $libs; do
  [[ $word != -lq7* || -f $prefix/lib/lib${word#-l}.a ]] || fail "q7-config links $word, which is not installed"
done
# the man pages and changelogs compressed and readable; the changelog's version is the package's
for gz in "$prefix"/share/man/man1/*.gz "$prefix"/share/doc/*/changelog.gz; do
  gzip -t "$gz" || fail "$gz is not a good gzip file"
done
[[ $(zcat "$prefix/share/doc/q7ana/changelog.gz" | head -1) == "q7ana ($version) "* ]] ||
  fail "the changelog's last entry is not version $version: $(zcat "$prefix/share/doc/q7ana/changelog.gz" | head -1)"
# The docs' links lead to pages that are installed with them.
while IFS= read -r page; do
  dir=$(dirname "$page")
  for target in $(grep -oE '\]\([^)#]+(#[^)]*)?\)' "$page" | sed -E 's/^\]\(//; s/\)$//; s/#.*//'); do
    [[ $target == *://* || -z $target ]] && continue
    [[ -e $dir/$target ]] || fail "${page#$scratch/root} links $target, which is not installed"
  done
done < <(find "$prefix/share/doc/q7ana" -name '*.md')

# The copyright files: machine-readable, and q7ana's with a paragraph for every node module it
# ships, under the licence that module's package.json states.
for pkg in q7ana libq7rootio-dev; do
  [[ $(head -1 "$prefix/share/doc/$pkg/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "$pkg's copyright file is not in the machine-readable format"
done
modules=$prefix/lib/q7ana/tools/q7plot/node_modules
if [[ -d $modules ]]; then
  copyright=$(cat "$prefix/share/doc/q7ana/copyright")
  count=0
  for dir in "$modules"/[!@]* "$modules"/@*/*; do
    [[ -f $dir/package.json ]] || continue
    name=${dir#$modules/}
    count=$((count + 1))
    grep -qxF "Files: usr/lib/q7ana/tools/q7plot/node_modules/$name/*" <<<"$copyright" ||
      fail "the copyright file has no paragraph for the node module $name"
  done
  echo "the copyright file states the licences of $count node modules"
  # every licence named has its License paragraph
  for l in $(grep -E '^License: ' <<<"$copyright" | sed -E 's/^License: //; s/ (or|and) /\n/g' | sort -u); do
    grep -qE "^License: $l\$" <<<"$copyright" || fail "the copyright file names the licence $l without its text"
  done
fi

# lintian, Debian's package checker, on both packages: no error and no warning (what remains is
# overridden, with its reason, in cmake/debian/q7ana.lintian-overrides).
if command -v lintian >/dev/null; then
  start=$SECONDS
  lintian --fail-on error,warning "$tools_deb" "$dev_deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
  grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian finds errors or warnings"
  echo "lintian: no error, no warning ($((SECONDS - start)) s)"
else
  echo "note: lintian is not installed, the packages are not checked with it"
fi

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
q7gen --lumi 2 --sqrts 91.2 --seed 7 --output scan.dat || fail "q7gen --lumi: status $?"
[[ $(awk 'NF == 1' scan.dat | wc -l) -gt 50 ]] || fail "q7gen --lumi 2 at the peak wrote $(awk 'NF == 1' scan.dat | wc -l) events"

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

# A fit built with q7-config's flags: NLopt and muparser come with --libs.
cat >fit.cpp <<'CPP'
// A student's fit: "gaus" fitted to a peak of mean 0 and sigma 1, with ROOT's calls.
#include "TF1.h"
#include "TH1D.h"

#include <cmath>

int main() {
  TH1D h("h", "peak", 40, -4, 4);
  for (int i = 1; i <= 40; ++i) {
    const double x = h.GetBinCenter(i);
    h.SetBinContent(i, 1000 * std::exp(-0.5 * x * x));
  }
  TFitResultPtr r = h.Fit("gaus", "QS");
  const bool ok = static_cast<int>(r) == 0 && std::fabs(r->Parameter(1)) < 1e-6 &&
                  std::fabs(r->Parameter(2) - 1) < 1e-3;
  return ok ? 0 : 1;
}
CPP
g++ fit.cpp $(q7-config --cflags --libs) -o fit || fail "g++ of a fit with q7-config's flags"
./fit || fail "the fit built with q7-config: status $?"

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

# The guide's example, as the package installs it (examples/zmumu in q7ana's docs), built
# through the package and run on the installed sample: its histograms and its tuple read back.
# (no CMAKE_PREFIX_PATH: CMake finds the package from the q7-config on the PATH, as it finds
# /usr/lib/cmake/Q7 on a machine with the packages installed)
"$cmake" -S "$prefix/share/doc/q7ana/examples/zmumu" -B zmumu >zmumu.log 2>&1 &&
  "$cmake" --build zmumu >>zmumu.log 2>&1 || fail "building examples/zmumu: $(cat zmumu.log)"
grep -qx "Q7_DIR:PATH=$prefix/lib/cmake/Q7" zmumu/CMakeCache.txt ||
  fail "the example found another Q7: $(grep Q7_DIR zmumu/CMakeCache.txt)"
zmumu/zmumu "$prefix/share/q7ana/sample.dat" z.root >zmumu.out 2>&1 ||
  fail "zmumu: status $? $(cat zmumu.out)"
q7root check z.root >/dev/null || fail "q7root check of zmumu's file: $(q7root check z.root 2>&1)"
[[ $(q7root print z.root events --csv | wc -l) == 1201 ]] ||
  fail "zmumu's tuple: $(q7root print z.root events --csv 2>&1 | head -3)"
q7root print z.root m_mumu | grep -qE '^m_mumu: TH1D ' || fail "zmumu's m_mumu: $(q7root print z.root m_mumu 2>&1)"

# The fitting guide's example, built through the package.
"$cmake" -S "$prefix/share/doc/q7ana/examples/lineshape" -B lineshape -DCMAKE_PREFIX_PATH="$prefix" \
  >lineshape.log 2>&1 && "$cmake" --build lineshape >>lineshape.log 2>&1 ||
  fail "building examples/lineshape: $(cat lineshape.log)"
[[ -x lineshape/lineshape ]] || fail "examples/lineshape built no program: $(cat lineshape.log)"

# q7plot's wrapper: node on the installed q7plot, with Q7ROOT the q7root beside it.
mkdir -p fake && cat >fake/node <<'NODE'
#!/bin/sh
echo "Q7ROOT=$Q7ROOT"
echo "program=$1"
NODE
chmod +x fake/node
said=$(PATH=$PWD/fake:$PATH q7plot out.root)
grep -qx "Q7ROOT=$prefix/bin/q7root" <<<"$said" || fail "q7plot's wrapper: $said"
[[ $(sed -n 's/^program=//p' <<<"$said") -ef $prefix/lib/q7ana/tools/q7plot/q7plot ]] ||
  fail "q7plot's wrapper runs $said"
if command -v node >/dev/null; then
  [[ $(q7plot --version) == "q7plot $version" ]] || fail "q7plot --version: $(q7plot --version 2>&1)"
  if [[ -d $prefix/lib/q7ana/tools/q7plot/node_modules ]]; then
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
