#!/usr/bin/env bash
# examples/canvas as a student runs it: a divided canvas with error bars, a legend, a log scale,
# a colour map and numbers, saved by the program as PNG, SVG, PDF (drawn by q7plot) and ROOT.
# The pictures exist in their formats and sizes, the SVG holds the expected elements, the SVG is
# the one q7plot draws from the saved .root file, and without q7plot the .root is still written.
# docs/drawing.md shows the picture: docs/canvas_example.svg is this SVG, byte for byte.
# Usage: canvas_test.sh CANVAS Q7ROOT Q7PLOT DOCS
set -euo pipefail
canvas=$1 q7root=$2 q7plot=$3 docs=$4
for need in node rsvg-convert; do
  command -v "$need" >/dev/null || { echo "SKIP: $need is not installed"; exit 77; }
done
[[ -d $(dirname "$q7plot")/node_modules/jsroot ]] || { echo "SKIP: tools/q7plot has no node modules"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/q7-canvas.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
export Q7ROOT=$q7root Q7PLOT=$q7plot
said=$("$canvas" pic 2>err.txt) || fail "canvas: status $?: $(cat err.txt)"
[[ $said == "canvas: pic.png, .svg, .pdf and .root written" ]] || fail "canvas said: $said"
[[ $(grep -c 'has been created$' err.txt) == 4 ]] || fail "standard error: $(cat err.txt)"
! grep -q Error err.txt || fail "standard error: $(cat err.txt)"

# PNG: the signature, then IHDR's width and height, 1200 x 900 as the canvas
[[ $(head -c 8 pic.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "pic.png is no PNG"
[[ $(dd if=pic.png bs=1 skip=16 count=8 2>/dev/null | od -An -tu1 | tr -s ' ') == " 0 0 4 176 0 0 3 132" ]] ||
  fail "pic.png is not 1200 x 900: $(dd if=pic.png bs=1 skip=16 count=8 2>/dev/null | od -An -tu1)"
(($(stat -c %s pic.png) > 20000)) || fail "pic.png is only $(stat -c %s pic.png) bytes"
# PDF: its header, one page of 900 x 675 pt (1200 x 900 px at 96 per inch)
[[ $(head -c 5 pic.pdf) == %PDF- ]] || fail "pic.pdf is no PDF"
grep -aq 'MediaBox *\[ *0 0 900 675' pic.pdf || fail "pic.pdf: no 900 x 675 page"
(($(stat -c %s pic.pdf) > 10000)) || fail "pic.pdf is only $(stat -c %s pic.pdf) bytes"
# SVG: the canvas's size, four pads, and what each draws
head -1 pic.svg | grep -q '^<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="900"' ||
  fail "pic.svg starts: $(head -1 pic.svg)"
[[ $(grep -c '^<svg class="pad"' pic.svg) == 4 ]] || fail "pic.svg has $(grep -c '^<svg class="pad"' pic.svg) pads"
for part in 'class="errors"' 'class="markers"' 'class="histogram"' 'class="legend"' 'class="cells"' \
  'class="palette"' 'class="bintexts"' '>data</text>' '>background</text>' 'stroke="#ff0000"' \
  'fill="#ff9a9a"' 'events / 2 GeV' '>Std Dev</text>'; do
  grep -qF -- "$part" pic.svg || fail "pic.svg holds no $part"
done
# the saved canvas as JSROOT reads it, and drawn again by q7plot: the same picture
"$q7root" check pic.root >check.out || fail "q7root check pic.root: $(cat check.out)"
[[ $("$q7root" ls pic.root | head -1 | tr -s ' ') == "mass background map coarse c" ]] || fail "pic.root holds: $("$q7root" ls pic.root)"
node "$(dirname "$0")/canvas_jsroot.mjs" "$(dirname "$q7plot")" pic.root || fail "JSROOT reads pic.root otherwise"
node "$q7plot" pic.root --canvas c --out again >/dev/null || fail "q7plot pic.root --canvas c failed"
cmp -s again/pic_c.svg pic.svg || fail "q7plot draws pic.root's canvas otherwise than SaveAs did"
cmp -s pic.svg "$docs/canvas_example.svg" || fail "docs/canvas_example.svg is out of date: make it again with
  (cd docs && Q7ROOT=../build/q7root Q7PLOT=../tools/q7plot/q7plot ../build/canvas canvas_example &&
   rm canvas_example.pdf canvas_example.root)"

# without q7plot: one error line per picture, and the canvas kept as a ROOT file beside it
mkdir none && cd none
Q7PLOT=/nonexistent/q7plot "$canvas" pic >/dev/null 2>err.txt || fail "canvas without q7plot: status $?"
[[ $(grep -c '^Error in <TCanvas::SaveAs>: cannot draw .pic.png.: q7plot, which draws the pictures, is not installed' err.txt) == 1 ]] ||
  fail "without q7plot it said: $(cat err.txt)"
[[ -f pic.png.root && -f pic.root && ! -e pic.png ]] || fail "without q7plot it left: $(ls)"
"$q7root" check pic.png.root >/dev/null || fail "pic.png.root is no sound ROOT file"
echo "canvas: pictures as the program saved them"
