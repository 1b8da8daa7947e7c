// q7plot's fits from a hand-written document of q7root print --json's form: a histogram's fitted
// function drawn as a curve in its colour over its range with the fit's rows in the statistics
// box (SetOptFit(1)), a function fitted with option "0" left out, and a graph drawn as points
// with their error bars and its function, with the fit box; damaged graphs and functions are
// left out rather than drawn wrong.
// Usage: node fits_test.mjs      (exit 0 pass, 1 fail)
import { attach_fits } from '../../tools/q7plot/lib/fits.mjs';
import { draw_graph } from '../../tools/q7plot/lib/graph.mjs';
import { make_page } from '../../tools/q7plot/lib/page.mjs';
import { draw, height, paint_pad, width } from '../../tools/q7plot/lib/svg.mjs';

const failures = [];
const expect = (ok, what) => {
  if (!ok)
    failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};

const edges = [0, 1, 2, 3, 4];
const fn = (of, extra) => ({ path: `${of}/f`, of, name: 'f', formula: 'pol1', xmin: 0, xmax: 4, prob: 0.4724,
  parameters: [{ name: 'p0', value: 1, error: 0.5 }, { name: 'p1', value: 2.5, error: 0.25 }],
  chi2: 1.5, ndf: 2, drawn: 1, line_color: 2, line_width: 2, values: [1, 3.5, 6, 8.5, 11], ...extra });
const doc = {
  file: 'x.root',
  histograms: [{ path: 'h', class: 'TH1D', title: 'h', axes: [{ title: '', edges }],
    contents: [0, 1, 4, 6, 9, 0], errors: [0, 1, 2, 2.4, 3, 0], entries: 20,
    stats: { tsumw: 20, tsumw2: 20, tsumwx: 50, tsumwx2: 150 } }],
  graphs: [{ path: 'g', class: 'TGraphErrors', title: 'points', x: [1, 2, 3], y: [2, 4, 7],
    ex: [0.1, 0.1, 0.1], ey: [0.5, 0.5, 1], marker_style: 20, marker_color: 1 },
  { path: 'broken', class: 'TGraph', title: '', x: [1, 2], y: [1] }],
  functions: [fn('h'), fn('h', { path: 'h/hidden', name: 'hidden', drawn: 0, line_color: 4 }),
    fn('g'), fn('h', { path: 'h/bad', values: 'no' }), fn('', { path: 'own', name: 'own' })],
};
const histograms = attach_fits(doc);
expect(histograms[0].functions.length === 1, 'the histogram keeps its drawn, well-formed function only');
expect(histograms.graphs.length === 1 && histograms.graphs[0].path === 'g', 'a graph whose arrays disagree is left out');

const h_svg = draw(histograms[0]);
const curve = /<path class="function" d="([^"]*)" fill="none" stroke="#ff0000"/.exec(h_svg);
expect(curve !== null, 'the histogram picture has the function as a red curve');
expect(curve && curve[1].split(/[ML]/).filter(Boolean).length === 5, 'the curve goes through the 5 saved values');
expect(!h_svg.includes('stroke="#0000ff"'), 'the function fitted with option 0 is not drawn');
for (const row of ['χ² / ndf', '1.5 / 2', 'p0', '1 ± 0.5', '2.5 ± 0.25', 'Entries'])
  expect(h_svg.includes(`>${row}</text>`), `the statistics box shows ${row}`);

const g_svg = draw_graph(histograms.graphs[0]);
expect((g_svg.match(/<circle /g) ?? []).length === 3, 'the graph picture has its 3 points');
const bars = /<path class="errors" d="([^"]*)"/.exec(g_svg);
expect(bars && (bars[1].match(/M/g) ?? []).length === 6, 'each point has an x and a y error bar');
expect(/<path class="function"/.test(g_svg), 'the graph picture has its function');
expect(g_svg.includes('>points</text>') && g_svg.includes('>1.5 / 2</text>'), 'the title and the fit box');

// a canvas's gStyle->SetOptFit: 0 (ROOT's default) shows no fit, 1111 its probability too
const pad = opt_fit => paint_pad([{ h: histograms[0], option: '' }], { w: width, h: height }, { opt_fit }).svg();
expect(!pad(0).includes('>χ² / ndf</text>'), 'SetOptFit(0): no fit rows');
expect(pad(1111).includes('>Prob</text>') && pad(1111).includes('>0.4724</text>'), 'SetOptFit(1111): the probability too');
expect(!pad(1).includes('>Prob</text>') && pad(1).includes('>1 ± 0.5</text>'), 'SetOptFit(1): chi2, values and errors');
const g_pad = opt_fit => paint_pad([{ h: histograms.graphs[0], option: 'AP' }], { w: width, h: height }, { opt_fit }).svg();
expect(!g_pad(0).includes('statsbox') && g_pad(111).includes('statsbox'), "a graph's fit box follows SetOptFit");

// a function of its own, as a pad draws it after f->Draw()
expect(histograms.functions.length === 1 && histograms.functions[0].class === 'TF1', 'the function of its own is listed for the canvases');
const f_svg = paint_pad([{ h: histograms.functions[0], option: '' }], { w: width, h: height }, {}).svg();
expect(/<path class="function" d="M/.test(f_svg) && f_svg.includes('>pol1</text>'), 'a function drawn on its own: its curve under its formula');

// the page: JSROOT's objects of the histogram with its function and of the graph
let jsroot = null;
try {
  jsroot = await import('../../tools/q7plot/lib/jsroot.mjs');
} catch (e) {
  console.log('skip the page: JSROOT is not installed');
}
if (jsroot) {
  const page = make_page(jsroot, 'x.root', [{ histograms: [histograms[0]] }, { histograms: [histograms.graphs[0]] }]);
  const data = [...page.matchAll(/<script type="application\/json" id="data-\d+">(.*?)<\/script>/gs)].map(m => JSON.parse(m[1].replace(/\\u003c/g, '<')));
  expect(data.length === 2, 'the page has both drawings');
  expect(data[0]?.objects?.[0]?.fFunctions?.arr?.[0]?._typename === 'TF1', "the histogram's function is on the page");
  const g = data[1]?.objects?.[0];
  expect(g?._typename === 'TGraphErrors' && g.fNpoints === 3 && g.fEY?.[2] === 1 && data[1].options[0] === 'ap',
    'the graph is on the page, drawn AP');
  expect(g?.fFunctions?.arr?.[0]?.fSave?.length === 5 + 2, "the graph's function is on the page with its saved points");
}

if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log('the fits drawn as ROOT draws them');
