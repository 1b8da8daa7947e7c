// The interactive page: one self-contained HTML file that carries JSROOT's browser bundle and
// the histograms as JSROOT's JSON, and draws each with JSROOT's interactive painter (zoom,
// log scale, statistics, a context menu). It needs no network and no server.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename } from 'node:path';

function escape_html(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/// JSROOT's browser bundle: one classic script that defines the global JSROOT.
function jsroot_bundle() {
  const require = createRequire(import.meta.url);
  const main = require.resolve('jsroot'); // .../jsroot/build/jsroot.js, the bundle's own folder
  return readFileSync(main.replace(/jsroot\.js$/, 'jsroot.min.js'), 'utf8');
}

// Runs in the page: draws every histogram, then tells in body's data-status how it went
// ("drawn", or "failed: ..."), also for anyone who waits for the drawing to finish.
const draw_script = `
JSROOT.settings.Tooltip = true;
JSROOT.gStyle.fOptStat = 111111; // name, entries, mean, std dev, underflow, overflow
const places = Array.from(document.querySelectorAll('div.plot'));
Promise.all(places.map(place => {
  const data = document.getElementById('data-' + place.id.slice('plot-'.length));
  return JSROOT.draw(place, JSROOT.parse(data.textContent), 'hist');
})).then(() => {
  document.body.dataset.status = 'drawn';
}, e => {
  document.body.dataset.status = 'failed: ' + e;
  document.getElementById('status').textContent = 'The drawing failed: ' + e;
});
`;

/// The page for the histograms (JSROOT objects) of file_name; json turns one into JSROOT's JSON.
export function make_page(file_name, histograms, json) {
  const title = basename(file_name);
  const parts = histograms.map((h, i) => {
    // in a script element, "</script" must not occur: JSON allows \\u003c for "<"
    const data = json(h).replace(/</g, '\\u003c');
    return [
      `<section>`,
      `<h2>${escape_html(h.fName)}: ${escape_html(h.fTitle)}</h2>`,
      `<div class="plot" id="plot-${i}"></div>`,
      `<script type="application/json" id="data-${i}">${data}</script>`,
      `</section>`,
    ].join('\n');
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
