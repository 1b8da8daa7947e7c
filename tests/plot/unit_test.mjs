// q7plot's parts without a ROOT file: the title markup read and laid out as TLatex does, and the
// colour map and profile drawn from hand-written documents of q7root print --json's form
// (fixtures/), checked in their SVG: cells, colours, the colour scale, points and error bars;
// the draw options and ROOT's colour numbers; a TH1 drawn as its attributes, range, y title
// and Sumw2 say; and a canvas's layout record drawn with its pads, legend and log axis.
// Usage: node unit_test.mjs WORKDIR      (exit 0 pass, 1 fail)
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { axis_titles } from '../../tools/q7plot/lib/histogram.mjs';
import { markup_html } from '../../tools/q7plot/lib/page.mjs';
import { layout, parse } from '../../tools/q7plot/lib/markup.mjs';
import { root_colour } from '../../tools/q7plot/lib/colours.mjs';
import { bird_colour, parse_option } from '../../tools/q7plot/lib/svg.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const q7plot = resolve(here, '..', '..', 'tools', 'q7plot', 'q7plot');
const [workdir] = process.argv.slice(2);
if (!workdir) {
  console.error('usage: node unit_test.mjs WORKDIR');
  process.exit(2);
}
const failures = [];
const expect = (ok, what) => {
  if (!ok)
    failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};

// --- the markup ---
// the tree written back compactly: _(...) ^(...) bar(...) sqrt(...)
const compact = nodes => nodes.map(n => (n.t === 'text' ? n.s : n.t === 'group' ? compact(n.body)
  : `${{ sub: '_', sup: '^' }[n.t] ?? n.t}(${compact(n.body)})`)).join('');
const parse_cases = [
  ['m_{#mu#mu} [GeV]', 'm_(μμ) [GeV]'],
  ['#alpha#beta#gamma#omega #Alpha#Delta#Omega', 'αβγω ΑΔΩ'],
  ['#sigma#tau#upsilon #Sigma#Tau', 'στυ ΣΤ'], // the letters after the final sigma's place
  ['x^{2} + y^2', 'x^(2) + y^(2)'],
  ['p_{T}^{2}', 'p_(T)^(2)'],
  ['e^{x_{1}}', 'e^(x_(1))'],
  ['#bar{p} p #rightarrow #mu^{+}#mu^{-}', 'bar(p) p → μ^(+)μ^(-)'],
  ['#sqrt{s} = 13 TeV, #pm1 #times 2 #leftarrow', 'sqrt(s) = 13 TeV, ±1 × 2 ←'],
  ['#unknown 50# of ## #{', '#unknown 50# of # {'],
  ['a}b', 'a}b'],
  ['x_{ab', 'x_(ab)'],
  ['trailing_', 'trailing_'],
  ['', ''],
];
for (const [input, want] of parse_cases) {
  const got = compact(parse(input));
  expect(got === want, `parse '${input}' gives '${want}'${got === want ? '' : ` (got '${got}')`}`);
}
{
  const set = layout('p_{T}^{2}', 20);
  const [p, sub, sup] = set.runs;
  expect(sub.dx === sup.dx && sub.dx > p.dx, 'p_{T}^{2}: both indices start right after the p');
  expect(sub.dy < 0 && sup.dy > 0 && sub.px < 20 && sup.px === sub.px, 'the subscript lower, the superscript higher, both smaller');
  const bar = layout('#bar{p}', 20);
  expect(bar.bars.length === 1 && bar.bars[0].x0 === 0 && Math.abs(bar.bars[0].x1 - bar.width) < 1e-9,
         '#bar{p}: one line over the whole p');
  const spaced = layout('a [GeV]', 20);
  expect(spaced.runs.length === 1 && spaced.runs[0].s === 'a [GeV]', 'plain text stays one piece');
  const ends = layout('x_{1} vs y', 20);
  expect(ends.runs[2].s === 'vs y' && ends.runs[2].dx > ends.runs[1].dx + 5,
         'a space after an index is room before the next piece, not text in it');
}
expect(markup_html('m_{#mu#mu} < #bar{p}') === 'm<sub>μμ</sub> &lt; <span style="text-decoration: overline">p</span>',
       'the page shows the markup as HTML');

