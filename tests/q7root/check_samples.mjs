// q7root on the files of every histogram class and compression setting the writer has
// (tests/jsroot/write_samples, which prints what they hold): `check` finds each consistent without
// a warning, and `print --csv` shows every cell of every histogram as written, under- and
// overflow included, and `print` its entries.
// Usage: node check_samples.mjs WRITE_SAMPLES Q7ROOT WORKDIR      (exit 0 pass, 1 fail)
import { spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

const [writer, q7root, workdir] = process.argv.slice(2);
if (!writer || !q7root || !workdir) {
  process.stderr.write('usage: node check_samples.mjs WRITE_SAMPLES Q7ROOT WORKDIR\n');
  process.exit(2);
}

const failures = [];
const check = (what, got, want) => {
  if (got !== want) failures.push(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
};
const run = (program, args) => spawnSync(program, args, { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C.UTF-8' } });

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });
const written = run(writer, [workdir]);
if (written.status !== 0) {
  console.log(`FAIL write_samples: status ${written.status}: ${written.stderr}`);
  process.exit(1);
}
const manifest = JSON.parse(written.stdout);

for (const { file: name } of manifest.files) {
  const path = join(workdir, name);
  const checked = run(q7root, ['check', path]);
  check(`${name}: q7root check`, `${checked.status} ${checked.stdout}${checked.stderr}`,
    `0 ${path}: consistent, 0 warnings\n`);

  const csv = run(q7root, ['print', '--csv', path]);
  check(`${name}: q7root print --csv status`, csv.status, 0);
  const [header, ...rows] = csv.stdout.trimEnd().split('\n');
  check(`${name}: csv header`, header, 'histogram,bin,low,high,content,error');
  for (const want of manifest.hist) {
    const what = `${name}: ${want.name}`;
    const cells = rows.filter(r => r.startsWith(`${want.name},`)).map(r => Number(r.split(',')[4]));
    check(`${what} cells`, cells.length, want.cells.length);
    want.cells.forEach((c, bin) => check(`${what} cell ${bin}`, cells[bin], c));
    const printed = run(q7root, ['print', path, want.name]).stdout;
    const entries = /^ {2}entries +(\S+)$/m.exec(printed)?.[1];
    check(`${what} entries`, Number(entries), want.entries);
  }
  check(`${name}: histograms`, new Set(rows.map(r => r.split(',')[0])).size, manifest.hist.length);
  console.log(`${name}: checked and printed`);
}

for (const f of failures) console.log(`FAIL ${f}`);
if (failures.length) process.exit(1);
console.log(`all ${manifest.files.length} files consistent, their cells as written`);
