// Where q7plot's histograms come from: q7root print --json, the project's one reader of ROOT
// files, run on the file through an open descriptor (so that a name in any bytes reaches it and
// a FIFO or device is refused before anything waits on it); or a JSON document of that form.
import { attach_fits } from './fits.mjs';
import { constants as buffer_constants } from 'node:buffer';
import { spawnSync } from 'node:child_process';
import { accessSync, closeSync, constants, fstatSync, openSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

export class failure extends Error {
  constructor(message, status = 1) {
    super(message);
    this.status = status;
  }
}

/// The command line's arguments as bytes, as the system passed them: node decodes process.argv
/// as UTF-8 and turns any other byte into U+FFFD, which would name another file. Linux keeps
/// the bytes in /proc/self/cmdline; elsewhere the decoded strings stand.
export function argv_bytes() {
  const decoded = process.argv.slice(2);
  try {
    const all = readFileSync('/proc/self/cmdline');
    const parts = [];
    for (let at = 0; at < all.length;) {
      const end = all.indexOf(0, at);
      parts.push(all.subarray(at, end < 0 ? all.length : end));
      at = end < 0 ? all.length : end + 1;
    }
    const mine = parts.slice(parts.length - decoded.length);
    if (mine.length === decoded.length && mine.every((b, i) => b.toString() === decoded[i]))
      return mine.map(b => Buffer.from(b));
  } catch {
    // no /proc: the strings it is
  }
  return decoded.map(s => Buffer.from(s));
}

/// A name for messages: its bytes as UTF-8, anything else shown as U+FFFD.
export const shown = name => (Buffer.isBuffer(name) ? name.toString() : name);

const executable = path => {
  try {
    accessSync(path, constants.X_OK);
    return statSync(path).isFile();
  } catch {
    return false;
  }
};

/// The q7root program: $Q7ROOT when set; else the one beside q7plot (an installed bin folder);
/// else the build folder of the source tree q7plot lives in.
export function find_q7root(here) {
  const from_env = process.env.Q7ROOT;
  if (from_env) {
    if (!executable(from_env))
      throw new failure(`Q7ROOT=${from_env} is not an executable program (it should name q7root)`);
    return from_env;
  }
  const tried = [join(here, 'q7root'), join(here, '..', '..', 'build', 'q7root')];
  const found = tried.find(executable);
  if (!found)
    throw new failure(`cannot find q7root, which reads the ROOT files for q7plot (tried ${tried.join(', ')}): ` +
                      'build it (cmake --preset default && cmake --build build) or set Q7ROOT=path');
  return found;
}

const kind_of = s =>
  s.isFIFO() ? 'a FIFO' : s.isCharacterDevice() || s.isBlockDevice() ? 'a device' : s.isSocket() ? 'a socket' : 'not a regular file';

/// The document q7root print --json gives for the ROOT file name (bytes), every histogram in it.
export function read_root_file(q7root, name) {
  let fd;
  try {
    // looked at before it is opened: opening a FIFO would wait for a writer
    const s = statSync(name);
    if (s.isDirectory())
      throw new failure(`'${shown(name)}' is a folder, not a ROOT file`);
    if (!s.isFile())
      throw new failure(`'${shown(name)}' is ${kind_of(s)}, not a ROOT file: q7plot reads regular files only`);
    // and again after, in case it was swapped for one meanwhile (O_NONBLOCK: never waits)
    fd = openSync(name, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOCTTY);
    if (!fstatSync(fd).isFile())
      throw new failure(`'${shown(name)}' is not a regular file, not a ROOT file: q7plot reads regular files only`);
  } catch (e) {
    if (fd !== undefined)
      closeSync(fd);
    if (e instanceof failure)
      throw e;
    if (e.code === 'ENOENT')
      throw new failure(`cannot read '${shown(name)}': no such file`);
    throw new failure(`cannot read '${shown(name)}': ${reason(e)}`);
  }
  const via = '/dev/fd/3';
  let r;
  try {
    r = spawnSync(q7root, ['print', '--json', '--', via],
                  { stdio: ['ignore', 'pipe', 'pipe', fd], maxBuffer: 2 ** 31 - 1 });
  } finally {
    closeSync(fd);
  }
  const said = r.stderr ? r.stderr.toString().trim().replace(/^q7root: /gm, '').split(via).join(shown(name)) : '';
  const too_large = `'${shown(name)}' is too large for q7plot to draw: its histograms take more than ` +
                    `${Math.floor(buffer_constants.MAX_STRING_LENGTH / 2 ** 20)} MB as JSON (q7root print --json)`;
  if (r.error?.code === 'ENOBUFS')
    throw new failure(too_large);
  if (r.error)
    throw new failure(`cannot run ${q7root}: ${reason(r.error)}`);
  if (r.status !== 0 || said)
    throw new failure(said ? said.split('\n')[0] : `q7root ended with status ${r.status} on '${shown(name)}'`);
  if (r.stdout.length > buffer_constants.MAX_STRING_LENGTH)
    throw new failure(too_large);
  return parse_document(r.stdout.toString(), shown(name));
}

/// A document of q7root print --json's form, from a file (q7plot --from-json).
export function read_json_file(name) {
  let text;
  try {
    text = readFileSync(name, 'utf8');
  } catch (e) {
    throw new failure(e.code === 'ENOENT' ? `cannot read '${shown(name)}': no such file`
                                          : `cannot read '${shown(name)}': ${reason(e)}`);
  }
  return parse_document(text, shown(name));
}

function parse_document(text, where) {
  let doc;
  try {
    doc = JSON.parse(text);
  } catch (e) {
    throw new failure(`'${where}' is not a JSON document of q7root print --json: ${e.message}`);
  }
  if (!doc || !Array.isArray(doc.histograms))
    throw new failure(`'${where}' is not a JSON document of q7root print --json: it has no "histograms" list`);
  doc.histograms.forEach(h => check_histogram(h, where));
  if (doc.canvases !== undefined && !Array.isArray(doc.canvases))
    throw new failure(`'${where}' is not a JSON document of q7root print --json: its "canvases" is no list`);
  doc.histograms.canvases = doc.canvases ?? [];
  return attach_fits(doc); // the histograms, with their functions and the file's graphs (fits.mjs)
}

/// What the drawing relies on: as many cells as the axes make, edges that rise.
function check_histogram(h, where) {
  const bad = what => new failure(`'${where}' holds a damaged histogram ${h?.path ?? '?'}: ${what}`);
  if (!h || typeof h.path !== 'string' || typeof h.class !== 'string' || !Array.isArray(h.axes) || h.axes.length === 0)
    throw bad('path, class or axes missing');
  let cells = 1;
  for (const a of h.axes) {
    if (!Array.isArray(a.edges) || a.edges.length < 2 || !a.edges.every((e, i) => i === 0 || e > a.edges[i - 1]))
      throw bad('axis edges that do not rise');
    cells *= a.edges.length + 1;
  }
  for (const member of ['contents', 'errors'])
    if (!Array.isArray(h[member]) || h[member].length !== cells)
      throw bad(`${member} do not hold the ${cells} cells of its axes`);
  if (h.bin_entries && h.bin_entries.length !== cells)
    throw bad(`bin_entries do not hold the ${cells} cells of its axes`);
}

/// The system's reason in a file system error, without node's code and call around it.
export const reason = e => e.message.replace(/^[A-Z0-9_]+: /, '').replace(/, \w+ '.*$/, '');

