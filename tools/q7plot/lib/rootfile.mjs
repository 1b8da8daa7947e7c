// Checks a ROOT file before anything reads its objects: the header, then every record from the
// first to the file's end, each compressed block inflated and its checksum verified. A damaged
// file fails here with one sentence on what is wrong and where, instead of deep inside a reader.
import { readFileSync, statSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export class damaged_file extends Error {}

// File header, small layout (large: fVersion >= 1000000, the seeks 8 bytes):
// 0..3 "root" | 4..7 fVersion | 8..11 fBEGIN | 12..15 fEND | ... (see below)
function read_header(bytes) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const version = v.getInt32(4);
  const large = version >= 1000000;
  return {
    begin: v.getInt32(8),
    end: large ? Number(v.getBigInt64(12)) : v.getInt32(12),
  };
}

// Key header: 0..3 fNbytes | 4..5 fVersion | 6..9 fObjlen | 10..13 fDatime | 14..15 fKeylen |
// 16..17 fCycle | fSeekKey, fSeekPdir (4 bytes each, 8 from version 1000) | class, name, title
function read_key(bytes, at) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const key = {
    at,
    nbytes: v.getInt32(at),
    version: v.getInt16(at + 4),
    objlen: v.getInt32(at + 6),
    keylen: v.getInt16(at + 14),
    cycle: v.getInt16(at + 16),
  };
  if (key.nbytes <= 0 || key.keylen < 26 || key.keylen > key.nbytes)
    return key;
  let p = at + (key.version > 1000 ? 34 : 26);
  const string = () => {
    let n = bytes[p++];
    if (n === 255) {
      n = v.getInt32(p);
      p += 4;
    }
    const s = bytes.subarray(p, p + n).toString('latin1');
    p += n;
    return s;
  };
  key.class_name = string();
  key.name = string();
  key.title = string();
  return key;
}

/// Inflates a compressed payload (blocks of 9-byte header + data) and checks that the pieces add
/// up; returns a description of the fault or null. Only zlib blocks carry a checksum that is
/// verified here; the other algorithms' blocks are checked for their sizes alone.
function check_payload(bytes, key) {
  let p = key.at + key.keylen;
  const stop = key.at + key.nbytes;
  let inflated = 0;
  while (p < stop) {
    if (p + 9 > stop)
      return 'a compressed block header is cut short';
    const tag = bytes.subarray(p, p + 2).toString('latin1');
    const packed = bytes[p + 3] | (bytes[p + 4] << 8) | (bytes[p + 5] << 16);
    const size = bytes[p + 6] | (bytes[p + 7] << 8) | (bytes[p + 8] << 16);
    if (p + 9 + packed > stop)
      return 'a compressed block runs past the end of its record';
    if (tag === 'ZL') {
      let out;
      try {
        // never more than the block says it holds, whatever its data would inflate to
        out = inflateSync(bytes.subarray(p + 9, p + 9 + packed), { maxOutputLength: Math.max(size, 1) });
      } catch (e) {
        if (e.code === 'ERR_BUFFER_TOO_LARGE')
          return `a compressed block inflates to more than its ${size} bytes`;
        return `its compressed data is corrupt (${e.message})`;
      }
      if (out.length !== size)
        return `a compressed block inflates to ${out.length} bytes instead of ${size}`;
    } else if (!['XZ', 'L4', 'ZS', 'CS'].includes(tag)) {
      return `a compressed block has the unknown kind '${tag.replace(/[^ -~]/g, '?')}'`;
    }
    inflated += size;
    p += 9 + packed;
  }
  return inflated === key.objlen ? null : `its blocks hold ${inflated} bytes instead of ${key.objlen}`;
}

/// The keys of the file (class, name, title, cycle) after checking every record; throws
/// damaged_file, or an Error from the file system, with a message that completes
/// "'FILE' ...".
export function check_root_file(name) {
  if (statSync(name).isDirectory())
    throw new damaged_file('is a folder, not a ROOT file');
  const bytes = readFileSync(name);
  if (bytes.length === 0)
    throw new damaged_file('is empty (0 bytes), not a ROOT file');
  if (bytes.length < 4 || bytes.subarray(0, 4).toString('latin1') !== 'root')
    throw new damaged_file('is not a ROOT file (it does not start with "root")');
  if (bytes.length < 64)
    throw new damaged_file(`is cut short: only ${bytes.length} bytes, less than a ROOT file's header`);
  const { begin, end } = read_header(bytes);
  if (begin < 64 || end < begin)
    throw new damaged_file('is damaged: its header is not a ROOT file header');
  if (bytes.length < end)
    throw new damaged_file(`is cut short: ${bytes.length} of its ${end} bytes are there`);
  const keys = [];
  for (let at = begin; at < end;) {
    if (at + 4 > end)
      throw new damaged_file(`is damaged: a record at byte ${at} is cut short`);
    const n = bytes.readInt32BE(at);
    if (n < 0) { // a hole left by a deleted record: its size, negated
      at -= n;
      continue;
    }
    if (at + 26 > end || n < 26 || at + n > end)
      throw new damaged_file(`is damaged: the record at byte ${at} does not fit in the file`);
    const key = read_key(bytes, at);
    const what = key.name === undefined ? `the record at byte ${at}` : `the record of ${key.name} (at byte ${at})`;
    if (key.name === undefined || key.objlen < 0)
      throw new damaged_file(`is damaged: ${what} has a broken header`);
    if (key.objlen > key.nbytes - key.keylen) {
      const fault = check_payload(bytes, key);
      if (fault)
        throw new damaged_file(`is damaged: ${what}: ${fault}`);
    }
    keys.push(key);
    at += n;
  }
  return keys;
}
