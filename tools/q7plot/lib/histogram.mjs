// What the pictures and the page show about a TH1 beyond its cells: the axis titles and the rows
// of the statistics box.

// Axis titles for the histograms that q7ana books, whose files carry none. A title that the file
// does carry wins. %w stands for the bin width.
const known_titles = {
  N_cls: { x: 'particles per event', y: 'entries' },
  mu_px: { x: 'px [GeV]', y: 'entries / %w GeV' },
};

/// The x and y axis titles to draw for histogram h (the file's own, else ours, else none).
export function axis_titles(h) {
  const ours = known_titles[h.fName] ?? { x: '', y: 'entries' };
  const axis = h.fXaxis;
  const bin_width = (axis.fXmax - axis.fXmin) / axis.fNbins;
  return {
    x: axis.fTitle || ours.x,
    y: h.fYaxis?.fTitle || ours.y.replace('%w', format_g(bin_width, 4)),
  };
}

/// C's printf("%.<precision>g", v): the statistics box's number format.
export function format_g(v, precision) {
  if (!Number.isFinite(v))
    return String(v);
  if (v === 0)
    return '0';
  const [mantissa, exp_text] = v.toExponential(precision - 1).split('e');
  const exp = Number(exp_text);
  const strip = s => (s.includes('.') ? s.replace(/\.?0+$/, '') : s);
  if (exp < -4 || exp >= precision) {
    const e = Math.abs(exp);
    return `${strip(mantissa)}e${exp < 0 ? '-' : '+'}${e < 10 ? '0' : ''}${e}`;
  }
  return strip(v.toFixed(precision - 1 - exp));
}

/// The rows of the statistics box as ROOT shows them with the options "ou" added to the
/// default (name, entries, mean, standard deviation): label and value, under the name.
/// Mean and standard deviation come from the stored sums, as ROOT computes them.
export function statistics(h) {
  const sumw = h.fTsumw;
  const mean = sumw ? h.fTsumwx / sumw : 0;
  const variance = sumw ? h.fTsumwx2 / sumw - mean * mean : 0;
  const cells = h.fArray;
  const entries = h.fEntries;
  return [
    { label: 'Entries', value: Number.isInteger(entries) ? String(entries) : format_g(entries, 7) },
    { label: 'Mean', value: format_g(mean, 4) },
    { label: 'Std Dev', value: format_g(Math.sqrt(Math.max(variance, 0)), 4) },
    { label: 'Underflow', value: format_g(cells[0], 4) },
    { label: 'Overflow', value: format_g(cells[cells.length - 1], 4) },
  ];
}
