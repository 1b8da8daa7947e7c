// q7plot's pictures and page in a real browser (headless chromium): the page of a run's
// histograms (N_cls and mu_px, named, titled and binned as q7ana's, written by the tests' own
// write_fixture so that what q7ana fills changes nothing here) loads from disk, draws every
// histogram with JSROOT without an error or a request to anywhere else, shows titles, axis
// titles and statistics, and opens JSROOT's menu on a right-click; every SVG's text has the width
// q7plot measured for it and stays inside the picture, clear of its neighbours, and chromium
// draws each picture as librsvg does.
// The pages of a colour map, a profile (from the JSON fixtures) and an overlay of two files
// draw too, without errors. Screenshots are left in WORKDIR for a person to look at.
// Usage: node page_test.mjs WRITE_FIXTURE WORKDIR      (exit 0 pass, 1 fail, 77 skipped)
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { browser, find_chromium } from './browser.mjs';
import { decode_png, largest_block_difference } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, '..', '..');
const q7plot = join(top, 'tools', 'q7plot', 'q7plot');
const [writer, workdir] = process.argv.slice(2);
if (!writer || !workdir) {
  console.error('usage: node page_test.mjs WRITE_FIXTURE WORKDIR');
  process.exit(2);
}
const chromium = find_chromium();
if (!chromium) {
  console.log('SKIP: chromium is not installed (Debian package chromium)');
  process.exit(77);
}
if (!existsSync(join(top, 'tools', 'q7plot', 'node_modules', 'jsroot'))) {
  console.log('SKIP: JSROOT is missing: run "npm ci --ignore-scripts" in tools/q7plot');
  process.exit(77);
}

const failures = [];
const expect = (ok, what) => {
  if (!ok)
    failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};

rmSync(workdir, { recursive: true, force: true });
mkdirSync(workdir, { recursive: true });

// The lines of write_fixture's input for n events shaped like a run's, the same on every machine:
// a pair of leptons flying apart in one of ten (muons in half of them), hadrons around 40 in the
// others. The first n of a longer run are its first n events.
const run_fills = n => {
  let state = 7;
  const uniform = () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) / 4294967296;
  const lines = [];
  for (let e = 0; e < n; ++e) {
    if (uniform() < 0.1) {
      lines.push('N_cls 2');
      if (uniform() < 0.5) {
        const px = 45 * (2 * uniform() - 1);
        lines.push(`mu_px ${px}`, `mu_px ${-px + (uniform() - 0.5)}`);
      }
    } else {
      lines.push(`N_cls ${Math.floor(16 + 12 * (uniform() + uniform() + uniform() + uniform()))}`);
    }
  }
  return lines.join('\n') + '\n';
};
const write_run = (name, n) => spawnSync(writer, [name], { cwd: workdir, input: run_fills(n), encoding: 'utf8' });
const made = write_run('sample.root', 3000);
if (made.status !== 0) {
  console.log(`FAIL write_fixture exited with ${made.status}: ${made.stderr}`);
  process.exit(1);
}
const rsvg = spawnSync('rsvg-convert', ['--version']).status === 0;
const plotted = spawnSync(process.execPath, [q7plot, 'sample.root', '--html', ...(rsvg ? ['--png'] : [])],
                          { cwd: workdir, encoding: 'utf8' });
if (plotted.status !== 0) {
  console.log(`FAIL q7plot exited with ${plotted.status}: ${plotted.stderr}`);
  process.exit(1);
}

const histograms = [
  { name: 'N_cls', title: 'Anzahl Teilchen im Calo', x: 'particles per event', y: 'entries' },
  { name: 'mu_px', title: 'x-Komponente des Muon-Impulses', x: 'px [GeV]', y: 'entries / 1 GeV' },
];
const offsite = urls => urls.filter(u => !/^(file|data|blob):/.test(u) && u !== 'about:blank');

