// What the pictures and the page show about a histogram of q7root print --json beyond its
// cells: its kind, its name, the axis titles and the rows of the statistics box.

/// 'th1', 'th2' or 'profile'; null for a class q7plot does not draw.
export function kind(h) {
  if (/^TH1[CSIFD]$/.test(h.class) && h.axes.length === 1)
    return 'th1';
  if (/^TH2[CSIFD]$/.test(h.class) && h.axes.length === 2)
    return 'th2';
  if (h.class === 'TProfile' && h.axes.length === 1)
    return 'profile';
  return null;
}

/// The key's name: the path's last part.
export const name_of = h => h.path.slice(h.path.lastIndexOf('/') + 1);

// q7ana books its two histograms with titles that have no axis part, so their files carry no
// axis titles; these are what the lab's reports show. They apply only to those two (name and
// title both q7ana's) and only where the file has no title of its own. %w is the bin width.
const q7ana_titles = {
  'N_cls\nAnzahl Teilchen im Calo': { x: 'particles per event', y: 'entries' },
  'mu_px\nx-Komponente des Muon-Impulses': { x: 'px [GeV]', y: 'entries / %w GeV' },
};

/// The axis titles to draw for h: x, y (and z for a colour map), the file's own where it has
/// them: a 1-D histogram's y title is its value_title (the title of its fYaxis).
export function axis_titles(h) {
  const ours = kind(h) === 'th1' ? q7ana_titles[`${name_of(h)}\n${h.title}`] : undefined;
  const x = h.axes[0];
  const width = (x.edges[x.edges.length - 1] - x.edges[0]) / (x.edges.length - 1);
  return {
    x: x.title || ours?.x || '',
    y: h.axes[1]?.title || (h.axes.length === 1 ? h.value_title : '') || (ours ? ours.y.replace('%w', format_g(width, 4)) : ''),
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

const mean_and_spread = (sw, swx, swx2) => {
  const mean = sw ? swx / sw : 0;
  const variance = sw ? swx2 / sw - mean * mean : 0;
  return [mean, Math.sqrt(Math.max(variance, 0))];
};

/// The rows of the statistics box as ROOT shows them, label and value, under the name: for a
/// TH1 the default (entries, mean, standard deviation) with the options "ou" added (under- and
/// overflow); for a TH2 and a profile the means and deviations of x and y. Means and deviations
/// come from the stored sums, as ROOT computes them.
export function statistics(h) {
  const s = h.stats ?? {};
  const entries = h.entries ?? 0;
  const rows = [{ label: 'Entries', value: Number.isInteger(entries) ? String(entries) : format_g(entries, 7) }];
  const [mx, sx] = mean_and_spread(s.tsumw, s.tsumwx, s.tsumwx2);
  if (kind(h) === 'th1') {
    const cells = h.contents;
    rows.push({ label: 'Mean', value: format_g(mx, 4) }, { label: 'Std Dev', value: format_g(sx, 4) },
              { label: 'Underflow', value: format_g(cells[0] ?? NaN, 4) },
              { label: 'Overflow', value: format_g(cells[cells.length - 1] ?? NaN, 4) });
    return rows;
  }
  const [my, sy] = mean_and_spread(s.tsumw, s.tsumwy, s.tsumwy2);
  const two = kind(h) === 'th2';
  rows.push({ label: two ? 'Mean x' : 'Mean', value: format_g(mx, 4) },
            { label: 'Mean y', value: format_g(my, 4) },
            { label: two ? 'Std Dev x' : 'Std Dev', value: format_g(sx, 4) },
            { label: 'Std Dev y', value: format_g(sy, 4) });
  return rows;
}
