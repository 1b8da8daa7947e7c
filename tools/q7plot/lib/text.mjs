// Text measurement for the pictures: the advance widths of Helvetica's metrics, which Arial and
// Liberation Sans share, so that a browser, librsvg and a PDF all set the same text to the same
// width. The pictures name those fonts, in that order of preference.

export const font_family = "'Liberation Sans', Arial, Helvetica, sans-serif";

// Advance widths in 1/1000 em of the characters ' ' (32) to '~' (126).
const ascii = [
  278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
  556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
  1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
  667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
  333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
  556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,
];
const others = new Map([
  ['µ', 576], ['²', 333], ['±', 549], ['×', 584], ['·', 333], ['−', 584], ['°', 400],
  // the Greek letters of the title markup, small and capital, in the alphabet's order
  ...[...'αβγδεζηθικλμνξοπρστυφχψω'].map((c, i) =>
    [c, [578, 575, 500, 557, 446, 441, 556, 556, 222, 500, 500, 576, 500, 448, 556, 690, 569, 617, 395, 547, 648, 525, 713, 781][i]]),
  ...[...'ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ'].map((c, i) =>
    [c, [667, 667, 551, 668, 667, 611, 722, 778, 278, 667, 668, 833, 722, 650, 778, 722, 667, 618, 611, 667, 798, 667, 835, 748][i]]),
  ['ϑ', 547], ['→', 1000], ['←', 1000], ['↔', 1000], ['↑', 500], ['↓', 500], ['≤', 549], ['≥', 549],
  ['≠', 549], ['≈', 549], ['∞', 713], ['ℓ', 323], ['ħ', 556], ['∑', 713], ['∫', 274], ['∂', 494],
  ['′', 188], ['√', 549],
]);
const fallback = 556; // a digit's width, for anything else

/// The width in px of text set at size px, without kerning.
export function text_width(text, size) {
  let w = 0;
  for (const ch of text) {
    const c = ch.codePointAt(0);
    w += c >= 32 && c <= 126 ? ascii[c - 32] : others.get(ch) ?? fallback;
  }
  return (w * size) / 1000;
}

// Heights of the font's glyphs, as fractions of the size: capitals and digits rise to
// cap_height above the baseline; descenders reach descent below it.
export const cap_height = 0.71;
export const ascent = 0.905;
export const descent = 0.212;
