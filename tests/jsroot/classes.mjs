// Has write_classes write files of TH1D, TH1I, TH2F, TH2D, TProfile (equal and variable bins),
// TH1S and TH2I and reads them back through JSROOT: keys, classes, names, titles, binning of both axes,
// every cell and squared weight, entries, the sums, a profile's entries per bin, and the means
// and errors worked out here from what JSROOT read. The StreamerInfo record must list exactly
// the classes ROOT lists for them. Any warning JSROOT prints fails the run.
// Usage: node classes.mjs WRITE_CLASSES WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot, programAndWorkdir } from './harness.mjs';

const [writer, workdir] = programAndWorkdir('classes.mjs', 'WRITE_CLASSES');
const jsroot = await loadJsroot();

// The classes ROOT describes for these histograms, each once, in the order first needed.
const described = ['TH1D', 'TH1', 'TNamed', 'TObject', 'TAttLine', 'TAttFill', 'TAttMarker',
  'TAxis', 'TAttAxis', 'THashList', 'TList', 'TSeqCollection', 'TCollection', 'TString', 'TH1I',
  'TH2F', 'TH2', 'TH2D', 'TProfile', 'TH1S', 'TH2I'];
const versions = { TH1D: 3, TH1I: 3, TH2F: 4, TH2D: 4, TH2: 5, TProfile: 7, TH1: 8, TAxis: 10,
  TH1S: 3, TH2I: 4 };

// A profile's mean and error of a cell, by the error mode (0 "", 1 "s", 2 "i", 3 "g").
function profileCell(h, bin) {
  const W = h.fBinEntries[bin], H = h.fArray[bin], E = h.fSumw2[bin];
  if (W === 0) return [0, 0];
  const mean = H / W;
  const s = Math.sqrt(Math.abs(E / W - mean * mean));
  const w2 = h.fBinSumw2.length === h.fNcells ? h.fBinSumw2[bin] : null;
  const neff = w2 === null ? W : (w2 > 0 ? W * W / w2 : 0);
  const error = [s / Math.sqrt(neff), s, s !== 0 ? s / Math.sqrt(neff) : 1 / Math.sqrt(12 * neff),
    1 / Math.sqrt(W)][h.fErrorMode];
  return [mean, error];
}

const near = (a, b) => a === b || Math.abs(a - b) <= 1e-15 * Math.max(Math.abs(a), Math.abs(b));

function checkAxis(what, axis, want) {
  check(`${what} title`, axis.fTitle, want.title);
  check(`${what} bins`, axis.fNbins, want.nbins);
  check(`${what} low edge`, axis.fXmin, want.xmin);
  check(`${what} high edge`, axis.fXmax, want.xmax);
  check(`${what} edges`, JSON.stringify(Array.from(axis.fXbins ?? [])), JSON.stringify(want.edges));
}

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const run = spawnSync(writer, [workdir]);
if (run.status !== 0) {
  process.stdout.write(`FAIL write_classes: status ${run.status}: ${run.stderr}\n`);
  process.exit(1);
}
const manifest = JSON.parse(run.stdout.toString());

for (const { file: name, setting } of manifest.files) {
  const path = join(workdir, name);
  try {
    const file = await jsroot.openFile(path);
    check(`${name}: fCompress`, file.fCompress, setting);
    const keys = file.fKeys.filter(k => k.fName !== 'StreamerInfo');
    check(`${name}: keys`, keys.map(k => `${k.fClassName} ${k.fName};${k.fCycle}`).join(', '),
      manifest.hist.map(h => `${h.class} ${h.name};1`).join(', '));
    for (const want of manifest.hist) {
      const what = `${name}: ${want.name}`;
      const h = await file.readObject(`${want.name};1`);
      check(`${what} class`, h._typename, want.class);
      check(`${what} name`, h.fName, want.name);
      check(`${what} title`, h.fTitle, want.title);
      checkAxis(`${what} x`, h.fXaxis, want.x);
      if (want.class.startsWith('TH2')) checkAxis(`${what} y`, h.fYaxis, want.y);
      else check(`${what} y title`, h.fYaxis.fTitle, want.y.title);
      check(`${what} fNcells`, h.fNcells, want.ncells);
      check(`${what} cells`, h.fArray.length, want.cells.length);
      for (let bin = 0; bin < want.cells.length; ++bin) {
        check(`${what} cell ${bin}`, h.fArray[bin], want.cells[bin]);
      }
      check(`${what} fSumw2`, JSON.stringify(Array.from(h.fSumw2)), JSON.stringify(want.sumw2));
      check(`${what} fEntries`, h.fEntries, want.entries);
      for (const [m, v] of Object.entries(want.sums)) check(`${what} ${m}`, h[m], v);
      if (want.profile) {
        check(`${what} fBinEntries`, JSON.stringify(Array.from(h.fBinEntries)),
          JSON.stringify(want.profile.binEntries));
        check(`${what} fBinSumw2`, JSON.stringify(Array.from(h.fBinSumw2)),
          JSON.stringify(want.profile.binSumw2));
        check(`${what} fErrorMode`, h.fErrorMode, want.profile.errorMode);
        for (let bin = 0; bin < want.cells.length; ++bin) {
          const [mean, error] = profileCell(h, bin);
          if (!near(mean, want.contents[bin])) check(`${what} mean of bin ${bin}`, mean, want.contents[bin]);
          if (!near(error, want.errors[bin])) check(`${what} error of bin ${bin}`, error, want.errors[bin]);
        }
      } else {
        for (let bin = 0; bin < want.cells.length; ++bin) {
          const error = h.fSumw2.length ? Math.sqrt(h.fSumw2[bin]) : Math.sqrt(Math.abs(h.fArray[bin]));
          check(`${what} error of bin ${bin}`, error, want.errors[bin]);
        }
      }
    }
    const infos = await file.readObject('StreamerInfo;1');
    const listed = (infos?.arr ?? []).map(s => s.fName);
    check(`${name}: classes described`, listed.join(' '), described.join(' '));
    for (const s of infos?.arr ?? []) {
      if (s.fName in versions) check(`${name}: ${s.fName} version`, s.fClassVersion, versions[s.fName]);
    }
  } catch (e) {
    failures.push(`${name}: JSROOT cannot read ${path}: ${e.message}`);
  }
  console.log(`${name}: read back`);
}
finish(`all ${manifest.files.length} files of TH1D, TH1I, TH2F, TH2D, TProfile, TH1S and TH2I read back identically`);