const b = await browser.start(chromium);
try {
  // --- the page ---
  const page = join(workdir, 'sample.html');
  await b.open(pathToFileURL(page).href);
  const finished = await b.wait_for("document.body && document.body.dataset.status !== 'drawing'", 60);
  expect(finished, 'the page finishes drawing within 60 s');
  const status = await b.evaluate('document.body.dataset.status');
  expect(status === 'drawn', `the page says it has drawn everything (${status})`);
  const drawn = await b.evaluate(`Array.from(document.querySelectorAll('div.plot')).map(d =>
      Array.from(d.querySelectorAll('svg text')).map(t => t.textContent).join('|'))`);
  expect(drawn.length === histograms.length, `one drawing per histogram (${drawn.length})`);
  histograms.forEach((h, i) => {
    const t = drawn[i] ?? '';
    for (const want of [h.title, h.x, h.y, h.name, 'Underflow', 'Overflow'])
      expect(t.includes(want), `${h.name}: the drawing shows '${want}'`);
  });
  expect(b.errors.length === 0, `no JavaScript errors on the page${b.errors.length ? ': ' + b.errors.join('; ') : ''}`);
  const away = offsite(b.requests);
  expect(away.length === 0, `the page asks for nothing beyond itself${away.length ? ': ' + away.join(', ') : ''}`);
  const shot = join(workdir, 'sample_page.png');
  writeFileSync(shot, await b.screenshot());
  console.log(`screenshot of the page: ${shot}`);

  // a right-click in the first frame opens JSROOT's menu, with the log scale in it
  const frame = await b.evaluate(`(() => {
    const box = document.querySelector('#plot-0 .main_layer').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await b.send('Input.dispatchMouseEvent', { ...frame, type, button: 'right', clickCount: 1 }, b.session);
  expect(await b.wait_for("document.querySelector('.jsroot_ctxt_container')", 10), 'a right-click opens the menu');
  const menu = await b.evaluate("document.querySelector('.jsroot_ctxt_container')?.innerText ?? ''");
  for (const item of ['Unzoom all', 'SetLogy', 'Save as'])
    expect(menu.includes(item), `the menu offers '${item}'`);
  const menu_shot = join(workdir, 'sample_page_menu.png');
  writeFileSync(menu_shot, await b.screenshot());
  console.log(`screenshot of the page with its menu: ${menu_shot}`);

  // --- the pictures ---
  for (const h of histograms) {
    const svg = join(workdir, `sample_${h.name}.svg`);
    await b.open(pathToFileURL(svg).href);
    expect(await b.wait_for("document.querySelector('text')", 20), `${h.name}.svg loads`);
    const texts = await b.evaluate(`(() => {
      const r = document.documentElement.getBoundingClientRect();
      return Array.from(document.querySelectorAll('text')).map(t => {
        const box = t.getBoundingClientRect();
        return { s: t.textContent, cls: t.getAttribute('class'), measured: Number(t.dataset.width),
                 shown: t.getComputedTextLength(), font: getComputedStyle(t).fontFamily,
                 left: box.left - r.left, right: box.right - r.left, top: box.top - r.top,
                 bottom: box.bottom - r.top };
      });
    })()`);
    const off_width = texts.filter(t => Math.abs(t.shown - t.measured) > 0.02 * t.measured + 0.5);
    expect(texts.length > 20 && off_width.length === 0,
           `${h.name}.svg: the browser sets every text to q7plot's measured width` +
           off_width.map(t => ` ['${t.s}' ${t.shown.toFixed(1)} px, measured ${t.measured}]`).join(''));
    const outside = texts.filter(t => t.left < 0 || t.top < 0 || t.right > 800 || t.bottom > 600);
    expect(outside.length === 0, `${h.name}.svg: every text lies inside the picture` +
           outside.map(t => ` ['${t.s}']`).join(''));
    const stats = texts.filter(t => t.cls === 'stats').slice(1);
    let clear = stats.length === 10;
    for (let i = 0; i + 1 < stats.length; i += 2)
      clear &&= stats[i].right + 8 <= stats[i + 1].left;
    expect(clear, `${h.name}.svg: every statistics value stands clear of its label`);
    const shot_svg = join(workdir, `sample_${h.name}_chromium.png`);
    const seen = await b.screenshot({ x: 0, y: 0, width: 800, height: 600 });
    writeFileSync(shot_svg, seen);
    console.log(`screenshot of ${h.name}.svg: ${shot_svg}`);
    if (rsvg) {
      // librsvg's picture (q7plot's PNG) and chromium's agree to a few px everywhere
      const png = join(workdir, `sample_${h.name}.png`);
      const d = largest_block_difference(decode_png(seen), decode_png(readFileSync(png)), 10);
      expect(d.difference < 0.1, `${h.name}: chromium and librsvg draw the same picture ` +
             `(largest difference ${d.difference.toFixed(3)} in the 10 px square at ${d.x}, ${d.y})`);
    } else {
      console.log('rsvg-convert is not installed: chromium\'s pictures are not compared with librsvg\'s');
    }
  }
  expect(b.errors.length === 0, `no errors while showing the pictures${b.errors.length ? ': ' + b.errors.join('; ') : ''}`);

  // --- the pages of the other kinds ---
  const half = write_run('half.root', 1000);
  expect(half.status === 0, `write_fixture writes half.root${half.status === 0 ? '' : ': ' + half.stderr}`);
  const made_pages = [
    [['--from-json', join(here, 'fixtures', 'th2.json'), '--html', '--out', '.'], 'th2.html', ['m', 'μμ', '20']],
    [['--from-json', join(here, 'fixtures', 'profile.json'), '--html', '--out', '.'], 'profile.html', ['eta_vs_phi', 'φ [rad]']],
    [['sample.root', 'half.root', '--overlay', 'mu_px', '--html'], 'sample+half_mu_px.html', ['x-Komponente des Muon-Impulses']],
  ];
  for (const [args, name, shown] of made_pages) {
    const r = spawnSync(process.execPath, [q7plot, ...args], { cwd: workdir, encoding: 'utf8' });
    expect(r.status === 0, `q7plot ${args.join(' ')} writes ${name}${r.status === 0 ? '' : ': ' + r.stderr}`);
    b.errors.length = 0;
    await b.open(pathToFileURL(join(workdir, name)).href);
    await b.wait_for("document.body && document.body.dataset.status !== 'drawing'", 60);
    const state = await b.evaluate('document.body.dataset.status');
    expect(state === 'drawn', `${name} draws (${state})`);
    const t = await b.evaluate("Array.from(document.querySelectorAll('div.plot svg text')).map(t => t.textContent).join('|')");
    for (const want of shown)
      expect(t.includes(want), `${name}: the drawing shows '${want}'`);
    expect(b.errors.length === 0, `${name}: no JavaScript errors${b.errors.length ? ': ' + b.errors.join('; ') : ''}`);
    const shot_page = join(workdir, name.replace(/\.html$/, '_page.png'));
    writeFileSync(shot_page, await b.screenshot());
    console.log(`screenshot of ${name}: ${shot_page}`);
  }
} finally {
  await b.close();
}
if (failures.length) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}
console.log('page and pictures pass in chromium');
