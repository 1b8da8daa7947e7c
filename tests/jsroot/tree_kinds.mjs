// Has write_tree_kinds write its trees and reads them back through JSROOT's TSelector: the branch
// and leaf classes, the type letters' unsigned flags, the count leaves, the classes described in
// the StreamerInfo, and every value of every entry against the formula it was written from; then
// the same values through q7root print --json. Any warning JSROOT prints fails the run.
// Usage: node tree_kinds.mjs WRITE_TREE_KINDS Q7ROOT WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { check, failures, finish, loadJsroot } from './harness.mjs';

const [writer, q7root, workdir] = process.argv.slice(2);
if (!writer || !q7root || !workdir) {
  process.stderr.write('usage: node tree_kinds.mjs WRITE_TREE_KINDS Q7ROOT WORKDIR\n');
  process.exit(2);
}
const jsroot = await loadJsroot();

const entries = 3000;
const f32 = Math.fround;
const range = (n, f) => Array.from({ length: n }, (_, j) => f(j));
const text = k => (k === 7 ? 'x'.repeat(300) : `evt-${k}`);
// branch: [branch class, leaf classes (with U for an unsigned one), the value of entry k]
const branches = {
  vB: ['TBranch', 'TLeafB', k => (k % 256) - 128],
  vb: ['TBranch', 'TLeafB U', k => k % 256],
  vS: ['TBranch', 'TLeafS', k => ((k * 37) % 65536) - 32768],
  vs: ['TBranch', 'TLeafS U', k => (k * 37) % 65536],
  vI: ['TBranch', 'TLeafI', k => 7 * k - 3000],
  vi: ['TBranch', 'TLeafI U', k => 4000000000 - k],
  vL: ['TBranch', 'TLeafL', k => 2 ** 40 + k],
  vl: ['TBranch', 'TLeafL U', k => 2 ** 50 + k],
  vF: ['TBranch', 'TLeafF', k => f32(k * 0.25 - 3)],
  vD: ['TBranch', 'TLeafD', k => k / 3],
  vO: ['TBranch', 'TLeafO', k => k % 3 === 0],
  text: ['TBranch', 'TLeafC', text],
  ev: ['TBranch', 'TLeafD TLeafF TLeafF TLeafI TLeafS',
    k => ({ e: k * 0.5, px: k, py: -k, q: (k % 7) - 3, flag: [k % 2, -(k % 5)] })],
  a3: ['TBranch', 'TLeafF', k => range(3, j => f32((k + j) * 0.5))],
  // JSROOT gives a fixed array of two dimensions flat, as the basket holds it
  m23: ['TBranch', 'TLeafI', k => [...range(3, j => k * 10 + j), ...range(3, j => -(k * 10 + j))]],
  n: ['TBranch', 'TLeafI', k => k % 5],
  px: ['TBranch', 'TLeafF', k => range(k % 5, j => f32(k + j * 0.5))],
  pd: ['TBranch', 'TLeafD', k => range(k % 5, j => [k * 10 + j * 2, k * 10 + j * 2 + 1])],
  ns: ['TBranch', 'TLeafS', k => k % 4],
  ph: ['TBranch', 'TLeafL', k => range(k % 4, j => 2 ** 35 + k * 4 + j)],
  // an array of bools: JSROOT, as q7root, gives the numbers 0 and 1
  ob: ['TBranch', 'TLeafO', k => range(k % 4, j => ((k + j) % 3 === 0 ? 1 : 0))],
  wB: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => ((k + j) % 200) - 100)],
  wb: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => (k + j) % 256)],
  wS: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => -(k + j))],
  ws: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => 60000 - j)],
  wI: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => -(k * 4 + j))],
  wi: ['TBranchElement', 'TLeafElement', k => range(k % 4, () => 3000000000 + k)],
  wL: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => 2 ** 45 + k + j)],
  wl: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => 2 ** 52 + k * 4 + j)],
  wF: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => f32(k + j / 4))],
  wD: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => k / 7 + j)],
  // JSROOT gives a vector<bool>'s values as the numbers 0 and 1
  wO: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => (k + j) % 2)],
  wp: ['TBranchElement', 'TLeafElement', k => range(k % 4, j => -k / 3 - j)],
  s: ['TBranchElement', 'TLeafElement', k => (k % 11 === 0 ? '' : `string ${k}`)],
};
const elementClasses = {
  wB: 'vector<char>', wb: 'vector<unsigned char>', wS: 'vector<short>',
  ws: 'vector<unsigned short>', wI: 'vector<int>', wi: 'vector<unsigned int>',
  wL: 'vector<Long64_t>', wl: 'vector<ULong64_t>', wF: 'vector<float>', wD: 'vector<double>',
  wO: 'vector<bool>', wp: 'vector<double>', s: 'string',
};

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const run = spawnSync(writer, [workdir]);
if (run.status !== 0 || run.stderr.length > 0) {
  process.stdout.write(`FAIL write_tree_kinds: status ${run.status}: ${run.stderr}\n`);
  process.exit(1);
}
const path = join(workdir, 'kinds.root');

