// Reads the 8-bit PNGs that chromium and rsvg-convert write (grey, RGB, with or without alpha,
// not interlaced) into darkness per pixel, and compares two pictures block by block.
import { inflateSync } from 'node:zlib';

/// { width, height, dark }: dark[y * width + x] from 0 (white) to 1 (black), alpha ignored.
export function decode_png(bytes) {
  if (bytes.toString('latin1', 1, 4) !== 'PNG')
    throw new Error('not a PNG');
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') {
      width = bytes.readUInt32BE(at + 8);
      height = bytes.readUInt32BE(at + 12);
      if (bytes[at + 16] !== 8 || bytes[at + 20] !== 0)
        throw new Error('only 8-bit, not interlaced PNGs');
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[bytes[at + 17]];
    } else if (type === 'IDAT') {
      idat.push(bytes.subarray(at + 8, at + 8 + length));
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const colours = channels >= 3 ? 3 : 1;
  const dark = new Float64Array(width * height);
  let prev = new Uint8Array(stride);
  let row = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const line = y * (stride + 1);
    const filter = raw[line];
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) {
        p = a;
      } else if (filter === 2) {
        p = b;
      } else if (filter === 3) {
        p = (a + b) >> 1;
      } else if (filter === 4) {
        const q = a + b - c;
        const [pa, pb, pc] = [Math.abs(q - a), Math.abs(q - b), Math.abs(q - c)];
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (raw[line + 1 + i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      let sum = 0;
      for (let k = 0; k < colours; ++k)
        sum += row[x * channels + k];
      dark[y * width + x] = 1 - sum / (colours * 255);
    }
    [prev, row] = [row, prev];
  }
  return { width, height, dark };
}

/// The largest difference in mean darkness between the same block x block squares of two
/// pictures of one size: a text a few px away from its place in the other shows as 0.15 or more,
/// the two renderers' different smoothing of the same drawing as 0.05 or less.
export function largest_block_difference(one, other, block) {
  let largest = { difference: 0, x: 0, y: 0 };
  for (let by = 0; by + block <= one.height; by += block) {
    for (let bx = 0; bx + block <= one.width; bx += block) {
      let d = 0;
      for (let y = by; y < by + block; ++y)
        for (let x = bx; x < bx + block; ++x)
          d += one.dark[y * one.width + x] - other.dark[y * other.width + x];
      d = Math.abs(d) / (block * block);
      if (d > largest.difference)
        largest = { difference: d, x: bx, y: by };
    }
  }
  return largest;
}
