// Runs q7ana on each case of cases.json and reads the histogram file back through JSROOT:
// keys, classes, names, titles, binning, every cell, entries, the four sums, the list of class
// descriptions, and the release and object bits the file claims; and q7root check (the build's
// q7root, from the environment's Q7ROOT) finds each file consistent without a warning. Any warning
// JSROOT prints fails the run.
// Usage: Q7ROOT=Q7ROOT node roundtrip.mjs Q7ANA WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, here, loadJsroot, programAndWorkdir } from './harness.mjs';

const [q7ana, workdir] = programAndWorkdir('roundtrip.mjs', 'Q7ANA');
const q7root = process.env.Q7ROOT;
if (!q7root) {
  process.stderr.write('roundtrip.mjs: Q7ROOT (the build\'s q7root) is not set\n');
  process.exit(2);
}
const jsroot = await loadJsroot();

const booked = {
  N_cls: { title: 'Anzahl Teilchen im Calo', nbins: 100, xmin: 0, xmax: 100 },
  mu_px: { title: 'x-Komponente des Muon-Impulses', nbins: 100, xmin: -50, xmax: 50 },
};
// fBits as ROOT up to 6.28 writes them (kNotDeleted, and kIsOnHeap for heap objects), which
// every ROOT from 5.34 on reads back as live objects; the file claims 6.28/00 accordingly.
const rootVersion = 62800;
const heap = 0x03000000;
const stack = 0x02000000;
const described = ['TH1F', 'TH1', 'TNamed', 'TObject', 'TAttLine', 'TAttFill', 'TAttMarker',
  'TAxis', 'TAttAxis', 'THashList', 'TList', 'TSeqCollection', 'TCollection', 'TString'];

function run(c) {
  const dir = join(workdir, c.name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  if (c.data !== null) writeFileSync(join(dir, 'events.dat'), c.data);
  const r = spawnSync(q7ana, [], { cwd: dir, input: `events.dat hist.root ${c.nevents}\n` });
  check(`${c.name}: exit status`, r.status, c.status);
  check(`${c.name}: standard error`, r.stderr.toString(), '');
  const path = join(dir, 'hist.root');
  const checked = spawnSync(q7root, ['check', path], { encoding: 'utf8' });
  check(`${c.name}: q7root check`, `${checked.status} ${checked.stdout}${checked.stderr}`,
    `0 ${path}: consistent, 0 warnings\n`);
  return path;
}

async function verify(c, path) {
  const file = await jsroot.openFile(path);
  check(`${c.name}: ROOT release`, file.fVersion, rootVersion);
  const names = Object.keys(c.hist);
  const keys = file.fKeys.filter(k => k.fName !== 'StreamerInfo');
  check(`${c.name}: keys`, keys.map(k => `${k.fClassName} ${k.fName};${k.fCycle}`).join(', '),
    names.map(n => `TH1F ${n};1`).join(', '));
  for (const name of names) {
    const what = `${c.name}: ${name}`;
    const want = c.hist[name];
    const b = booked[name];
    const h = await file.readObject(`${name};1`);
    const key = keys.find(k => k.fName === name);
    check(`${what} key title`, key?.fTitle, b.title);
    check(`${what} class`, h._typename, 'TH1F');
    check(`${what} name`, h.fName, name);
    check(`${what} title`, h.fTitle, b.title);
    check(`${what} fNcells`, h.fNcells, b.nbins + 2);
    check(`${what} x bins`, h.fXaxis.fNbins, b.nbins);
    check(`${what} x low edge`, h.fXaxis.fXmin, b.xmin);
    check(`${what} x high edge`, h.fXaxis.fXmax, b.xmax);
    check(`${what} x edges array`, h.fXaxis.fXbins.length, 0);
    check(`${what} cells`, h.fArray.length, b.nbins + 2);
    for (let bin = 0; bin < h.fArray.length; ++bin) {
      check(`${what} cell ${bin}`, h.fArray[bin], want.cells[String(bin)] ?? 0);
    }
    check(`${what} fEntries`, h.fEntries, want.entries);
    check(`${what} fTsumw`, h.fTsumw, want.sums[0]);
    check(`${what} fTsumw2`, h.fTsumw2, want.sums[1]);
    check(`${what} fTsumwx`, h.fTsumwx, want.sums[2]);
    check(`${what} fTsumwx2`, h.fTsumwx2, want.sums[3]);
    check(`${what} fSumw2`, h.fSumw2.length, 0);
    check(`${what} line colour`, h.fLineColor, 602);
    check(`${what} fill style`, h.fFillStyle, 1001);
    check(`${what} label size`, Math.fround(h.fXaxis.fLabelSize), Math.fround(0.035));
    check(`${what} maximum`, h.fMaximum, -1111);
    check(`${what} stat overflows`, h.fStatOverflows, 2);
    check(`${what} fBits`, h.fBits, heap | 0x8);
    for (const axis of ['fXaxis', 'fYaxis', 'fZaxis']) check(`${what} ${axis} fBits`, h[axis].fBits, heap);
    check(`${what} functions fBits`, h.fFunctions.fBits, heap | 0x10000);
  }
  const infos = await file.readObject('StreamerInfo;1');
  const listed = (infos?.arr ?? []).map(s => `${s.fName} v${s.fClassVersion}`);
  const expected = names.length ? described.map(n => {
    const v = { TH1F: 3, TH1: 8, TAxis: 10, TAttAxis: 4, TAttLine: 2, TAttFill: 2, TAttMarker: 2,
      TList: 5, TCollection: 3, TString: 2 }[n] ?? (n === 'THashList' || n === 'TSeqCollection' ? 0 : 1);
    return `${n} v${v}`;
  }) : [];
  check(`${c.name}: described classes`, listed.join(', '), expected.join(', '));
  const bits = new Set([`list ${infos?.fBits}`]);
  for (const s of infos?.arr ?? []) {
    bits.add(`info ${s.fBits}`).add(`elements ${s.fElements.fBits}`);
    for (const e of s.fElements.arr) bits.add(`element ${e.fBits}`);
  }
  const wantBits = [`list ${stack}`];
  if (names.length) wantBits.push(`info ${heap | 0x10000}`, `elements ${stack}`, `element ${heap}`);
  check(`${c.name}: bits in the class descriptions`, [...bits].join(', '), wantBits.join(', '));
}

const { cases } = JSON.parse(readFileSync(join(here, 'cases.json'), 'utf8'));
for (const c of cases) {
  const path = run(c);
  try {
    await verify(c, path);
  } catch (e) {
    failures.push(`${c.name}: JSROOT cannot read ${path}: ${e.message}`);
  }
  console.log(`${c.name}: read back`);
}
finish(`all ${cases.length} cases read back identically`);