// A value read back as written: numbers and booleans equal, arrays (typed or not) and objects
// member by member.
function same(got, want) {
  if (Array.isArray(want)) {
    return got !== null && typeof got === 'object' && got.length === want.length &&
      want.every((w, i) => same(got[i], w));
  }
  if (want !== null && typeof want === 'object') {
    return got !== null && typeof got === 'object' &&
      Object.keys(want).every(key => same(got[key], want[key]));
  }
  return got === want;
}

const show = v => JSON.stringify(v, (_, x) => (ArrayBuffer.isView(x) ? Array.from(x) : x));

try {
  const file = await jsroot.openFile(path);
  const tree = await file.readObject('kinds;1');
  check('class', tree._typename, 'TTree');
  check('fEntries', tree.fEntries, entries);
  const byName = Object.fromEntries(tree.fBranches.arr.map(b => [b.fName, b]));
  check('branches', Object.keys(byName).join(' '), Object.keys(branches).join(' '));
  for (const [name, [cls, leaves]] of Object.entries(branches)) {
    const b = byName[name];
    if (!b) continue;
    check(`${name}: class`, b._typename, cls);
    check(`${name}: leaves`, b.fLeaves.arr.map(l => l._typename + (l.fIsUnsigned ? ' U' : '')).join(' '),
      leaves);
    check(`${name}: fEntries`, b.fEntries, entries);
    check(`${name}: several baskets`, b.fWriteBasket > 2, true);
    if (elementClasses[name]) check(`${name}: fClassName`, b.fClassName, elementClasses[name]);
  }
  // a counted array's fLeafCount is its count leaf itself, which keeps the largest count
  for (const [array, count, max] of [['px', 'n', 4], ['pd', 'n', 4], ['ph', 'ns', 3]]) {
    const leaf = byName[array]?.fLeaves.arr[0];
    check(`${array}: fLeafCount`, leaf?.fLeafCount === byName[count]?.fLeaves.arr[0], true);
    check(`${count}: fIsRange, fMaximum`, `${leaf?.fLeafCount?.fIsRange} ${leaf?.fLeafCount?.fMaximum}`,
      `true ${max}`);
  }
  check('text: fLen (the longest string and its 0)', byName.text?.fLeaves.arr[0].fLen, 301);

  const selector = new jsroot.TSelector();
  for (const name of Object.keys(branches)) selector.addBranch(name);
  let seen = 0;
  selector.Process = function (entry) {
    for (const [name, [, , value]] of Object.entries(branches)) {
      const want = value(entry);
      if (!same(this.tgtobj[name], want) && failures.length < 50) {
        failures.push(`entry ${entry} ${name}: JSROOT ${show(this.tgtobj[name])}, want ${show(want)}`);
      }
    }
    ++seen;
  };
  await jsroot.treeProcess(tree, selector);
  check('entries JSROOT read', seen, entries);

  const ntd = await file.readObject('ntd;1');
  check('ntd: class', ntd._typename, 'TNtupleD');
  check('ntd: leaves', ntd.fBranches.arr.map(b => `${b.fName} ${b.fLeaves.arr[0]._typename}`).join(', '),
    'a TLeafD, b TLeafD, c TLeafD');
  const nsel = new jsroot.TSelector();
  for (const c of ['a', 'b', 'c']) nsel.addBranch(c);
  let nseen = 0;
  nsel.Process = function (k) {
    const want = { a: k / 3, b: -k * 1e10, c: k === 0 ? 0 : 1 / k };
    if (!same(this.tgtobj, want) && failures.length < 50) {
      failures.push(`ntd entry ${k}: JSROOT ${show(this.tgtobj)}, want ${show(want)}`);
    }
    ++nseen;
  };
  await jsroot.treeProcess(ntd, nsel);
  check('ntd: entries JSROOT read', nseen, entries);

  const infos = await file.readObject('StreamerInfo;1');
  const described = (infos?.arr ?? []).map(s => s.fName);
  for (const c of ['TNtupleD', 'TBranchElement', 'TLeafElement', 'TLeafB', 'TLeafS', 'TLeafC',
    ...new Set(Object.values(elementClasses).filter(c => c.startsWith('vector<')))]) {
    check(`${c} described`, described.includes(c), true);
  }
} catch (e) {
  failures.push(`JSROOT cannot read ${path}: ${e.stack}`);
}

