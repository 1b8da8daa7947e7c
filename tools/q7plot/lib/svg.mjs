// Draws histograms as SVG pictures the way ROOT draws them: the title on top, the frame with its
// axes, the statistics box at the top right; a TH1 as its outline, a TH2 as a colour map with
// its colour scale (ROOT's COLZ in the default palette, kBird), a profile as points with error
// bars, and one histogram of several files as outlines in ROOT's line colours with a legend.
// Every text is placed by its own x and y (the baseline's start) from measured widths, and
// nothing else decides where it goes (no anchors, baselines or shifts that some renderers
// ignore), so a browser, librsvg and a PDF made from it agree; a title's markup (indices, Greek
// letters) is laid out the same way, each piece a tspan at its own place. Each text carries its
// width as data-width, for checking.
import { root_colour } from './colours.mjs';
import { curve, fit_rows } from './fits.mjs';
import { axis_titles, kind, name_of, statistics } from './histogram.mjs';
import { layout } from './markup.mjs';
import { format_g } from './histogram.mjs';
import { ascent, cap_height, descent, font_family, text_width } from './text.mjs';

export const width = 800; // px, the picture's size
export const height = 600;

const size = { title: 24, label: 16, axis_title: 17, stats: 15 }; // px
const gap = 8;                                                     // px, between neighbours
// ROOT's colours 1, 2, 4, 6, 8, 9, 28, 30, 38, 46: the lines of an overlay, in this order
export const overlay_colours = ['#000000', '#ff0000', '#0000ff', '#ff00ff', '#59d454', '#5954d8',
  '#7f664c', '#339933', '#6699cc', '#cc3333'];

/// A text item: baseline start (x, y), size, and the text; rotated by -90 degrees about its
/// start when up is set. Titles are ROOT's markup; names, numbers and labels are plain text.
const marked_up = new Set(['title', 'xtitle', 'ytitle', 'legendlabel']);
function text(x, y, px, s, cls, up = false) {
  if (!marked_up.has(cls))
    return { x, y, px, s, cls, up, set: null, w: text_width(s, px) };
  const set = layout(s, px);
  const plain = set.bars.length === 0 && set.runs.length <= 1 && (set.runs[0]?.s ?? '') === s;
  return { x, y, px, s, cls, up, set: plain ? null : set, w: plain ? text_width(s, px) : set.width };
}
const measure = (s, px, cls = 'title') => text(0, 0, px, s, cls).w;

/// Axis ticks at multiples of 1, 2 or 5 times a power of ten, at most max_steps steps apart
/// over [lo, hi]; minor ticks in between.
export function ticks(lo, hi, max_steps) {
  const raw = (hi - lo) / max_steps;
  const power = 10 ** Math.floor(Math.log10(raw));
  const mantissa = [1, 2, 5, 10].find(m => m * power >= raw * (1 - 1e-9));
  const step = mantissa * power;
  const minor_per_step = mantissa === 2 ? 4 : 5;
  const first = Math.ceil(lo / step - 1e-9);
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  const major = [];
  for (let i = first; i * step <= hi + step * 1e-9; ++i)
    major.push({ value: i * step, label: (i * step).toFixed(decimals).replace(/^-(0\.?0*)$/, '$1') });
  const minor = [];
  const minor_step = step / minor_per_step;
  for (let i = Math.ceil(lo / minor_step - 1e-9); i * minor_step <= hi + minor_step * 1e-9; ++i)
    if (i % minor_per_step !== 0)
      minor.push(i * minor_step);
  return { major, minor };
}

const round = v => Math.round(v * 100) / 100;

