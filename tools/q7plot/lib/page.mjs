// The interactive page: one self-contained HTML file that carries JSROOT's browser bundle and
// the histograms as JSROOT's JSON, and draws each with JSROOT's interactive painter (zoom,
// log scale, statistics, a context menu). It needs no network and no server.
import { is_graph, jsroot_functions, jsroot_graph } from './fits.mjs';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

import { axis_titles, kind, name_of } from './histogram.mjs';
import { parse } from './markup.mjs';

function escape_html(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/// A title's markup as HTML: indices as sub and sup, bars as overlines.
export function markup_html(s) {
  const html = nodes => nodes.map(n => {
    switch (n.t) {
      case 'text':
        return escape_html(n.s);
      case 'sub':
        return `<sub>${html(n.body)}</sub>`;
      case 'sup':
        return `<sup>${html(n.body)}</sup>`;
      case 'bar':
        return `<span style="text-decoration: overline">${html(n.body)}</span>`;
      case 'sqrt':
        return `√<span style="text-decoration: overline">${html(n.body)}</span>`;
      default:
        return html(n.body);
    }
  }).join('');
  return html(parse(s));
}

/// JSROOT's browser bundle: one classic script that defines the global JSROOT.
function jsroot_bundle() {
  const require = createRequire(import.meta.url);
  const main = require.resolve('jsroot'); // .../jsroot/build/jsroot.js, the bundle's own folder
  return readFileSync(main.replace(/jsroot\.js$/, 'jsroot.min.js'), 'utf8');
}

// ROOT's colours 1, 2, 4, 6, 8, 9, 28, 30, 38, 46 for the lines of an overlay, and their names
const line_colours = [1, 2, 4, 6, 8, 9, 28, 30, 38, 46];
const colour_names = ['black', 'red', 'blue', 'magenta', 'green', 'violet', 'brown', 'dark green', 'grey blue', 'dark red'];

function set_axis(axis, a, title) {
  const edges = a.edges;
  const n = edges.length - 1;
  Object.assign(axis, { fNbins: n, fXmin: edges[0], fXmax: edges[n], fTitle: title });
  const step = (edges[n] - edges[0]) / n;
  if (edges.some((e, i) => Math.abs(e - (edges[0] + i * step)) > 1e-9 * Math.abs(step) * n))
    axis.fXbins = edges.slice();
}

/// The JSROOT object of a histogram of q7root print --json, with the axis titles the pictures
/// show.
export function jsroot_object(jsroot, h) {
  if (is_graph(h))
    return jsroot_graph(jsroot, h); // a graph (fits.mjs)
  const cells = v => v.map(x => (typeof x === 'number' && Number.isFinite(x) ? x : 0));
  const [xa, ya] = h.axes;
  const titles = axis_titles(h);
  const s = h.stats ?? {};
  let o;
  if (kind(h) === 'profile') {
    // a TH1D's members with the profile's beside them (JSROOT's create gives a bare TProfile)
    o = jsroot.createHistogram('TH1D', xa.edges.length - 1);
    Object.assign(o, { _typename: 'TProfile', fErrorMode: 0, fYmin: 0, fYmax: 0, fBinSumw2: [] });
    const w = cells(h.bin_entries ?? h.contents.map(() => 0));
    const mean = cells(h.contents);
    const err = cells(h.errors);
    // the sums behind means and errors of the mean (error mode ""): sum w*y and sum w*y*y
    o.fArray = mean.map((m, i) => m * w[i]);
    o.fSumw2 = mean.map((m, i) => w[i] * (m * m + err[i] * err[i] * w[i]));
    o.fBinEntries = w;
  } else {
    o = jsroot.createHistogram(h.class, xa.edges.length - 1, ya ? ya.edges.length - 1 : undefined);
    o.fArray = cells(h.contents);
    o.fSumw2 = cells(h.errors).map(e => e * e);
  }
  set_axis(o.fXaxis, xa, titles.x);
  if (ya)
    set_axis(o.fYaxis, ya, titles.y);
  else
    o.fYaxis.fTitle = titles.y;
  Object.assign(o, {
    fName: name_of(h), fTitle: h.title, fEntries: h.entries ?? 0, fTsumw: s.tsumw ?? 0, fTsumw2: s.tsumw2 ?? 0,
    fTsumwx: s.tsumwx ?? 0, fTsumwx2: s.tsumwx2 ?? 0,
  });
  for (const [field, member] of [['fTsumwy', 'tsumwy'], ['fTsumwy2', 'tsumwy2'], ['fTsumwxy', 'tsumwxy']])
    if (member in s)
      o[field] = s[member];
  // how the file says to draw it
  if (h.line)
    Object.assign(o, { fLineColor: h.line.color, fLineStyle: h.line.style, fLineWidth: h.line.width });
  if (h.fill)
    Object.assign(o, { fFillColor: h.fill.color, fFillStyle: h.fill.style });
  if (h.marker)
    Object.assign(o, { fMarkerColor: h.marker.color, fMarkerStyle: h.marker.style, fMarkerSize: h.marker.size });
  for (const field of ['minimum', 'maximum'])
    if (typeof h[field] === 'number')
      o[field === 'minimum' ? 'fMinimum' : 'fMaximum'] = h[field];
  if (h.stats_box === false)
    o.fBits |= 0x200; // kNoStats
  if (h.functions?.length)
    o.fFunctions = jsroot_functions(jsroot, h.functions); // the fits (fits.mjs)
  return o;
}

// Runs in the page: draws every histogram (several in one frame: the first, then the others
// "same"), then tells in body's data-status how it went ("drawn", or "failed: ..."), also for
// anyone who waits for the drawing to finish.
const draw_script = `
JSROOT.settings.Tooltip = true;
JSROOT.gStyle.fOptStat = 111111; // name, entries, mean, std dev, underflow, overflow
JSROOT.gStyle.fOptFit = 111; // a fit's chi2 / ndf and parameters, gStyle->SetOptFit(1)
const places = Array.from(document.querySelectorAll('div.plot'));
Promise.all(places.map(async place => {
  const data = document.getElementById('data-' + place.id.slice('plot-'.length));
  const { objects, options } = JSROOT.parse(data.textContent);
  for (let i = 0; i < objects.length; ++i)
    await JSROOT.draw(place, objects[i], options[i]);
})).then(() => {
  document.body.dataset.status = 'drawn';
}, e => {
  document.body.dataset.status = 'failed: ' + e;
  document.getElementById('status').textContent = 'The drawing failed: ' + e;
});
`;

const draw_option = { th1: 'hist', th2: 'colz', profile: '' };

/// The page titled title; each entry draws its histograms in one frame (with labels, the
/// files they come from).
export function make_page(jsroot, title, entries) {
  const parts = entries.map((entry, i) => {
    const hs = entry.histograms;
    const objects = hs.map(h => jsroot_object(jsroot, h));
    const options = hs.map((h, k) => (is_graph(h) ? 'ap' : h.option || (kind(h) === 'th1' && h.sumw2 ? 'e' : draw_option[kind(h)])) + (k ? ' same' : ''));
    if (hs.length > 1) {
      objects.forEach((o, k) => (o.fLineColor = line_colours[k % line_colours.length]));
      objects[0].fMaximum = 1.05 * Math.max(...hs.flatMap(h => h.contents.slice(1, -1).map(v => v ?? 0)));
    }
    // in a script element, "</script" must not occur: JSON allows \\u003c for "<"
    const data = jsroot.toJSON({ objects, options }).replace(/</g, '\\u003c');
    const from = entry.labels
      ? `<p class="files">${entry.labels.map((l, k) => `${escape_html(l)} (${colour_names[k % colour_names.length]})`).join(', ')}</p>`
      : '';
    return [
      `<section>`,
      `<h2>${escape_html(name_of(hs[0]))}: ${markup_html(hs[0].title)}</h2>`,
      from,
      `<div class="plot" id="plot-${i}"></div>`,
      `<script type="application/json" id="data-${i}">${data}</script>`,
      `</section>`,
    ].filter(Boolean).join('\n');
  });
  return [
    '<!DOCTYPE html>',
    '<html lang="en">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${escape_html(title)}</title>`,
    '<style>',
    'body { font-family: Arial, Helvetica, sans-serif; margin: 1em 2em; }',
    'div.plot { width: 800px; max-width: 100%; height: 560px; }',
    'p.help { color: #444; }',
    '</style>',
    '</head>',
    '<body data-status="drawing">',
    `<h1>${escape_html(title)}</h1>`,
    '<p class="help">Drag along an axis or across the frame to zoom, double-click to zoom out, ' +
      'right-click for the menu (log scale, statistics, draw options, saving the picture).</p>',
    '<p id="status"></p>',
    ...parts,
    `<script>${jsroot_bundle()}</script>`,
    `<script>${draw_script}</script>`,
    '</body>',
    '</html>',
    '',
  ].join('\n');
}