// the file is sound by the structural check as well
const checked = spawnSync(q7root, ['check', path]);
check('q7root check status', checked.status, 0);
check('q7root check says', checked.stdout.toString().trim(), `${path}: consistent, 0 warnings`);

// and q7root print --json reads every value as JSROOT does: a leaf list as one column per leaf
// ("ev.e"), a fixed array of two dimensions as a list of lists, a bool as 0 or 1
const columns = name => {
  const want = branches[name][2];
  if (name === 'ev') {
    return Object.fromEntries(['e', 'px', 'py', 'q', 'flag'].map(l => [`ev.${l}`, k => want(k)[l]]));
  }
  if (name === 'm23') return { m23: k => [want(k).slice(0, 3), want(k).slice(3)] };
  if (name === 'vO') return { vO: k => (want(k) ? 1 : 0) };
  return { [name]: want };
};
for (const tree of ['kinds', 'ntd']) {
  const r = spawnSync(q7root, ['print', path, tree, '--json'], { maxBuffer: 1 << 28 });
  check(`q7root print ${tree} --json status`, r.status, 0);
  check(`q7root print ${tree} --json standard error`, r.stderr.toString(), '');
  let json = {};
  try {
    json = JSON.parse(r.stdout.toString());
  } catch (e) {
    failures.push(`q7root print ${tree} --json is no JSON: ${e.message}`);
  }
  const wanted = tree === 'ntd'
    ? { a: k => k / 3, b: k => -k * 1e10, c: k => (k === 0 ? 0 : 1 / k) }
    : Object.assign({}, ...Object.keys(branches).map(columns));
  check(`q7root ${tree}: entries`, json.entries, entries);
  check(`q7root ${tree}: columns`, Object.keys(json.columns ?? {}).join(' '), Object.keys(wanted).join(' '));
  for (const [name, want] of Object.entries(wanted)) {
    const got = json.columns?.[name] ?? [];
    for (let k = 0; k < entries && failures.length < 50; ++k) {
      // JSON gives a float as the shortest decimal that reads back to it
      const value = typeof got[k] === 'number' && ['vF', 'ev.px', 'ev.py'].includes(name)
        ? Math.fround(got[k]) : got[k];
      if (!same(value, want(k))) {
        failures.push(`q7root ${tree} entry ${k} ${name}: ${show(got[k])}, want ${show(want(k))}`);
      }
    }
  }
}
finish('every kind of branch reads back through JSROOT as written');