function escape(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/// The SVG of a text: plain text as it is, markup as a tspan per piece at its place, and the
/// bars of #bar and #sqrt as lines (turned with the text).
function emit(t) {
  const turn = t.up ? ` transform="rotate(-90 ${round(t.x)} ${round(t.y)})"` : '';
  const head = `<text x="${round(t.x)}" y="${round(t.y)}" font-size="${t.px}" data-width="${round(t.w)}"${turn}` +
               ` class="${t.cls}">`;
  if (!t.set)
    return `${head}${escape(t.s)}</text>`;
  const spans = t.set.runs.map(r => `<tspan x="${round(t.x + r.dx)}" y="${round(t.y - r.dy)}" ` +
                                    `font-size="${round(r.px)}">${escape(r.s)}</tspan>`);
  const bars = t.set.bars.map(b => `<path class="markup" d="M${round(t.x + b.x0)},${round(t.y - b.dy)}` +
                                   `H${round(t.x + b.x1)}" stroke="#000000" stroke-width="${round(b.w)}"${turn}/>`);
  return [`${head}${spans.join('')}</text>`, ...bars].join('\n');
}

// ROOT's kBird: the palette's stops and their colours, 255 colours between them.
const bird = {
  stops: [0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0],
  red: [0.2082, 0.0592, 0.0780, 0.0232, 0.1802, 0.5301, 0.8186, 0.9956, 0.9764],
  green: [0.1664, 0.3599, 0.5041, 0.6419, 0.7178, 0.7492, 0.7328, 0.7862, 0.9832],
  blue: [0.5293, 0.8684, 0.8385, 0.7914, 0.6425, 0.4662, 0.3499, 0.1968, 0.0539],
};
const palette_size = 255;
const contours = 20; // ROOT's default number of colour levels (gStyle->GetNumberContours())

/// The palette's colour i of 255, as "#rrggbb".
export function bird_colour(i) {
  const f = i / (palette_size - 1);
  let k = 0;
  while (k + 2 < bird.stops.length && f > bird.stops[k + 1])
    ++k;
  const t = (f - bird.stops[k]) / (bird.stops[k + 1] - bird.stops[k]);
  const mix = c => Math.round(255 * (c[k] + (c[k + 1] - c[k]) * t));
  return '#' + [bird.red, bird.green, bird.blue].map(c => mix(c).toString(16).padStart(2, '0')).join('');
}

/// The colour of level l (0..19) of the 20, as ROOT picks it from the palette.
const level_colour = l => bird_colour(Math.min(palette_size - 1, Math.floor(((l + 0.99) * palette_size) / contours)));

/// A picture being drawn: its texts, its black lines (SVG path data), the frame.
export class picture {
  /// h gives the titles; the frame spans x_range and y_range (logy: y in decades); right is
  /// the frame's right end (default 80 px from the picture's), size the picture's {w, h}.
  constructor(h, x_range, y_range, right = null, size_px = { w: width, h: height }, opts = {}) {
    this.w = size_px.w;
    this.h = size_px.h;
    this.logy = Boolean(opts.logy);
    // a log x axis needs a positive start: the first decade below the end when it has none
    this.logx = Boolean(opts.logx) && x_range[1] > 0;
    if (this.logx && !(x_range[0] > 0))
      x_range = [Math.min(x_range[1] / 1e3, 10 ** Math.floor(Math.log10(x_range[1]) - 2)), x_range[1]];
    this.texts = [];
    this.lines = [];
    this.shapes = []; // what is drawn inside the frame, under it
    this.extra = [];  // what is drawn over everything: the statistics box, the legend
    [this.x_lo, this.x_hi] = x_range;
    [this.y_lo, this.y_hi] = y_range;
    this.y_ticks = this.logy ? log_ticks(this.y_lo, this.y_hi) : ticks(this.y_lo, this.y_hi, 8);
    this.y_label_width = Math.max(...this.y_ticks.major.map(t => text_width(t.label, size.label)));
    // room on the left for the y labels and the y title, below for the x labels and the x
    // title, above for the title
    this.x0 = Math.max(96, Math.ceil(gap + (ascent + descent) * size.axis_title + gap + this.y_label_width + gap));
    this.x1 = right ?? this.w - 80;
    this.y0 = 60;
    this.y1 = this.h - 72;
    // a pad's margins (left, right, bottom, top) larger than the room the texts take shrink the
    // frame, as SetLeftMargin does in ROOT; smaller ones leave the texts their room
    const m = Array.isArray(opts.margins) && opts.margins.length === 4 && opts.margins.every(finite) ? opts.margins : null;
    if (m) {
      this.x0 = Math.max(this.x0, Math.round(m[0] * this.w));
      this.x1 = Math.min(this.x1, Math.round((1 - m[1]) * this.w));
      this.y0 = Math.max(this.y0, Math.round(m[3] * this.h));
      this.y1 = Math.min(this.y1, Math.round((1 - m[2]) * this.h));
      if (!(this.x1 - this.x0 >= 20 && this.y1 - this.y0 >= 20))
        [this.x0, this.x1, this.y0, this.y1] = [this.x0, right ?? this.w - 80, 60, this.h - 72];
    }
    this.titles = opts.titles ?? axis_titles(h);
    if (opts.title !== false)
      this.add_title(h.title);
    this.add_axes();
    if (opts.gridx || opts.gridy)
      this.add_grid(Boolean(opts.gridx), Boolean(opts.gridy));
  }

  /// ROOT's grid (SetGrid): dotted lines across the frame at the major ticks, under the drawing.
  add_grid(gridx, gridy) {
    let d = '';
    if (gridx)
      for (const t of (this.logx ? log_ticks(this.x_lo, this.x_hi) : ticks(this.x_lo, this.x_hi, 10)).major)
        d += `M${round(this.fx(t.value))},${this.y0}V${this.y1}`;
    if (gridy)
      for (const t of this.y_ticks.major)
        d += `M${this.x0},${round(this.fy(t.value))}H${this.x1}`;
    this.shapes.push(`<path class="grid" d="${d}" fill="none" stroke="#000000" stroke-width="0.5" stroke-dasharray="1,3"/>`);
  }

  fx(v) {
    if (this.logx) {
      const at = Math.log10(Math.max(v, this.x_lo));
      return this.x0 + ((at - Math.log10(this.x_lo)) / (Math.log10(this.x_hi) - Math.log10(this.x_lo))) * (this.x1 - this.x0);
    }
    return this.x0 + ((v - this.x_lo) / (this.x_hi - this.x_lo)) * (this.x1 - this.x0);
  }
  fy(v) {
    if (this.logy) {
      const at = Math.log10(Math.max(v, this.y_lo * 1e-3));
      return this.y1 - ((at - Math.log10(this.y_lo)) / (Math.log10(this.y_hi) - Math.log10(this.y_lo))) * (this.y1 - this.y0);
    }
    return this.y1 - ((v - this.y_lo) / (this.y_hi - this.y_lo)) * (this.y1 - this.y0);
  }

  // the title, centred at the top, made smaller when it would not fit
  add_title(title) {
    let title_size = size.title;
    const title_room = this.w - 2 * gap;
    if (measure(title, title_size) > title_room)
      title_size = Math.max(8, Math.floor((title_size * title_room) / measure(title, title_size)));
    const title_w = measure(title, title_size);
    this.texts.push(text((this.w - title_w) / 2, gap + 4 + cap_height * title_size, title_size, title, 'title'));
  }

  add_axes() {
    // x axis: ticks up from the frame's bottom, labels centred under them, title at the right end
    const x_ticks = this.logx ? log_ticks(this.x_lo, this.x_hi) : ticks(this.x_lo, this.x_hi, 10);
    // low enough that the first label's top stays clear of the y axis's label at the corner
    const x_label_y = this.y1 + gap + 2 + ascent * size.label;
    for (const t of x_ticks.major) {
      const x = this.fx(t.value);
      this.lines.push(`M${round(x)},${this.y1}v-14`);
      this.texts.push(text(x - text_width(t.label, size.label) / 2, x_label_y, size.label, t.label, 'xlabel'));
    }
    for (const v of x_ticks.minor)
      this.lines.push(`M${round(this.fx(v))},${this.y1}v-7`);
    if (this.titles.x) {
      const y = x_label_y + descent * size.label + gap + cap_height * size.axis_title;
      this.texts.push(text(this.x1 - measure(this.titles.x, size.axis_title), y, size.axis_title, this.titles.x, 'xtitle'));
    }
    // y axis: ticks right from the frame's left, labels right-aligned and centred on them
    for (const t of this.y_ticks.major) {
      const y = this.fy(t.value);
      this.lines.push(`M${this.x0},${round(y)}h12`);
      const w = text_width(t.label, size.label);
      this.texts.push(text(this.x0 - gap - w, y + (cap_height * size.label) / 2, size.label, t.label, 'ylabel'));
    }
    for (const v of this.y_ticks.minor)
      this.lines.push(`M${this.x0},${round(this.fy(v))}h6`);
    if (this.titles.y) {
      const x = this.x0 - gap - this.y_label_width - gap - descent * size.axis_title;
      this.texts.push(text(x, this.y0 + measure(this.titles.y, size.axis_title), size.axis_title, this.titles.y, 'ytitle', true));
    }
  }

  /// The statistics box at the top right: the name, a line, then label and value in each row.
  /// Returns its bottom.
  add_stats(name, rows) {
    const row_height = 22;
    const label_w = Math.max(...rows.map(r => text_width(r.label, size.stats)));
    const value_w = Math.max(...rows.map(r => text_width(r.value, size.stats)));
    const name_w = text_width(name, size.stats);
    const box_w = Math.ceil(Math.max(160, gap + label_w + 2 * gap + value_w + gap, name_w + 2 * gap));
    const head = name ? 1 : 0; // ROOT's "n" of the statistics option: the name on top
    const box_h = row_height * (rows.length + head) + 4;
    const bx1 = this.w - 16;
    const bx0 = bx1 - box_w;
    const by0 = 44;
    const row_base = i => by0 + 2 + row_height * i + (row_height + cap_height * size.stats) / 2;
    const texts = head ? [text(bx0 + (box_w - name_w) / 2, row_base(0), size.stats, name, 'stats')] : [];
    rows.forEach((r, i) => {
      texts.push(text(bx0 + gap, row_base(i + head), size.stats, r.label, 'stats'));
      const w = text_width(r.value, size.stats);
      texts.push(text(bx1 - gap - w, row_base(i + head), size.stats, r.value, 'stats'));
    });
    this.extra.push(
      `<g class="statsbox" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
      `<rect x="${bx0}" y="${by0}" width="${box_w}" height="${box_h}" fill="#ffffff" stroke="#000000"/>`,
      ...(head ? [`<path d="M${bx0},${by0 + 2 + row_height}h${box_w}" stroke="#000000"/>`] : []),
      ...texts.map(emit),
      '</g>');
    return by0 + box_h;
  }

  /// The legend at the top right: a line in each entry's colour, then its label.
  add_legend(entries) {
    const row_height = 22;
    const sample = 36;
    const box_w = Math.ceil(Math.max(160, gap + sample + gap + Math.max(...entries.map(e => text_width(e.label, size.stats))) + gap));
    const bx1 = this.w - 16;
    const bx0 = bx1 - box_w;
    const by0 = 44;
    const box_h = row_height * entries.length + 8;
    const out = [`<g class="legend" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
      `<rect x="${bx0}" y="${by0}" width="${box_w}" height="${box_h}" fill="#ffffff" stroke="#000000"/>`];
    entries.forEach((e, i) => {
      const mid = by0 + 4 + row_height * (i + 0.5);
      out.push(`<path d="M${bx0 + gap},${round(mid)}h${sample}" stroke="${e.colour}" stroke-width="2"/>`);
      out.push(emit(text(bx0 + gap + sample + gap, mid + (cap_height * size.stats) / 2, size.stats, e.label, 'legend')));
    });
    out.push('</g>');
    this.extra.push(...out);
  }

  /// The picture's elements, without the svg element around them.
  body() {
    return [
      `<rect width="${this.w}" height="${this.h}" fill="#ffffff"/>`,
      `<g font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
      ...this.texts.map(emit),
      '</g>',
      ...this.shapes,
      `<rect class="frame" x="${this.x0}" y="${this.y0}" width="${this.x1 - this.x0}" height="${this.y1 - this.y0}" fill="none" stroke="#000000"/>`,
      `<path d="${this.lines.join('')}" fill="none" stroke="#000000"/>`,
      ...this.extra,
    ];
  }

  svg() {
    return [
      `<svg xmlns="http://www.w3.org/2000/svg" width="${this.w}" height="${this.h}" viewBox="0 0 ${this.w} ${this.h}">`,
      ...this.body(),
      '</svg>',
      '',
    ].join('\n');
  }
}

/// Ticks of a log axis: a major tick at each power of ten, minor ones at 2..9 times it.
function log_ticks(lo, hi) {
  const major = [];
  const minor = [];
  for (let k = Math.floor(Math.log10(lo)); k <= Math.ceil(Math.log10(hi)); ++k) {
    const v = 10 ** k;
    if (v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9))
      major.push({ value: v, label: k >= -4 && k <= 5 ? String(Number(v.toPrecision(1))) : `1e${k < 0 ? '-' : '+'}${String(Math.abs(k)).padStart(2, '0')}` });
    for (let m = 2; m <= 9; ++m)
      if (m * v >= lo && m * v <= hi)
        minor.push(m * v);
  }
  return { major, minor };
}

const finite = v => typeof v === 'number' && Number.isFinite(v);
const unset = v => !finite(v) || v === -1111;

/// ROOT's draw option as flags: same, hist, e (e1: with ends), p, l, c, text, col, colz, box,
/// a (a graph's axes). Words are taken out before letters, so that the E of TEXT is no E.
export function parse_option(option) {
  let o = String(option ?? '').toUpperCase();
  const take = word => {
    const at = o.indexOf(word);
    if (at < 0)
      return false;
    o = `${o.slice(0, at)} ${o.slice(at + word.length)}`;
    return true;
  };
  const f = { same: take('SAMES') || take('SAME'), hist: take('HIST'), colz: take('COLZ'), text: take('TEXT'),
    box: take('BOX'), func: take('FUNC') };
  f.col = f.colz || take('COL');
  const e = /E([0-4])?/.exec(o);
  f.e = Boolean(e);
  f.e1 = e?.[1] === '1';
  f.e2 = e?.[1] === '2';
  f.e3 = e?.[1] === '3' || e?.[1] === '4';
  if (e)
    o = o.replace(e[0], ' ');
  for (const letter of ['A', 'P', 'L', 'C'])
    f[letter.toLowerCase()] = take(letter);
  f.plain = !f.hist && !f.e && !f.p && !f.l && !f.c && !f.text && !f.box && !f.col;
  return f;
}

/// The attributes the file gives the histogram, ROOT's defaults where it gives none.
const attributes = h => ({
  line: h.line ?? { color: 602, style: 1, width: 1 },
  fill: h.fill ?? { color: 0, style: 1001 },
  marker: h.marker ?? { color: 1, style: 1, size: 1 },
});
// ROOT's line styles 2 to 10 as dash patterns, in px
const dashes = { 2: '12,8', 3: '3,6', 4: '12,6,3,6', 5: '24,8,3,8', 6: '24,8,3,8,3,8', 7: '12,12',
  8: '24,8,3,8,3,8,3,8', 9: '48,16', 10: '48,16,3,16' };
/// A line's stroke: its colour, 1.5 px per unit of width, its dashes.
function stroke(line) {
  const dash = dashes[line.style] ? ` stroke-dasharray="${dashes[line.style]}"` : '';
  return `stroke="${root_colour(line.color)}" stroke-width="${round(1.5 * Math.max(line.width, 0))}"${dash}`;
}
/// An area's fill: none for style 0 (hollow) or colour 0 (ROOT leaves such histograms
/// unfilled), a hatched style (3000 to 3999) as its colour at half strength.
function fill_of(fill) {
  if (!fill || fill.style === 0 || fill.color === 0 || (fill.style >= 4000 && fill.style <= 4100 && fill.style === 4000))
    return 'fill="none"';
  const hatched = fill.style >= 3000 && fill.style < 4000;
  return `fill="${root_colour(fill.color)}"${hatched ? ' fill-opacity="0.5"' : ''}`;
}

/// A marker of ROOT's style at (x, y): ROOT's size 1 is 8 px across.
export function marker(x, y, m) {
  const c = root_colour(m.color);
  const r = round(4 * (m.size > 0 ? m.size : 1));
  const [X, Y] = [round(x), round(y)];
  const poly = (pts, full) => `<path d="M${pts.map(([a, b]) => `${round(X + a * r)},${round(Y + b * r)}`).join('L')}Z" ` +
    (full ? `fill="${c}"` : `fill="none" stroke="${c}"`) + '/>';
  const cross = (pts) => `<path d="${pts.map(([a, b, c2, d]) => `M${round(X + a * r)},${round(Y + b * r)}L${round(X + c2 * r)},${round(Y + d * r)}`).join('')}" stroke="${c}" fill="none"/>`;
  const star = full => poly([...Array(10)].map((_, i) => {
    const angle = -Math.PI / 2 + (i * Math.PI) / 5;
    const k = i % 2 ? 0.4 : 1;
    return [k * Math.cos(angle), k * Math.sin(angle)];
  }), full);
  switch (m.style) {
    case 1: case 6: return `<circle cx="${X}" cy="${Y}" r="1" fill="${c}"/>`;
    case 7: return `<circle cx="${X}" cy="${Y}" r="2" fill="${c}"/>`;
    case 2: return cross([[-1, 0, 1, 0], [0, -1, 0, 1]]);
    case 5: return cross([[-1, -1, 1, 1], [-1, 1, 1, -1]]);
    case 3: return cross([[-1, 0, 1, 0], [0, -1, 0, 1], [-0.7, -0.7, 0.7, 0.7], [-0.7, 0.7, 0.7, -0.7]]);
    case 4: case 24: return `<circle cx="${X}" cy="${Y}" r="${r}" fill="none" stroke="${c}"/>`;
    case 21: case 25: return poly([[-1, -1], [1, -1], [1, 1], [-1, 1]], m.style === 21);
    case 22: case 26: return poly([[0, -1], [1, 1], [-1, 1]], m.style === 22);
    case 23: case 32: return poly([[0, 1], [1, -1], [-1, -1]], m.style === 23);
    case 27: case 33: return poly([[0, -1], [0.6, 0], [0, 1], [-0.6, 0]], m.style === 33);
    case 28: case 34: return poly([[-0.3, -1], [0.3, -1], [0.3, -0.3], [1, -0.3], [1, 0.3], [0.3, 0.3], [0.3, 1],
      [-0.3, 1], [-0.3, 0.3], [-1, 0.3], [-1, -0.3], [-0.3, -0.3]], m.style === 34);
    case 29: case 30: return star(m.style === 29);
    default: return `<circle cx="${X}" cy="${Y}" r="${r}" fill="${c}"/>`;
  }
}

/// y on the frame, kept inside it (a bin above a maximum set, or at 0 on a log axis).
const inside_y = (p, v) => Math.min(p.y1, Math.max(p.y0, p.fy(v)));

/// A TH1's outline path, from the axis up and down each bin.
function outline(p, h) {
  const edges = h.axes[0].edges;
  const cells = h.contents;
  let d = `M${round(p.fx(edges[0]))},${p.y1}`;
  for (let b = 1; b < edges.length; ++b)
    d += `V${round(inside_y(p, finite(cells[b]) ? cells[b] : 0))}H${round(p.fx(edges[b]))}`;
  return d + `V${p.y1}`;
}

/// The picture of histogram h (any kind q7plot draws) as SVG text, with the draw option kept
/// in the file (or the class's usual one).
export function draw(h) {
  return paint_pad([{ h, option: h.option ?? '' }], { w: width, h: height }, {}).svg();
}

/// The range of y a TH1 is drawn on: from 0 (or the lowest bin) to the highest bin plus 5 %
/// (with its error when errors are drawn), as ROOT draws it; on a log axis from half the
/// lowest filled bin to twice the highest; the minimum and maximum set take their place.
function th1_range(hs, errors, logy) {
  let top = 0;
  let bottom = 0;
  let low_positive = Infinity;
  for (const h of hs)
    for (let b = 1; b + 1 < h.contents.length; ++b) {
      const v = h.contents[b];
      if (!finite(v))
        continue;
      const e = errors && finite(h.errors[b]) ? h.errors[b] : 0;
      top = Math.max(top, v + e);
      bottom = Math.min(bottom, v - e);
      if (v > 0)
        low_positive = Math.min(low_positive, v);
    }
  let lo;
  let hi;
  if (logy) {
    hi = top > 0 ? top * 2 : 10;
    lo = low_positive < Infinity ? low_positive / 2 : hi / 1e3;
  } else {
    hi = top > 0 || bottom < 0 ? top * 1.05 : 1;
    lo = bottom < 0 ? bottom * 1.05 : 0;
  }
  const h = hs[0];
  if (!unset(h.maximum))
    hi = h.maximum;
  if (!unset(h.minimum) && (!logy || h.minimum > 0))
    lo = h.minimum;
  if (!(hi > lo))
    hi = lo + (logy ? lo * 10 : 1);
  return [lo, hi];
}

// The shares of the statistics box ROOT's digits "ksiourmen" ask for, by row label.
const stat_digit = { Entries: 1, Mean: 2, 'Mean x': 2, 'Mean y': 2, 'Std Dev': 3, 'Std Dev x': 3, 'Std Dev y': 3,
  Underflow: 4, Overflow: 5, Integral: 6 };

/// The rows of the box for ROOT's option stat (digits, 1 for 1111); null: every row q7plot's
/// own pictures show.
function stat_rows(h, opt_stat) {
  const rows = statistics(h);
  if (opt_stat === null || opt_stat === undefined)
    return { name: name_of(h), rows };
  const opt = opt_stat === 1 ? 1111 : opt_stat;
  const digit = i => Math.floor(opt / 10 ** i) % 10;
  if (digit(6) && kind(h) !== 'th2') {
    let sum = 0;
    for (let b = 1; b + 1 < h.contents.length; ++b)
      sum += finite(h.contents[b]) ? h.contents[b] : 0;
    rows.push({ label: 'Integral', value: String(Number(sum.toPrecision(4))) });
  }
  return { name: digit(0) ? name_of(h) : '', rows: rows.filter(r => digit(stat_digit[r.label] ?? 9)) };
}

/// A TH1 into picture p: its outline (HIST), error bars (E, E1), markers (P), a line (L) or a
/// smooth curve (C) through the bin centres, or the contents as numbers (TEXT). Without an
/// option: the outline, or error bars when the histogram keeps its squared weights (Sumw2).
function paint_th1(p, h, f, text_format) {
  const a = attributes(h);
  const edges = h.axes[0].edges;
  const errors = f.e || (f.plain && h.sumw2 === true);
  const shapes = [];
  if (f.hist || (f.plain && !errors))
    shapes.push(`<path class="histogram" d="${outline(p, h)}" ${fill_of(a.fill)} ${stroke(a.line)}/>`);
  const centre = b => (p.fx(edges[b - 1]) + p.fx(edges[b])) / 2;
  const filled = [];
  for (let b = 1; b < edges.length; ++b)
    if (finite(h.contents[b]) && (h.contents[b] !== 0 || (finite(h.errors[b]) && h.errors[b] !== 0)))
      filled.push(b);
  if (errors && (f.e2 || f.e3)) {
    // E2: a box per bin over its error, E3 (E4): one band through the bin centres, in the fill
    const fill = fill_of(a.fill) === 'fill="none"' ? `fill="${root_colour(a.line.color)}" fill-opacity="0.3"` : fill_of(a.fill);
    if (f.e2) {
      const boxes = filled.map(b => {
        const [v, e] = [h.contents[b], finite(h.errors[b]) ? h.errors[b] : 0];
        const [top, bottom] = [inside_y(p, v + e), inside_y(p, v - e)];
        return `<rect x="${round(p.fx(edges[b - 1]))}" y="${round(top)}" width="${round(p.fx(edges[b]) - p.fx(edges[b - 1]))}" height="${round(bottom - top)}"/>`;
      });
      shapes.push(`<g class="errorboxes" ${fill}>`, ...boxes, '</g>');
    } else {
      const up = filled.map(b => [centre(b), inside_y(p, h.contents[b] + (finite(h.errors[b]) ? h.errors[b] : 0))]);
      const down = filled.map(b => [centre(b), inside_y(p, h.contents[b] - (finite(h.errors[b]) ? h.errors[b] : 0))]).reverse();
      const pts = [...up, ...down].map(([x, y], i) => `${i ? 'L' : 'M'}${round(x)},${round(y)}`).join('');
      shapes.push(`<path class="errorband" d="${pts}Z" ${fill} stroke="none"/>`);
    }
  } else if (errors) {
    let d = '';
    for (const b of filled) {
      const [v, e] = [h.contents[b], finite(h.errors[b]) ? h.errors[b] : 0];
      const [x, y] = [centre(b), inside_y(p, v)];
      const [top, bottom] = [inside_y(p, v + e), inside_y(p, v - e)];
      d += `M${round(p.fx(edges[b - 1]))},${round(y)}H${round(p.fx(edges[b]))}M${round(x)},${round(top)}V${round(bottom)}`;
      if (f.e1)
        d += `M${round(x - 3)},${round(top)}h6M${round(x - 3)},${round(bottom)}h6`;
    }
    shapes.push(`<path class="errors" d="${d}" fill="none" ${stroke(a.line)}/>`);
  }
  if (f.l || f.c) {
    const pts = filled.map(b => [centre(b), inside_y(p, h.contents[b])]);
    shapes.push(`<path class="${f.c ? 'curve' : 'polyline'}" d="${f.c ? smooth(pts) : pts.map(([x, y], i) => `${i ? 'L' : 'M'}${round(x)},${round(y)}`).join('')}" fill="none" ${stroke(a.line)}/>`);
  }
  if (f.p || (errors && a.marker.style !== 1))
    shapes.push(`<g class="markers">${filled.map(b => marker(centre(b), inside_y(p, h.contents[b]), a.marker)).join('')}</g>`);
  if (f.text) {
    const texts = filled.map(b => {
      const s = format_text(h.contents[b], text_format);
      return emit(text(centre(b) - text_width(s, size.label * 0.8) / 2, inside_y(p, h.contents[b]) - 4, size.label * 0.8, s, 'bintext'));
    });
    shapes.push(`<g class="bintexts" font-family="${font_family.replace(/"/g, "'")}" fill="${root_colour(a.marker.color)}">`, ...texts, '</g>');
  }
  p.shapes.push(...shapes);
}

