// Has write_dirs write a file with two levels of subdirectories and a histogram written twice,
// and reads it back through JSROOT: the keys of every directory, their titles, and the
// histograms in them. Any warning JSROOT prints fails the run.
// Usage: node dirs.mjs WRITE_DIRS WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot, programAndWorkdir } from './harness.mjs';

const [writer, workdir] = programAndWorkdir('dirs.mjs', 'WRITE_DIRS');
const jsroot = await loadJsroot();

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const path = join(workdir, 'dirs.root');
const run = spawnSync(writer, [path]);
if (run.status !== 0) {
  process.stdout.write(`FAIL write_dirs: status ${run.status}: ${run.stderr}\n`);
  process.exit(1);
}

const listed = keys => keys.filter(k => k.fName !== 'StreamerInfo')
  .map(k => `${k.fClassName} ${k.fName};${k.fCycle} "${k.fTitle}"`).join(', ');

try {
  const file = await jsroot.openFile(path);
  check('top keys', listed(file.fKeys),
    'TDirectory a;1 "first level", TH1F top;2 "at the top", TH1F top;1 "at the top"');
  const a = await file.readDirectory('a');
  check('a keys', listed(a.fKeys), 'TDirectory b;1 "second level", TH1F ha;1 "in a"');
  const b = await file.readDirectory('a/b');
  check('a/b keys', listed(b.fKeys), 'TH1F hb;1 "in a/b"');

  const cases = [
    // key, title, bins, the non-zero cells, entries
    ['top;1', 'at the top', 4, { 1: 1 }, 1],
    ['top;2', 'at the top', 4, { 1: 1, 3: 1 }, 2],
    ['a/ha;1', 'in a', 10, { 6: 2 }, 2],
    ['a/b/hb;1', 'in a/b', 2, { 2: 1 }, 1],
  ];
  for (const [key, title, nbins, cells, entries] of cases) {
    const h = await file.readObject(key);
    check(`${key} class`, h?._typename, 'TH1F');
    check(`${key} title`, h?.fTitle, title);
    check(`${key} bins`, h?.fXaxis.fNbins, nbins);
    check(`${key} entries`, h?.fEntries, entries);
    for (let bin = 0; bin < nbins + 2; ++bin) {
      check(`${key} cell ${bin}`, h?.fArray[bin], cells[bin] ?? 0);
    }
  }
  check('top;1 x title', (await file.readObject('top;1')).fXaxis.fTitle, 'x [GeV]');
} catch (e) {
  failures.push(`JSROOT cannot read ${path}: ${e.message}`);
}
finish('a file with subdirectories read back by JSROOT');
