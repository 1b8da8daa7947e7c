// The fits in q7plot's pictures: a histogram's fitted functions drawn as ROOT draws them (a curve
// over the function's range, in its line colour) with the fit's rows in the statistics box as
// gStyle->SetOptFit(1) shows them (chi2 / ndf, then each parameter with its error), and the
// graphs of a file (points with their error bars, as ROOT's "AP") with their functions. The
// document of q7root print --json carries the functions as their values at fNpx + 1 points of
// their range, so nothing is evaluated here.
import { format_g } from './histogram.mjs';

// ROOT's colour indices of the functions and markers drawn here, as SVG colours.
const colours = { 0: '#ffffff', 1: '#000000', 2: '#ff0000', 3: '#00ff00', 4: '#0000ff', 6: '#ff00ff',
  7: '#00ffff', 8: '#59d454', 9: '#5954d8', 602: '#000099' };
export const colour_of = index => colours[index] ?? '#ff0000';

/// The histograms of a document, each with the functions fitted to it (those to draw) as
/// h.functions; the graphs, each with theirs, as the list's graphs member.
export function attach_fits(doc) {
  const functions = Array.isArray(doc.functions) ? doc.functions.filter(usable) : [];
  const of = path => functions.filter(f => f.of === path && f.drawn !== 0);
  for (const h of doc.histograms)
    h.functions = of(h.path);
  const graphs = Array.isArray(doc.graphs) ? doc.graphs.filter(g => usable_graph(g)) : [];
  for (const g of graphs) {
    g.functions = of(g.path);
    // "title;x title;y title", as ROOT splits a graph's title when it draws it, into the
    // members a picture takes its titles from
    const [title, x_title, y_title] = [...String(g.title ?? '').split(';'), '', ''];
    const [x_range, y_range] = graph_ranges(g);
    g.title = title;
    g.axes = [{ title: x_title, edges: x_range }, { title: y_title, edges: y_range }];
  }
  doc.histograms.graphs = graphs;
  // functions of their own (TF1 keys), for a canvas that draws one
  doc.histograms.functions = functions.filter(f => f.of === '').map(f => ({ ...f, class: 'TF1', title: f.formula || f.name,
    axes: [{ title: '', edges: [f.xmin, f.xmax] }, { title: '', edges: [0, 1] }] }));
  return doc.histograms;
}

const numbers = v => Array.isArray(v) && v.every(x => x === null || typeof x === 'number');
const usable = f => f && typeof f.of === 'string' && numbers(f.values) && f.values.length >= 2 &&
  Number.isFinite(f.xmin) && Number.isFinite(f.xmax) && f.xmax > f.xmin && Array.isArray(f.parameters);
function usable_graph(g) {
  if (!g || typeof g.path !== 'string' || !numbers(g.x) || !numbers(g.y) || g.x.length !== g.y.length)
    return false;
  return ['ex', 'ey', 'exl', 'exh', 'eyl', 'eyh'].every(k => g[k] === undefined || (numbers(g[k]) && g[k].length === g.x.length));
}

const round = v => Math.round(v * 100) / 100;

/// The curve of function f in picture p (its fx and fy map values to the frame), cut to the
/// frame: an SVG element.
export function curve(p, f) {
  const n = f.values.length - 1;
  const x_of = i => f.xmin + ((f.xmax - f.xmin) * i) / n;
  let d = '';
  let pen_up = true;
  for (let i = 0; i <= n; ++i) {
    const v = f.values[i];
    if (!Number.isFinite(v)) {
      pen_up = true;
      continue;
    }
    d += `${pen_up ? 'M' : 'L'}${round(p.fx(x_of(i)))},${round(p.fy(v))}`;
    pen_up = false;
  }
  const clip = `clip-${Math.round(p.x0)}-${Math.round(p.y0)}`;
  return `<clipPath id="${clip}"><rect x="${p.x0}" y="${p.y0}" width="${p.x1 - p.x0}" height="${p.y1 - p.y0}"/></clipPath>` +
    `<path class="function" d="${d}" fill="none" stroke="${colour_of(f.line_color)}" ` +
    `stroke-width="${Math.max(1, f.line_width ?? 2)}" clip-path="url(#${clip})"/>`;
}

/// The statistics box's rows of a fit as ROOT's gStyle->SetOptFit(pcev) shows them: p the
/// chi2 probability, c chi2 / ndf, e the errors, v the parameters' values (1 means 111, and
/// undefined, q7plot's own pictures, too); 0 shows none.
export function fit_rows(f, opt_fit) {
  const opt = opt_fit === undefined || opt_fit === null || opt_fit === 1 ? 111 : opt_fit;
  if (!f || !opt)
    return [];
  const digit = i => Math.floor(opt / 10 ** i) % 10;
  const rows = [];
  if (digit(2))
    rows.push({ label: '\u03c7\u00b2 / ndf', value: `${format_g(f.chi2, 4)} / ${f.ndf}` });
  if (digit(3) && typeof f.prob === 'number')
    rows.push({ label: 'Prob', value: format_g(f.prob, 4) });
  if (digit(0))
    for (const p of f.parameters)
      rows.push({ label: p.name, value: digit(1) ? `${format_g(p.value, 4)} \u00b1 ${format_g(p.error, 4)}` : format_g(p.value, 4) });
  return rows;
}

