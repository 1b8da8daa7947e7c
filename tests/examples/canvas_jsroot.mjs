// The canvas example's ROOT file as JSROOT reads it: its keys, the histograms' attributes as the
// program set them, and the layout record's text.
// Usage: node canvas_jsroot.mjs Q7PLOT_DIR FILE.root   (exit 0 as expected, 1 otherwise)
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';

const [dir, file] = process.argv.slice(2);
const { openFile } = await import(pathToFileURL(join(dir, 'node_modules', 'jsroot', 'modules', 'main.mjs')).href);
const problems = [];
const want = (ok, what) => ok || problems.push(what);
const f = await openFile(file);
const keys = f.fKeys.map(k => `${k.fClassName} ${k.fName}`).join(', ');
want(keys === 'TH1D mass, TH1D background, TH2F map, TH1D coarse, TObjString c, TList StreamerInfo', `keys: ${keys}`);
const mass = await f.readObject('mass');
want(mass.fLineColor === 1 && mass.fMarkerStyle === 20 && Math.abs(mass.fMarkerSize - 0.8) < 1e-6, 'mass: black line, full circles of 0.8');
want(mass.fMaximum > 1000 && mass.fYaxis.fTitle === 'events / 2 GeV' && mass.fSumw2.length === 42, 'mass: maximum, y title, Sumw2');
const background = await f.readObject('background');
want(background.fLineColor === 632 && background.fFillColor === 623 && (background.fBits & 0x200) !== 0,
     'background: kRed line, kRed-9 fill, no statistics box');
const coarse = await f.readObject('coarse');
want(coarse.fFillColor === 851, `coarse: kAzure-9 fill (${coarse.fFillColor})`);
const layout = await f.readObject('c');
want(layout._typename === 'TObjString' && JSON.parse(layout.fString).pad.items.length === 4, 'the layout record, four pads');
if (problems.length) {
  console.log(problems.join('\n'));
  process.exit(1);
}