// --- axis titles: the file's own; q7ana's two histograms, which carry none, keep the lab's ---
{
  const th1 = (path, title, x_title, edges = [-50, 0, 50]) =>
    ({ path, class: 'TH1F', title, axes: [{ title: x_title, edges }] });
  const title_cases = [
    [th1('mu_px', 'x-Komponente des Muon-Impulses', ''), 'px [GeV]', 'entries / 50 GeV'],
    [th1('run/N_cls', 'Anzahl Teilchen im Calo', '', [0, 1, 2]), 'particles per event', 'entries'],
    [th1('mu_px', 'x-Komponente des Muon-Impulses', 'p_{x} [GeV]'), 'p_{x} [GeV]', 'entries / 50 GeV'],
    [th1('mu_px', 'another histogram of that name', ''), '', ''],
    [th1('m', 'm_{#mu#mu}', 'm [GeV]'), 'm [GeV]', ''],
  ];
  for (const [h, x, y] of title_cases) {
    const t = axis_titles(h);
    expect(t.x === x && t.y === y, `axis titles of ${h.path} "${h.title}" / "${h.axes[0].title}": "${x}", "${y}" (got "${t.x}", "${t.y}")`);
  }
}

// --- pictures from documents of print --json's form ---
rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const plot = fixture => {
  const r = spawnSync(process.execPath, [q7plot, '--from-json', join(here, 'fixtures', fixture), '--out', workdir],
                      { encoding: 'utf8' });
  expect(r.status === 0 && r.stderr === '', `q7plot --from-json ${fixture} draws it${r.status === 0 ? '' : `: ${r.stderr}`}`);
  return r.stdout;
};
const attribute = (tag, name) => new RegExp(` ${name}="([^"]*)"`).exec(tag)?.[1];
const tags = (svg, re) => [...svg.matchAll(re)].map(m => m[0]);