/// y from the lowest to the highest point with its error bar, and the functions' values in
/// x_range, widened by a tenth each way, as ROOT frames a graph.
export function graph_ranges(g) {
  const n = g.x.length;
  const exl = g.ex ?? g.exl, exh = g.ex ?? g.exh, eyl = g.ey ?? g.eyl, eyh = g.ey ?? g.eyh;
  let [xlo, xhi, ylo, yhi] = [Infinity, -Infinity, Infinity, -Infinity];
  for (let i = 0; i < n; ++i) {
    if (!Number.isFinite(g.x[i]) || !Number.isFinite(g.y[i]))
      continue;
    xlo = Math.min(xlo, g.x[i] - (exl?.[i] ?? 0));
    xhi = Math.max(xhi, g.x[i] + (exh?.[i] ?? 0));
    ylo = Math.min(ylo, g.y[i] - (eyl?.[i] ?? 0));
    yhi = Math.max(yhi, g.y[i] + (eyh?.[i] ?? 0));
  }
  if (!(xlo < xhi)) [xlo, xhi] = Number.isFinite(xlo) ? [xlo - 1, xlo + 1] : [0, 1];
  if (!(ylo < yhi)) [ylo, yhi] = Number.isFinite(ylo) ? [ylo - 1, ylo + 1] : [0, 1];
  const dx = (xhi - xlo) * 0.1, dy = (yhi - ylo) * 0.1;
  // as ROOT, the y range does not go below 0 for points that are all positive
  const y0 = ylo >= 0 && ylo - dy < 0 ? 0 : ylo - dy;
  return [[xlo - dx, xhi + dx], [y0, yhi + dy]];
}

/// The points of graph g with their error bars (ROOT's "AP" with markers at the points): SVG
/// elements.
export function points(p, g) {
  const n = g.x.length;
  const exl = g.ex ?? g.exl, exh = g.ex ?? g.exh, eyl = g.ey ?? g.eyl, eyh = g.ey ?? g.eyh;
  const colour = colour_of(g.marker_color ?? 1);
  let bars = '';
  let marks = '';
  for (let i = 0; i < n; ++i) {
    if (!Number.isFinite(g.x[i]) || !Number.isFinite(g.y[i]))
      continue;
    const x = round(p.fx(g.x[i])), y = round(p.fy(g.y[i]));
    const xl = round(p.fx(g.x[i] - (exl?.[i] ?? 0))), xh = round(p.fx(g.x[i] + (exh?.[i] ?? 0)));
    const yl = round(p.fy(g.y[i] - (eyl?.[i] ?? 0))), yh = round(p.fy(g.y[i] + (eyh?.[i] ?? 0)));
    if (xl !== xh)
      bars += `M${xl},${y}H${xh}`;
    if (yl !== yh)
      bars += `M${x},${yl}V${yh}`;
    marks += `<circle cx="${x}" cy="${y}" r="3.5" fill="${colour}"/>`;
  }
  return [`<path class="errors" d="${bars}" fill="none" stroke="${colour}" stroke-width="1.5"/>`,
    `<g class="points">${marks}</g>`];
}

/// The list of a histogram's functions as JSROOT objects for the page: TF1s drawn from their
/// saved values, as JSROOT draws the functions of a ROOT file.
export function jsroot_functions(jsroot, functions) {
  const list = jsroot.create('TList');
  for (const f of functions ?? []) {
    const o = jsroot.create('TF1');
    Object.assign(o, {
      fUniqueID: 0, fBits: 0x03000400, // on the heap, kNotGlobal
      fName: f.name, fTitle: f.formula || f.name, fXmin: f.xmin, fXmax: f.xmax,
      fNpx: f.values.length - 1, fType: 1, fNpar: f.parameters.length, fNdim: 1,
      fSave: [...f.values.map(v => (Number.isFinite(v) ? v : 0)), f.xmin, f.xmax],
      fParErrors: f.parameters.map(p => p.error), fChisquare: f.chi2, fNDF: f.ndf,
      fLineColor: f.line_color ?? 2, fLineWidth: f.line_width ?? 2, fFormula: null,
      fParams: { _typename: 'TF1Parameters', fParameters: f.parameters.map(p => p.value),
        fParNames: f.parameters.map(p => p.name) },
    });
    list.Add(o, '');
  }
  return list;
}

const graph_classes = new Set(['TGraph', 'TGraphErrors', 'TGraphAsymmErrors']);
export const is_graph = o => graph_classes.has(o?.class);

/// A graph of the document as a JSROOT object for the page, with its functions.
export function jsroot_graph(jsroot, g) {
  const n = g.x.length;
  const o = jsroot.createTGraph(n, g.x.slice(), g.y.slice());
  const [x_title, y_title] = [g.axes?.[0]?.title ?? '', g.axes?.[1]?.title ?? ''];
  Object.assign(o, { fName: g.path.slice(g.path.lastIndexOf('/') + 1),
    fTitle: x_title || y_title ? `${g.title};${x_title};${y_title}` : g.title,
    fMarkerStyle: 20, fMarkerColor: g.marker_color ?? 1, fMarkerSize: 1 });
  if (g.class === 'TGraphErrors')
    Object.assign(o, { _typename: 'TGraphErrors', fEX: g.ex.slice(), fEY: g.ey.slice() });
  else if (g.class === 'TGraphAsymmErrors')
    Object.assign(o, { _typename: 'TGraphAsymmErrors', fEXlow: g.exl.slice(), fEXhigh: g.exh.slice(),
      fEYlow: g.eyl.slice(), fEYhigh: g.eyh.slice() });
  if (g.functions?.length)
    o.fFunctions = jsroot_functions(jsroot, g.functions);
  return o;
}
