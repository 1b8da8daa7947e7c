// What the JSROOT round trips share: their two arguments, JSROOT itself (or exit 77 when it is not
// installed), the checks, and the end of the run, where any warning JSROOT printed is a failure.
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const here = dirname(fileURLToPath(import.meta.url));

/// The program to run and the work folder, from the command line of SCRIPT.
export function programAndWorkdir(script, program) {
  const [exe, workdir] = process.argv.slice(2);
  if (!exe || !workdir) {
    process.stderr.write(`usage: node ${script} ${program} WORKDIR\n`);
    process.exit(2);
  }
  return [exe, workdir];
}

// JSROOT comes from q7plot's node modules: one install serves the tool and these tests.
const q7plot_dir = join(here, '..', '..', 'tools', 'q7plot');

export async function loadJsroot() {
  try {
    return await import(pathToFileURL(join(q7plot_dir, 'lib', 'jsroot.mjs')).href);
  } catch (e) {
    if (e.code !== 'ERR_MODULE_NOT_FOUND') throw e;
    console.log(`SKIP: JSROOT is not installed; run "npm ci --ignore-scripts" in ${q7plot_dir}`);
    process.exit(77);
  }
}

const warnings = [];
for (const level of ['warn', 'error']) {
  console[level] = (...args) => warnings.push(`${level}: ${args.join(' ')}`);
}

export const failures = [];
export const check = (what, got, want) => {
  if (got !== want) failures.push(`${what}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
};

/// Prints every failure and exits 1, or prints the summary line.
export function finish(summary) {
  for (const w of warnings) failures.push(`JSROOT ${w}`);
  if (failures.length) {
    for (const f of failures) process.stdout.write(`FAIL ${f}\n`);
    process.exit(1);
  }
  console.log(summary);
}
