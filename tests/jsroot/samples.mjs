// Has write_samples write one file per compression setting (TH1C, TH1S, TH1I, TH1F and TH1D in
// each) and reads every file back through JSROOT: keys, classes, names, titles, binning, every
// cell, entries, the four sums, the blocks' algorithm and the class descriptions. Any warning
// JSROOT prints fails the run.
// Usage: node samples.mjs WRITE_SAMPLES WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, openSync, readSync, closeSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot, programAndWorkdir } from './harness.mjs';

const [writer, workdir] = programAndWorkdir('samples.mjs', 'WRITE_SAMPLES');
const jsroot = await loadJsroot();

// The block tag each setting's algorithm writes (100 * algorithm + level; level 0: none).
const tagOf = setting => (setting % 100 === 0 ? null
  : { 2: 'XZ', 4: 'L4', 5: 'ZS' }[Math.floor(setting / 100)] ?? 'ZL');

// The first two bytes of a key's stored payload, when it is compressed.
function storedTag(path, key) {
  if (key.fObjlen <= key.fNbytes - key.fKeylen) return null;
  const fd = openSync(path, 'r');
  const b = Buffer.alloc(2);
  readSync(fd, b, 0, 2, key.fSeekKey + key.fKeylen);
  closeSync(fd);
  return b.toString('latin1');
}

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const run = spawnSync(writer, [workdir]);
if (run.status !== 0) {
  process.stdout.write(`FAIL write_samples: status ${run.status}: ${run.stderr}\n`);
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
      const key = keys.find(k => k.fName === want.name);
      check(`${what} stored as`, key ? storedTag(path, key) : 'no key', tagOf(setting));
      const h = await file.readObject(`${want.name};1`);
      check(`${what} class`, h._typename, want.class);
      check(`${what} title`, h.fTitle, want.title);
      check(`${what} x title`, h.fXaxis.fTitle, want.xtitle);
      check(`${what} x bins`, h.fXaxis.fNbins, want.nbins);
      check(`${what} x low edge`, h.fXaxis.fXmin, want.xmin);
      check(`${what} x high edge`, h.fXaxis.fXmax, want.xmax);
      check(`${what} fNcells`, h.fNcells, want.nbins + 2);
      check(`${what} cells`, h.fArray.length, want.cells.length);
      for (let bin = 0; bin < want.cells.length; ++bin) {
        check(`${what} cell ${bin}`, h.fArray[bin], want.cells[bin]);
      }
      check(`${what} fEntries`, h.fEntries, want.entries);
      ['fTsumw', 'fTsumw2', 'fTsumwx', 'fTsumwx2'].forEach((m, i) => check(`${what} ${m}`, h[m], want.sums[i]));
      check(`${what} fBits`, h.fBits, 0x03000008);
    }
    const infos = await file.readObject('StreamerInfo;1');
    const listed = new Map((infos?.arr ?? []).map(s => [s.fName, s.fClassVersion]));
    for (const cls of [...manifest.hist.map(h => h.class), 'TH1', 'TAxis']) {
      check(`${name}: ${cls} described as version`, listed.get(cls), { TH1: 8, TAxis: 10 }[cls] ?? 3);
    }
  } catch (e) {
    failures.push(`${name}: JSROOT cannot read ${path}: ${e.message}`);
  }
  console.log(`${name}: read back`);
}
finish(`all ${manifest.files.length} files read back identically`);
