// Has write_trees write its trees and reads them back twice, through JSROOT's TSelector and
// through q7root print --csv: keys, classes, branches, leaf types, entries, every value against
// the formula it was written from, and the list of class descriptions. Any warning JSROOT prints
// fails the run.
// Usage: node trees.mjs WRITE_TREES Q7ROOT WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot } from './harness.mjs';

const [writer, q7root, workdir] = process.argv.slice(2);
if (!writer || !q7root || !workdir) {
  process.stderr.write('usage: node trees.mjs WRITE_TREES Q7ROOT WORKDIR\n');
  process.exit(2);
}
const jsroot = await loadJsroot();

const two40 = 2 ** 40;
const trees = {
  t: {
    cls: 'TTree', entries: 5000,
    branches: [['i', 'TLeafI'], ['l', 'TLeafL'], ['x', 'TLeafF'], ['d', 'TLeafD'], ['o', 'TLeafO']],
    // JSROOT 7.11 misreads negative 64-bit integers whose low word is below 2^31 (its ntoi8
    // complements that word as a signed number), so l stays positive here; the library's own
    // test reads negative ones back
    row: k => [7 * k - 3000, (k % 2 === 0 ? 1 : 2) * two40 + k, Math.fround(k * 0.25 - 3), k / 3,
      k % 3 === 0],
  },
  empty: { cls: 'TTree', entries: 0, branches: [['i', 'TLeafI']], row: () => [] },
  nt: {
    cls: 'TNtuple', entries: 20000, branches: [['px', 'TLeafF'], ['py', 'TLeafF'], ['pz', 'TLeafF']],
    row: k => [Math.fround(k * 0.5), -k, Math.fround(1 / Math.fround(k + 1))],
  },
  // in the subdirectory d, its baskets naming d
  'd/sub': {
    cls: 'TNtuple', entries: 3000, branches: [['k', 'TLeafF'], ['half', 'TLeafF']],
    row: k => [k, k * 0.5],
  },
};
const described = ['TTree', 'TNamed', 'TObject', 'TAttLine', 'TAttFill', 'TAttMarker',
  'ROOT::TIOFeatures', 'TBranch', 'TLeafI', 'TLeaf', 'TLeafL', 'TLeafF', 'TLeafD', 'TLeafO', 'TList',
  'TSeqCollection', 'TCollection', 'TString', 'TObjArray', 'TNtuple'];

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const run = spawnSync(writer, [workdir]);
if (run.status !== 0) {
  process.stdout.write(`FAIL write_trees: status ${run.status}: ${run.stderr}\n`);
  process.exit(1);
}
const path = join(workdir, 'trees.root');

// What q7root print --csv says of a tree: its header and one array of numbers per entry.
function viaQ7root(name) {
  const r = spawnSync(q7root, ['print', path, name, '--csv'], { maxBuffer: 1 << 28 });
  check(`${name}: q7root status`, r.status, 0);
  check(`${name}: q7root standard error`, r.stderr.toString(), '');
  const lines = r.stdout.toString().trimEnd().split('\n');
  return { header: lines[0], rows: lines.slice(1).map(l => l.split(',').map(Number)) };
}

try {
  const file = await jsroot.openFile(path);
  const keys = file.fKeys.filter(k => k.fName !== 'StreamerInfo');
  check('keys', keys.map(k => `${k.fClassName} ${k.fName};${k.fCycle}`).join(', '),
    ['TDirectory d;1', // listed when made, the objects when the file is written
      ...Object.entries(trees).filter(([n]) => !n.includes('/')).map(([n, w]) => `${w.cls} ${n};1`)]
      .join(', '));
  for (const [name, want] of Object.entries(trees)) {
    const tree = await file.readObject(`${name};1`);
    check(`${name}: class`, tree._typename, want.cls);
    check(`${name}: fEntries`, tree.fEntries, want.entries);
    const branches = tree.fBranches.arr;
    check(`${name}: branches`, branches.map(b => `${b.fName} ${b.fLeaves.arr[0]._typename}`).join(', '),
      want.branches.map(([b, leaf]) => `${b} ${leaf}`).join(', '));
    // the tree's fLeaves are references back to the leaves inside the branches
    check(`${name}: fLeaves refer to the branches' leaves`,
      tree.fLeaves.arr.length === branches.length &&
        tree.fLeaves.arr.every((leaf, i) => leaf === branches[i].fLeaves.arr[0]), true);
    for (const b of branches) {
      check(`${name}.${b.fName}: fEntries`, b.fEntries, want.entries);
      check(`${name}.${b.fName}: fBasketEntry[fWriteBasket]`, b.fBasketEntry[b.fWriteBasket], want.entries);
    }
    const q = viaQ7root(name);
    check(`${name}: q7root header`, q.header, ['Row', ...want.branches.map(([b]) => b)].join(','));
    check(`${name}: q7root rows`, q.rows.length, want.entries);
    if (want.entries === 0) continue;
    if (name === 't' || name === 'd/sub') {
      check(`${name}: several baskets per branch`, branches.every(b => b.fWriteBasket > 5), true);
    }
    const selector = new jsroot.TSelector();
    for (const [b] of want.branches) selector.addBranch(b);
    let seen = 0;
    selector.Process = function (entry) {
      const expected = want.row(entry);
      const row = q.rows[entry] ?? [];
      check(`${name}: q7root entry number ${entry}`, row[0], entry);
      want.branches.forEach(([b, leaf], c) => {
        const v = this.tgtobj[b];
        if (v !== expected[c]) failures.push(`${name} entry ${entry} ${b}: JSROOT ${v}, want ${expected[c]}`);
        // CSV gives a float as short as it reads back to that float
        const text = row[c + 1];
        const mine = leaf === 'TLeafO' ? text === 1 : leaf === 'TLeafF' ? Math.fround(text) : text;
        if (mine !== v) failures.push(`${name} entry ${entry} ${b}: q7root ${row[c + 1]}, JSROOT ${v}`);
      });
      ++seen;
    };
    await jsroot.treeProcess(tree, selector);
    check(`${name}: entries JSROOT read`, seen, want.entries);
  }
  const infos = await file.readObject('StreamerInfo;1');
  check('described classes', (infos?.arr ?? []).map(s => s.fName).join(', '), described.join(', '));
} catch (e) {
  failures.push(`JSROOT cannot read ${path}: ${e.message}`);
}
finish('the trees read back identically through JSROOT and q7root');
