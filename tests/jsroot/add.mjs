// q7root add read back by JSROOT: the files of every class that write_classes makes (TH1D,
// TH1I, TH2F, TH2D, TProfile, variable bins), the same histograms twice, added; JSROOT must find
// each one of the sum with the class, binning and title of the input and every cell, squared
// weight, entry count, statistics sum and profile bin entry doubled (exactly: x + x is 2x). Then
// the trees of write_trees added to themselves: JSROOT must read each one with twice its entries,
// entry N + k the same as entry k, in several baskets per branch.
// Usage: node add.mjs WRITE_CLASSES Q7ROOT WORKDIR WRITE_TREES (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot } from './harness.mjs';

const [writeClasses, q7root, workdir, writeTrees] = process.argv.slice(2);
if (!writeClasses || !q7root || !workdir || !writeTrees) {
  process.stderr.write('usage: node add.mjs WRITE_CLASSES Q7ROOT WORKDIR WRITE_TREES\n');
  process.exit(2);
}
const jsroot = await loadJsroot();

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const made = spawnSync(writeClasses, [workdir]);
check('write_classes exit status', made.status, 0);
const add = spawnSync(q7root, ['add', 'sum.root', 'classes0.root', 'classes1.root'], { cwd: workdir });
check('q7root add exit status', add.status, 0);
check('q7root add standard error', add.stderr.toString(), '');

const one = await jsroot.openFile(join(workdir, 'classes0.root'));
const sum = await jsroot.openFile(join(workdir, 'sum.root'));
const names = file => file.fKeys.filter(k => k.fName !== 'StreamerInfo').map(k => `${k.fClassName} ${k.fName}`);
check('keys of the sum', names(sum).join(', '), names(one).join(', '));

const doubled = ['fArray', 'fSumw2', 'fBinEntries', 'fBinSumw2'];
const sums = ['fEntries', 'fTsumw', 'fTsumw2', 'fTsumwx', 'fTsumwx2', 'fTsumwy', 'fTsumwy2', 'fTsumwxy'];
const kept = ['_typename', 'fTitle', 'fNcells', 'fErrorMode', 'fYmin', 'fYmax'];
for (const key of one.fKeys.filter(k => k.fName !== 'StreamerInfo')) {
  const a = await one.readObject(`${key.fName};1`);
  const s = await sum.readObject(`${key.fName};1`);
  const what = key.fName;
  for (const m of kept) check(`${what} ${m}`, s[m], a[m]);
  for (const axis of ['fXaxis', 'fYaxis']) {
    for (const m of ['fNbins', 'fXmin', 'fXmax', 'fTitle']) check(`${what} ${axis}.${m}`, s[axis][m], a[axis][m]);
    check(`${what} ${axis}.fXbins`, JSON.stringify(Array.from(s[axis].fXbins)), JSON.stringify(Array.from(a[axis].fXbins)));
  }
  for (const m of sums) if (m in a) check(`${what} ${m}`, s[m], 2 * a[m]);
  for (const m of doubled) {
    if (!(m in a)) continue;
    const want = Array.from(a[m], v => 2 * v);
    const got = Array.from(s[m] ?? []);
    check(`${what} ${m} length`, got.length, want.length);
    const first = want.findIndex((v, i) => got[i] !== v);
    if (first >= 0) check(`${what} ${m}[${first}]`, got[first], want[first]);
  }
}
const infos = await sum.readObject('StreamerInfo;1');
check('the sum describes its classes', (infos?.arr ?? []).length > 0, true);

// the trees: trees.root twice gives each tree twice its entries, the second half as the first
const made_trees = spawnSync(writeTrees, [workdir]);
check('write_trees exit status', made_trees.status, 0);
const twice = spawnSync(q7root, ['add', 'twice.root', 'trees.root', 'trees.root'], { cwd: workdir });
check('q7root add of trees exit status', twice.status, 0);
check('q7root add of trees standard error', twice.stderr.toString(), '');
const trees = await jsroot.openFile(join(workdir, 'trees.root'));
const doubledTrees = await jsroot.openFile(join(workdir, 'twice.root'));
const rowsOf = async (tree) => {
  const rows = [];
  const selector = new jsroot.TSelector();
  for (const b of tree.fBranches.arr) selector.addBranch(b.fName);
  selector.Process = function () { rows.push(tree.fBranches.arr.map(b => this.tgtobj[b.fName])); };
  await jsroot.treeProcess(tree, selector);
  return rows;
};
for (const name of ['t', 'nt', 'd/sub']) {
  const a = await trees.readObject(`${name};1`);
  const s = await doubledTrees.readObject(`${name};1`);
  check(`${name}: class`, s._typename, a._typename);
  check(`${name}: title`, s.fTitle, a.fTitle);
  check(`${name}: fEntries`, s.fEntries, 2 * a.fEntries);
  check(`${name}: branches`, s.fBranches.arr.map(b => `${b.fName} ${b.fLeaves.arr[0]._typename}`).join(', '),
    a.fBranches.arr.map(b => `${b.fName} ${b.fLeaves.arr[0]._typename}`).join(', '));
  check(`${name}: several baskets per branch`, s.fBranches.arr.every(b => b.fWriteBasket > 5), true);
  const want = await rowsOf(a);
  const got = await rowsOf(s);
  check(`${name}: entries JSROOT read`, got.length, 2 * want.length);
  const first = got.findIndex((row, k) => JSON.stringify(row) !== JSON.stringify(want[k % want.length]));
  if (first >= 0) check(`${name}: entry ${first}`, JSON.stringify(got[first]), JSON.stringify(want[first % want.length]));
}
finish(`${names(one).length} histograms of every class added, and trees appended, read back by JSROOT`);