/// printf's %g (or %.Ng, %.Nf, %.Ne) of gStyle's text format, for TEXT.
function format_text(v, format = 'g') {
  const m = /^(?:%)?(?:\.(\d+))?([gfe])$/.exec(format || 'g');
  const digits = m?.[1] !== undefined ? Number(m[1]) : 6;
  switch (m?.[2]) {
    case 'f': return v.toFixed(digits);
    case 'e': return v.toExponential(digits);
    default: return format_g(v, Math.max(1, digits));
  }
}

/// A smooth curve through the points (Catmull-Rom as cubic Bézier pieces).
function smooth(pts) {
  if (pts.length < 3)
    return pts.map(([x, y], i) => `${i ? 'L' : 'M'}${round(x)},${round(y)}`).join('');
  let d = `M${round(pts[0][0])},${round(pts[0][1])}`;
  for (let i = 0; i + 1 < pts.length; ++i) {
    const [p0, p1, p2, p3] = [pts[Math.max(0, i - 1)], pts[i], pts[i + 1], pts[Math.min(pts.length - 1, i + 2)]];
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${round(c1[0])},${round(c1[1])} ${round(c2[0])},${round(c2[1])} ${round(p2[0])},${round(p2[1])}`;
  }
  return d;
}

/// One histogram of several files in one picture: hs[i] from files[i].
export function draw_overlay(hs, labels) {
  const lo = Math.min(...hs.map(h => h.axes[0].edges[0]));
  const hi = Math.max(...hs.map(h => h.axes[0].edges[h.axes[0].edges.length - 1]));
  const p = new picture(hs[0], [lo, hi], th1_range(hs.map(h => ({ ...h, maximum: undefined, minimum: undefined })), false, false));
  const colour = i => overlay_colours[i % overlay_colours.length];
  hs.forEach((h, i) => p.shapes.push(
    `<path class="histogram" d="${outline(p, h)}" fill="none" stroke="${colour(i)}" stroke-width="1.5"/>`));
  p.add_legend(labels.map((label, i) => ({ label, colour: colour(i) })));
  return p.svg();
}

/// The z range of a colour map: from the lowest cell (or 0) to the highest, or as set.
function th2_range(h) {
  const [xe, ye] = [h.axes[0].edges, h.axes[1].edges];
  const nx = xe.length - 1;
  let z_lo = Infinity;
  let z_hi = -Infinity;
  for (let y = 1; y < ye.length; ++y)
    for (let x = 1; x <= nx; ++x) {
      const z = h.contents[x + (nx + 2) * y];
      if (finite(z)) {
        z_lo = Math.min(z_lo, z);
        z_hi = Math.max(z_hi, z);
      }
    }
  if (!(z_hi > -Infinity)) {
    z_lo = 0;
    z_hi = 1;
  }
  z_lo = Math.min(z_lo, 0);
  if (!unset(h.minimum))
    z_lo = h.minimum;
  if (!unset(h.maximum))
    z_hi = h.maximum;
  if (!(z_hi > z_lo))
    z_hi = z_lo + 1;
  return [z_lo, z_hi];
}

/// A TH2 into picture p: a colour map (COL; COLZ and no option: with its colour scale right of
/// the frame), boxes whose sides grow with the content (BOX), the contents as numbers (TEXT).
/// Empty cells are left white. Returns whether it has a colour scale.
function paint_th2(p, h, f, text_format) {
  const [xe, ye] = [h.axes[0].edges, h.axes[1].edges];
  const nx = xe.length - 1;
  const [z_lo, z_hi] = th2_range(h);
  const cell = (x, y) => h.contents[x + (nx + 2) * y];
  const level = z => Math.max(0, Math.min(contours - 1, Math.floor(((z - z_lo) / (z_hi - z_lo)) * contours)));
  const map = f.col || f.plain;
  const cells = [];
  const boxes = [];
  const texts = [];
  const a = attributes(h);
  const z_top = Math.max(Math.abs(z_lo), Math.abs(z_hi));
  for (let y = 1; y < ye.length; ++y) {
    for (let x = 1; x <= nx; ++x) {
      const z = cell(x, y);
      if (!finite(z))
        continue;
      const in_map = map && z > z_lo && !(z === 0 && z_lo === 0);
      if (!in_map && !((f.box || f.text) && z !== 0))
        continue;
      const [left, right, top, bottom] = [p.fx(xe[x - 1]), p.fx(xe[x]), p.fy(ye[y]), p.fy(ye[y - 1])];
      if (in_map)
        cells.push(`<rect x="${round(left)}" y="${round(top)}" width="${round(right - left)}" ` +
                   `height="${round(bottom - top)}" fill="${level_colour(level(z))}"/>`);
      if (f.box && z !== 0) {
        const k = Math.abs(z) / z_top;
        const [w, hh] = [(right - left) * k, (bottom - top) * k];
        boxes.push(`<rect x="${round((left + right - w) / 2)}" y="${round((top + bottom - hh) / 2)}" width="${round(w)}" height="${round(hh)}"/>`);
      }
      if (f.text && z !== 0) {
        const s = format_text(z, text_format);
        const px = Math.min(size.label * 0.8, (bottom - top) * 0.8);
        texts.push(emit(text((left + right) / 2 - text_width(s, px) / 2, (top + bottom) / 2 + (cap_height * px) / 2, px, s, 'bintext')));
      }
    }
  }
  if (cells.length)
    p.shapes.push(`<g class="cells" shape-rendering="crispEdges">`, ...cells, '</g>');
  if (boxes.length)
    p.shapes.push(`<g class="boxes" ${fill_of(a.fill) === 'fill="none"' ? 'fill="none"' : fill_of(a.fill)} ${stroke(a.line)}>`, ...boxes, '</g>');
  if (texts.length)
    p.shapes.push(`<g class="bintexts" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`, ...texts, '</g>');
  return f.colz || f.plain;
}

/// The colour scale of a colour map right of the frame, below the statistics box.
function paint_palette(p, h, stats_bottom) {
  const [z_lo, z_hi] = th2_range(h);
  const [sx0, sx1] = [p.x1 + 12, p.x1 + 40];
  const [sy0, sy1] = [Math.max(p.y0, stats_bottom + 2 * gap), p.y1];
  const fz = z => sy1 - ((z - z_lo) / (z_hi - z_lo)) * (sy1 - sy0);
  const boxes = [];
  for (let l = 0; l < contours; ++l) {
    const [top, bottom] = [fz(z_lo + ((l + 1) * (z_hi - z_lo)) / contours), fz(z_lo + (l * (z_hi - z_lo)) / contours)];
    boxes.push(`<rect x="${sx0}" y="${round(top)}" width="${sx1 - sx0}" height="${round(bottom - top)}" fill="${level_colour(l)}"/>`);
  }
  const z_ticks = ticks(z_lo, z_hi, Math.max(2, Math.floor((sy1 - sy0) / 40)));
  const scale_lines = [];
  const scale_texts = [];
  for (const t of z_ticks.major) {
    const y = fz(t.value);
    scale_lines.push(`M${sx1},${round(y)}h-8`);
    scale_texts.push(text(sx1 + gap, y + (cap_height * size.label) / 2, size.label, t.label, 'zlabel'));
  }
  p.extra.push(`<g class="palette" shape-rendering="crispEdges">`, ...boxes,
    `<rect x="${sx0}" y="${round(sy0)}" width="${sx1 - sx0}" height="${round(sy1 - sy0)}" fill="none" stroke="#000000"/>`,
    `<path d="${scale_lines.join('')}" fill="none" stroke="#000000"/>`, '</g>',
    `<g font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`, ...scale_texts.map(emit), '</g>');
}

/// A TH2 as a colour map (ROOT's COLZ), on its own.
export function draw_th2(h) {
  return draw({ ...h, option: 'colz' });
}

/// The bins of a profile with entries, and its y range: the means and errors plus 5 %.
function profile_range(h) {
  const edges = h.axes[0].edges;
  const filled = [];
  for (let b = 1; b < edges.length; ++b)
    if ((h.bin_entries ? h.bin_entries[b] > 0 : h.contents[b] !== 0) && finite(h.contents[b]))
      filled.push(b);
  const err = b => (finite(h.errors[b]) ? h.errors[b] : 0);
  let lo = Math.min(...filled.map(b => h.contents[b] - err(b)));
  let hi = Math.max(...filled.map(b => h.contents[b] + err(b)));
  if (!filled.length) {
    lo = 0;
    hi = 1;
  } else if (!(hi > lo)) {
    lo -= 1;
    hi += 1;
  } else {
    const margin = 0.05 * (hi - lo);
    [lo, hi] = [lo - margin, hi + margin];
  }
  if (!unset(h.maximum))
    hi = h.maximum;
  if (!unset(h.minimum))
    lo = h.minimum;
  if (!(hi > lo))
    hi = lo + 1;
  return { filled, err, range: [lo, hi] };
}

/// A profile as ROOT draws one: per bin with entries a point at the mean, a vertical bar of its
/// error and a horizontal one across the bin, in its line colour (its markers when it has a
/// marker style of its own).
function paint_profile(p, h) {
  const edges = h.axes[0].edges;
  const { filled, err } = profile_range(h);
  const a = attributes(h);
  let bars = '';
  let points = '';
  for (const b of filled) {
    const [left, right, y] = [p.fx(edges[b - 1]), p.fx(edges[b]), inside_y(p, h.contents[b])];
    bars += `M${round(left)},${round(y)}H${round(right)}M${round((left + right) / 2)},${round(inside_y(p, h.contents[b] + err(b)))}` +
            `V${round(inside_y(p, h.contents[b] - err(b)))}`;
    points += a.marker.style === 1 ? `<circle cx="${round((left + right) / 2)}" cy="${round(y)}" r="3"/>`
      : marker((left + right) / 2, y, a.marker);
  }
  p.shapes.push(`<path class="profile" d="${bars}" fill="none" ${stroke(a.line)}/>`,
                `<g class="points" fill="${root_colour(a.line.color)}">${points}</g>`);
}

export function draw_profile(h) {
  return draw(h);
}

/// Drawings of the classes other modules add (graphs, functions): class name -> { range(h,
/// flags, logy) giving [[x_lo, x_hi], [y_lo, y_hi]] for a frame it starts, paint(p, h, flags) }.
/// A pad draws such an object as it draws a histogram: the first gives the frame, the others
/// go into it.
export const other_painters = new Map();
const drawable = h => kind(h) !== null || other_painters.has(h.class);

/// A picture of the items of one pad, each {h, option}: the first (without SAME) gives the
/// frame, the others are drawn into it; opts: logy, opt_stat (null: every row q7plot shows),
/// opt_title (0: no title), text_format, legends (drawn last), painters of other classes.
export function paint_pad(items, size_px, opts) {
  const first = items.find(i => drawable(i.h));
  if (!first)
    return blank(size_px);
  const h = first.h;
  const f = parse_option(first.option);
  const logy = Boolean(opts.logy) && kind(h) !== 'th2';
  const popts = { logy, logx: Boolean(opts.logx), gridx: opts.gridx, gridy: opts.gridy, margins: opts.margins,
    title: opts.opt_title !== 0 };
  let p;
  if (kind(h) === null) {
    const [xr, yr] = other_painters.get(h.class).range(h, f, logy);
    p = new picture(h, xr, yr, null, size_px, popts);
  } else if (kind(h) === 'th2') {
    const [xe, ye] = [h.axes[0].edges, h.axes[1].edges];
    const palette = f.colz || f.plain;
    p = new picture(h, [xe[0], xe[xe.length - 1]], [ye[0], ye[ye.length - 1]], size_px.w - (palette ? 180 : 80), size_px, popts);
  } else {
    const edges = h.axes[0].edges;
    const range = kind(h) === 'profile' ? profile_range(h).range
      : th1_range(items.filter(i => kind(i.h) === 'th1').slice(0, 1).map(i => i.h), f.e || (f.plain && h.sumw2 === true), logy);
    p = new picture(h, [edges[0], edges[edges.length - 1]], range, null, size_px, popts);
  }
  let palette_of = null;
  for (const item of items) {
    const k = kind(item.h);
    const flags = parse_option(item.option);
    if (k === 'th1')
      paint_th1(p, item.h, flags, opts.text_format);
    else if (k === 'th2' && paint_th2(p, item.h, flags, opts.text_format) && item === first)
      palette_of = item.h;
    else if (k === 'profile' && flags.hist)
      p.shapes.push(`<path class="histogram" d="${outline(p, item.h)}" ${fill_of(attributes(item.h).fill)} ${stroke(attributes(item.h).line)}/>`);
    else if (k === 'profile')
      paint_profile(p, item.h);
    else if (other_painters.has(item.h.class))
      other_painters.get(item.h.class).paint(p, item.h, flags, opts);
    if (k !== null) // a histogram's fitted functions (fits.mjs)
      p.shapes.push(...(item.h.functions ?? []).map(fn => curve(p, fn)));
  }
  // the statistics box of the first histogram, unless switched off
  let stats_bottom = p.y0 - 2 * gap;
  if (kind(h) !== null && h.stats_box !== false && opts.opt_stat !== 0) {
    const { name, rows } = stat_rows(h, opts.opt_stat ?? null);
    rows.push(...fit_rows(h.functions?.[h.functions.length - 1], opts.opt_fit)); // the last fit's rows
    if (rows.length || name)
      stats_bottom = p.add_stats(name, rows);
  }
  if (palette_of)
    paint_palette(p, palette_of, stats_bottom);
  for (const legend of opts.legends ?? [])
    p.extra.push(...legend_svg(legend, p.w, p.h));
  return p;
}

/// A pad with nothing to draw but its legends: white.
function blank(size_px) {
  return { w: size_px.w, h: size_px.h, extra: [], body() { return [`<rect width="${this.w}" height="${this.h}" fill="#ffffff"/>`, ...this.extra]; } };
}

/// A legend of a canvas (TLegend) at its place in a pad of w x h px: the box, the header, and
/// per entry a sample of what its option names (l line, f fill, p marker, e error bar) beside
/// its label.
export function legend_svg(lg, w, h) {
  // the record comes from a file: numbers that are none count as 0, attributes missing as ROOT's
  const num = v => (finite(v) ? v : 0);
  const att = e => ({ line: { color: 1, style: 1, width: 1, ...e?.line }, fill: { color: 0, style: 1001, ...e?.fill },
    marker: { color: 1, style: 1, size: 1, ...e?.marker } });
  const fraction = v => Math.min(1, Math.max(0, num(v)));
  const [x0, x1] = [fraction(lg.x1) * w, fraction(lg.x2) * w];
  const [y0, y1] = [(1 - fraction(lg.y2)) * h, (1 - fraction(lg.y1)) * h];
  const entries = (Array.isArray(lg.entries) ? lg.entries : []).map(e => ({ ...e, ...att(e) }));
  const rows = entries.length + (lg.header ? 1 : 0);
  const row_h = (y1 - y0) / Math.max(rows, 1);
  const px = Math.max(6, num(lg.text_size) > 0 ? num(lg.text_size) * h : Math.min(row_h * 0.6, size.stats * 1.2));
  const box_fill = fill_of(att(lg).fill);
  const out = [`<g class="legend" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
    `<rect x="${round(x0)}" y="${round(y0)}" width="${round(x1 - x0)}" height="${round(y1 - y0)}" ` +
    `${box_fill === 'fill="none"' ? 'fill="none"' : box_fill}${num(lg.border) > 0 ? ` stroke="${root_colour(att(lg).line.color)}"` : ' stroke="none"'}/>`];
  let row = 0;
  const base = r => y0 + row_h * (r + 0.5) + (cap_height * px) / 2;
  if (lg.header) {
    const header = String(lg.header);
    const tw = measure(header, px, 'legendlabel');
    out.push(emit(text(lg.header_centred === true ? (x0 + x1 - tw) / 2 : x0 + gap, base(row++), px, header, 'legendlabel')));
  }
  const sample_w = 0.25 * (x1 - x0);
  for (const e of entries) {
    const mid = y0 + row_h * (row + 0.5);
    const [sx0, sx1] = [x0 + gap, x0 + sample_w];
    const option = String(e.option ?? '').toLowerCase();
    if (option.includes('f')) {
      const f = fill_of(e.fill);
      out.push(`<rect x="${round(sx0)}" y="${round(mid - row_h * 0.3)}" width="${round(sx1 - sx0)}" height="${round(row_h * 0.6)}" ` +
               `${f === 'fill="none"' ? 'fill="none"' : f} ${stroke(e.line)}/>`);
    }
    if (option.includes('l'))
      out.push(`<path d="M${round(sx0)},${round(mid)}H${round(sx1)}" ${stroke(e.line)}/>`);
    if (option.includes('e'))
      out.push(`<path d="M${round((sx0 + sx1) / 2)},${round(mid - row_h * 0.35)}V${round(mid + row_h * 0.35)}" ${stroke(e.line)}/>`);
    if (option.includes('p'))
      out.push(marker((sx0 + sx1) / 2, mid, e.marker));
    out.push(emit({ ...text(x0 + sample_w + gap, base(row), px, String(e.label ?? ''), 'legendlabel') }));
    ++row;
  }
  out.push('</g>');
  return out;
}
