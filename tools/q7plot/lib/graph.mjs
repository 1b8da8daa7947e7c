// A graph of q7root print --json (TGraph, TGraphErrors, TGraphAsymmErrors) as ROOT draws it with
// "AP": the frame around the points and their error bars, the title, the fitted functions, and
// the fit's statistics box (chi2 / ndf and the parameters, gStyle->SetOptFit(1)) when there is a
// fit.
import { curve, fit_rows, graph_ranges, points } from './fits.mjs';
import { picture } from './svg.mjs';

/// The picture of graph g as SVG text.
export function draw_graph(g) {
  const [x_range, y_range] = graph_ranges(g);
  // the picture's axes want a histogram's members: the title and the axis titles
  // "title;x title;y title", as ROOT splits a graph's title when it draws it
  const [title, x_title, y_title] = [...(g.title ?? '').split(';'), '', ''];
  const frame = { title, class: g.class, path: g.path,
    axes: [{ title: x_title, edges: x_range }, { title: y_title, edges: y_range }] };
  const p = new picture(frame, x_range, y_range);
  p.shapes.push(...points(p, g));
  const functions = g.functions ?? [];
  p.shapes.push(...functions.map(f => curve(p, f)));
  if (functions.length)
    p.add_stats(g.path.slice(g.path.lastIndexOf('/') + 1), fit_rows(functions[functions.length - 1]));
  return p.svg();
}
