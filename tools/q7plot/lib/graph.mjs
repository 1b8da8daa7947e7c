// The graphs of q7root print --json (TGraph, TGraphErrors, TGraphAsymmErrors) as ROOT draws them
// with "AP": the frame around the points and their error bars, the title, the fitted functions,
// and the fit's statistics box (chi2 / ndf and the parameters, gStyle->SetOptFit(1)) when there
// is a fit. Registered with the pads' painters, so that a canvas draws them too.
import { curve, fit_rows, graph_ranges, points } from './fits.mjs';
import { height, other_painters, paint_pad, width } from './svg.mjs';

const graph_painter = {
  range: g => graph_ranges(g),
  paint: (p, g, flags, opts = {}) => {
    p.shapes.push(...points(p, g));
    const functions = g.functions ?? [];
    p.shapes.push(...functions.map(f => curve(p, f)));
    const rows = fit_rows(functions[functions.length - 1], opts.opt_fit);
    if (rows.length)
      p.add_stats(g.path.slice(g.path.lastIndexOf('/') + 1), rows);
  },
};
for (const cls of ['TGraph', 'TGraphErrors', 'TGraphAsymmErrors'])
  other_painters.set(cls, graph_painter);

// A function drawn on its own (f->Draw()): its curve over its range, y from its lowest to its
// highest value with a tenth more each way.
other_painters.set('TF1', {
  range: f => {
    const v = f.values.filter(Number.isFinite);
    let [lo, hi] = v.length ? [Math.min(...v), Math.max(...v)] : [0, 1];
    if (!(hi > lo))
      [lo, hi] = [lo - 1, hi + 1];
    const d = (hi - lo) * 0.1;
    return [[f.xmin, f.xmax], [lo >= 0 && lo - d < 0 ? 0 : lo - d, hi + d]];
  },
  paint: (p, f) => p.shapes.push(curve(p, f)),
});

/// The picture of graph g as SVG text.
export function draw_graph(g) {
  return paint_pad([{ h: g, option: 'AP' }], { w: width, h: height }, {}).svg();
}
