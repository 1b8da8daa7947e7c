// Has write_fits write a file of fits and reads it back through JSROOT: the histogram's fitted
// function in its list of functions (class, name, parameters and their names, errors, chi2,
// degrees of freedom, the saved points JSROOT draws it from, drawn as a red curve), the graphs
// of the three classes with their points and errors and the graph's own fitted function, and a
// function written on its own. Any warning JSROOT prints fails the run.
// Usage: node fits.mjs WRITE_FITS WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot, programAndWorkdir } from './harness.mjs';

const [writer, workdir] = programAndWorkdir('fits.mjs', 'WRITE_FITS');
const jsroot = await loadJsroot();

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const run = spawnSync(writer, [workdir]);
if (run.status !== 0) {
  process.stdout.write(`FAIL write_fits: status ${run.status}: ${run.stderr}\n`);
  process.exit(1);
}
const want = JSON.parse(run.stdout.toString());
const same = (what, got, values) => {
  check(`${what} count`, got?.length, values.length);
  values.forEach((v, i) => check(`${what} [${i}]`, got?.[i], v));
};

// A TF1 as written: its members and its values at fNpx + 1 points of the range, then the range.
function checkFunction(what, f, w) {
  check(`${what} class`, f?._typename, 'TF1');
  check(`${what} name`, f?.fName, w.name);
  check(`${what} title`, f?.fTitle, w.title);
  check(`${what} fXmin`, f?.fXmin, w.xmin);
  check(`${what} fXmax`, f?.fXmax, w.xmax);
  check(`${what} fNpar`, f?.fNpar, w.params.length);
  same(`${what} parameters`, Array.from(f?.fParams?.fParameters ?? []), w.params);
  same(`${what} parameter names`, f?.fParams?.fParNames ?? [], w.names);
  same(`${what} errors`, f?.fParErrors ?? [], w.errors);
  check(`${what} fChisquare`, f?.fChisquare, w.chi2);
  check(`${what} fNDF`, f?.fNDF, w.ndf);
  check(`${what} fSave size`, f?.fSave?.length, w.npx + 3);
  check(`${what} fSave range`, `${f?.fSave?.[w.npx + 1]},${f?.fSave?.[w.npx + 2]}`, `${w.xmin},${w.xmax}`);
  check(`${what} fSave middle`, f?.fSave?.[w.npx / 2], w.mid);
}

const path = join(workdir, want.file);
try {
  const file = await jsroot.openFile(path);
  const keys = file.fKeys.filter(k => k.fName !== 'StreamerInfo');
  check('keys', keys.map(k => `${k.fClassName} ${k.fName}`).join(', '),
    'TGraphErrors scan, TGraphAsymmErrors asym, TGraph plain, TF1 line, TH1D peak');
  const h = await file.readObject('peak;1');
  check('peak functions', h.fFunctions?.arr?.length, 1);
  checkFunction('peak function', h.fFunctions?.arr?.[0], want.hist_function);
  const svg = await jsroot.makeSVG({ object: h, option: '', width: 800, height: 600 });
  check('peak drawn with the function in red', /stroke: red/.test(svg), true);

  const scan = await file.readObject('scan;1');
  check('scan class', scan._typename, 'TGraphErrors');
  check('scan title', scan.fTitle, 'cross section');
  check('scan fNpoints', scan.fNpoints, want.x.length);
  same('scan fX', Array.from(scan.fX), want.x);
  same('scan fY', Array.from(scan.fY), want.y);
  same('scan fEX', Array.from(scan.fEX), want.ex);
  same('scan fEY', Array.from(scan.fEY), want.ey);
  check('scan functions', scan.fFunctions?.arr?.length, 1);
  checkFunction('scan function', scan.fFunctions?.arr?.[0], want.scan_function);

  const asym = await file.readObject('asym;1');
  check('asym class', asym._typename, 'TGraphAsymmErrors');
  same('asym fEXlow', Array.from(asym.fEXlow), want.ex);
  same('asym fEXhigh', Array.from(asym.fEXhigh), want.ex);
  same('asym fEYlow', Array.from(asym.fEYlow), want.eyl);
  same('asym fEYhigh', Array.from(asym.fEYhigh), want.ey);
  check('asym functions', asym.fFunctions?.arr?.length, 0);

  const plain = await file.readObject('plain;1');
  check('plain class', plain._typename, 'TGraph');
  same('plain fY', Array.from(plain.fY), want.y);

  checkFunction('line', await file.readObject('line;1'), want.line);

  const infos = await file.readObject('StreamerInfo;1');
  const listed = new Map((infos?.arr ?? []).map(s => [s.fName, s.fClassVersion]));
  for (const [cls, version] of [['TF1', 9], ['TF1Parameters', 1], ['TGraph', 4], ['TGraphErrors', 3],
    ['TGraphAsymmErrors', 3]]) {
    check(`${cls} described as version`, listed.get(cls), version);
  }
} catch (e) {
  failures.push(`JSROOT cannot read ${path}: ${e.message}`);
}
finish('the fits file read back identically, the function drawn');