{
  expect(plot('th2.json') === `wrote ${join(workdir, 'th2_mass_vs_pt.svg')}\n`, 'the colour map is named after the document and the histogram');
  const svg = readFileSync(join(workdir, 'th2_mass_vs_pt.svg'), 'utf8');
  const doc = JSON.parse(readFileSync(join(here, 'fixtures', 'th2.json'), 'utf8')).histograms[0];
  const cells = tags(svg.slice(svg.indexOf('<g class="cells"'), svg.indexOf('</g>', svg.indexOf('<g class="cells"'))), /<rect [^>]*>/g);
  // cells inside the axes with content, x fastest in the document: 5 + 5 + 4 + 3
  expect(cells.length === 17, `one rectangle per filled cell, none for the empty ones and the flows (${cells.length})`);
  const colour_of = new Map();
  let consistent = true;
  for (const y of [1, 2, 3, 4]) {
    for (const x of [1, 2, 3, 4, 5]) {
      const z = doc.contents[x + 7 * y];
      if (!z)
        continue;
      const left = 96 + ((x - 1) * (620 - 96)) / 5;
      const rect = cells.find(c => Math.abs(Number(attribute(c, 'x')) - left) < 0.6 &&
                                   Math.abs(Number(attribute(c, 'y')) - (528 - (y * 468) / 4)) < 0.6);
      consistent &&= rect !== undefined && (colour_of.get(z) ?? attribute(rect, 'fill')) === attribute(rect, 'fill');
      if (rect)
        colour_of.set(z, attribute(rect, 'fill'));
    }
  }
  expect(consistent, 'every cell at its place, cells of one content in one colour');
  expect(colour_of.get(20) === '#f9fb0e' && bird_colour(254) === '#f9fb0e', 'the highest cell in kBird\'s last colour');
  expect(colour_of.get(1) === bird_colour(25) && bird_colour(0) === '#352a87', 'a cell of 1 in level 1 of 20 (kBird from #352a87)');
  const scale = svg.slice(svg.indexOf('<g class="palette"'));
  expect(tags(scale.slice(0, scale.indexOf('</g>')), /<rect [^>]*fill="#[0-9a-f]{6}"/g).length === 20, 'a colour scale of 20 levels');
  const zlabels = tags(svg, /<text [^>]*class="zlabel">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(zlabels[0] === '0' && zlabels[zlabels.length - 1] === '20', `the scale is labelled from 0 to 20 (${zlabels.join(' ')})`);
  const title = /<text [^>]*class="title">(.*?)<\/text>/.exec(svg)?.[1] ?? '';
  const spans = tags(title, /<tspan [^>]*>[^<]*/g).map(t => ({ s: t.slice(t.lastIndexOf('>') + 1), y: Number(attribute(t, 'y')),
                                                             px: Number(attribute(t, 'font-size')) }));
  expect(spans.map(s => s.s).join('|') === 'm|μμ|vs p|T', `the title in pieces: m, index μμ, vs p, index T (${spans.map(s => s.s).join('|')})`);
  expect(spans[1].y > spans[0].y && spans[1].px < spans[0].px, 'the index lower and smaller');
  const ytitle = /<text [^>]*class="ytitle">/.exec(svg)?.[0] ?? '';
  expect(attribute(ytitle, 'transform')?.startsWith('rotate(-90'), 'the y title, with its markup, turned up the axis');
  const stats = tags(svg, /<text [^>]*class="stats">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(stats.join('|') === 'mass_vs_pt|Entries|106|Mean x|2.5|Mean y|91.36|Std Dev x|1.077|Std Dev y|3.891',
         `the statistics of x and y (${stats.join('|')})`);
}

{
  plot('profile.json');
  const svg = readFileSync(join(workdir, 'profile_tracks_eta_vs_phi.svg'), 'utf8');
  const points = tags(svg, /<circle [^>]*>/g);
  expect(points.length === 5, `a point per bin with entries (${points.length})`);
  const path = attribute(/<path class="profile"[^>]*>/.exec(svg)?.[0] ?? '', 'd') ?? '';
  // per point: M left,y H right M centre,top V bottom; the error bar twice the error long
  const bars = [...path.matchAll(/M([-\d.]+),([-\d.]+)H([-\d.]+)M([-\d.]+),([-\d.]+)V([-\d.]+)/g)].map(m => m.slice(1).map(Number));
  const px_per_unit = (bars[0][5] - bars[0][4]) / (2 * 0.2);
  const errors = bars.map(b => (b[5] - b[4]) / (2 * px_per_unit));
  const want = [0.2, 0.1, 0.05, 0.1, 0.3];
  expect(bars.length === 5 && errors.every((e, i) => Math.abs(e - want[i]) < 0.005),
         `error bars as long as the errors (${errors.map(e => e.toFixed(3)).join(' ')})`);
  const frame = /<rect class="frame"[^>]*>/.exec(svg)?.[0] ?? '';
  expect(bars.every(b => Math.abs(b[2] - b[0] - Number(attribute(frame, 'width')) / 6) < 0.6), 'each horizontal bar across its bin');
  const title = /<text [^>]*class="title">(.*?)<\/text>/.exec(svg)?.[1] ?? '';
  expect(/μ<\/tspan><tspan[^>]*>±<\/tspan>/.test(title) && /<path class="markup"/.test(svg),
         'the title\'s μ^{#pm} and #bar{#nu}: an index and a bar');
}

// --- draw options, colours, and what the file says of a histogram ---
{
  const flags = o => Object.entries(parse_option(o)).filter(([k, v]) => v && k !== 'plain').map(([k]) => k).sort().join(' ');
  const option_cases = [['', ''], ['HIST', 'hist'], ['e1 same', 'e e1 same'], ['TEXT', 'text'], ['COLZ TEXT', 'col colz text'],
    ['LP', 'l p'], ['AP', 'a p'], ['hist same', 'hist same'], ['E', 'e'], ['BOX', 'box'], ['C', 'c'], ['E2', 'e e2'], ['E3 SAME', 'e e3 same']];
  for (const [option, want] of option_cases)
    expect(flags(option) === want, `option "${option}": ${want || 'none'} (${flags(option)})`);
  expect(root_colour(632) === '#ff0000' && root_colour(602) === '#00009a' && root_colour(1) === '#000000' &&
         root_colour(920) === '#cdcdcd' && root_colour(99999) === '#000000', 'ROOT\'s colour numbers: kRed, kBlue+2, black, kGray');
}

{
  plot('th1_drawn.json');
  const svg = readFileSync(join(workdir, 'th1_drawn_mass.svg'), 'utf8');
  const errors = /<path class="errors"[^>]*>/.exec(svg)?.[0] ?? '';
  expect(errors !== '' && !/<path class="histogram"/.test(svg), 'a histogram with Sumw2 drawn as error bars, without the outline');
  expect(attribute(errors, 'stroke') === '#ff0000' && attribute(errors, 'stroke-width') === '3' &&
         attribute(errors, 'stroke-dasharray') === '12,8', 'in its line colour, width and style (kRed, 2, dashed)');
  expect(tags(svg, /<circle [^>]*fill="#0000ff"[^>]*>/g).length === 5, 'a marker of its style and colour per filled bin');
  const ylabels = tags(svg, /<text [^>]*class="ylabel">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(ylabels[ylabels.length - 1] === '50', `the y axis up to the maximum set (${ylabels.join(' ')})`);
  expect(/class="ytitle">events</.test(svg), 'the y title the file gives');
  expect(!/class="statsbox"/.test(svg), 'no statistics box after SetStats(kFALSE)');
}

{
  const r = spawnSync(process.execPath, [q7plot, '--from-json', join(here, 'fixtures', 'canvas.json'), '--canvas', 'c', '--out', workdir],
                      { encoding: 'utf8' });
  expect(r.status === 0 && r.stdout === `wrote ${join(workdir, 'canvas_c.svg')}\n`, `q7plot --canvas c draws the canvas (${r.stderr})`);
  const svg = readFileSync(join(workdir, 'canvas_c.svg'), 'utf8');
  expect(svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="300"'), 'the picture of the canvas\'s size');
  const pads = tags(svg, /<svg class="pad"[^>]*>/g);
  expect(pads.length === 2 && attribute(pads[1], 'x') === '400' && attribute(pads[1], 'width') === '400', 'two pads side by side');
  const frame = /<rect class="frame"[^>]*>/.exec(svg)?.[0] ?? '';
  expect(attribute(frame, 'x') === '160', `the first pad's left margin of 0.2 of its 800 px (${attribute(frame, 'x')})`);
  const grid = attribute(/<path class="grid"[^>]*>/.exec(svg)?.[0] ?? '', 'd') ?? '';
  expect(tags(svg, /<path class="grid"/g).length === 1 && /^(M[\d.]+,[\d.]+H[\d.]+)+$/.test(grid),
         `the first pad's grid along y (SetGridy), lines across the frame only (${grid.slice(0, 40)})`);
  expect(/<path class="histogram"[^>]*fill="#ff9a9a"/.test(svg), 'the second histogram SAME, filled in its colour');
  expect(/class="legendlabel">background</.test(svg) && />data μ<\/tspan>/.test(svg), 'the legend\'s labels, with markup');
  const second = svg.slice(svg.indexOf(pads[1]));
  const ylabels = tags(second, /<text [^>]*class="ylabel">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(ylabels.join(' ') === '1 10', `the log axis of the second pad in decades (${ylabels.join(' ')})`);
  const xlabels = tags(second, /<text [^>]*class="xlabel">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(xlabels.join(' ') === '0.01 0.1 1', `and its log x axis, from a decade it can show (${xlabels.join(' ')})`);
  const stats = tags(second, /<text [^>]*class="stats">[^<]*/g).map(t => t.slice(t.lastIndexOf('>') + 1));
  expect(stats.join('|') === 'bg|Entries|100', `the statistics rows gStyle asks for, 11: name and entries (${stats.join('|')})`);
  const missing = spawnSync(process.execPath, [q7plot, '--from-json', join(here, 'fixtures', 'canvas.json'), '--canvas', 'd'],
                            { encoding: 'utf8' });
  expect(missing.status === 1 && missing.stderr.includes('holds no canvas d (it holds: c)'), `a canvas not there is named (${missing.stderr.trim()})`);
  // a damaged record, and options that do not go together: one line each
  const damaged = join(workdir, 'damaged.json');
  writeFileSync(damaged, JSON.stringify({ histograms: [], canvases: [{ path: 'c', layout: '{"canvas":"c", "width": 1e9' }] }));
  const bad = spawnSync(process.execPath, [q7plot, '--from-json', damaged, '--canvas', 'c'], { encoding: 'utf8' });
  expect(bad.status === 1 && /^q7plot: '.*damaged.json' holds a damaged canvas c: /.test(bad.stderr) && bad.stderr.split('\n').length === 2,
         `a damaged layout record said in one line (${bad.stderr.trim()})`);
  for (const [args, says] of [[['--save', 'x.png'], '--save PICTURE names the picture of a canvas'],
    [['--canvas', 'c', '--save', 'x.gif'], "the picture's name must end in .svg, .png or .pdf"],
    [['--canvas', 'c', '--hist', 'mass'], '--canvas NAME draws one canvas']]) {
    const r2 = spawnSync(process.execPath, [q7plot, '--from-json', join(here, 'fixtures', 'canvas.json'), ...args], { encoding: 'utf8' });
    expect(r2.status === 2 && r2.stderr.includes(says), `${args.join(' ')}: ${says} (${r2.stderr.split('\n')[0]})`);
  }
}

if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log('markup and pictures from JSON pass');
