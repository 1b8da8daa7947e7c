// Draws histograms as SVG pictures the way ROOT draws them: the title on top, the frame with its
// axes, the statistics box at the top right; a TH1 as its outline, a TH2 as a colour map with
// its colour scale (ROOT's COLZ in the default palette, kBird), a profile as points with error
// bars, and one histogram of several files as outlines in ROOT's line colours with a legend.
// Every text is placed by its own x and y (the baseline's start) from measured widths, and
// nothing else decides where it goes (no anchors, baselines or shifts that some renderers
// ignore), so a browser, librsvg and a PDF made from it agree; a title's markup (indices, Greek
// letters) is laid out the same way, each piece a tspan at its own place. Each text carries its
// width as data-width, for checking.
import { curve, fit_rows } from './fits.mjs';
import { axis_titles, kind, name_of, statistics } from './histogram.mjs';
import { layout } from './markup.mjs';
import { ascent, cap_height, descent, font_family, text_width } from './text.mjs';

export const width = 800; // px, the picture's size
export const height = 600;

const size = { title: 24, label: 16, axis_title: 17, stats: 15 }; // px
const gap = 8;                                                     // px, between neighbours
const line_colour = '#000099';                                     // ROOT's colour 602
// ROOT's colours 1, 2, 4, 6, 8, 9, 28, 30, 38, 46: the lines of an overlay, in this order
export const overlay_colours = ['#000000', '#ff0000', '#0000ff', '#ff00ff', '#59d454', '#5954d8',
  '#7f664c', '#339933', '#6699cc', '#cc3333'];

/// A text item: baseline start (x, y), size, and the text; rotated by -90 degrees about its
/// start when up is set. Titles are ROOT's markup; names, numbers and labels are plain text.
const marked_up = new Set(['title', 'xtitle', 'ytitle']);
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
  constructor(h, x_range, y_range, right = 720) {
    this.texts = [];
    this.lines = [];
    this.shapes = []; // what is drawn inside the frame, under it
    this.extra = [];  // what is drawn over everything: the statistics box, the legend
    [this.x_lo, this.x_hi] = x_range;
    [this.y_lo, this.y_hi] = y_range;
    this.y_ticks = ticks(this.y_lo, this.y_hi, 8);
    this.y_label_width = Math.max(...this.y_ticks.major.map(t => text_width(t.label, size.label)));
    // room on the left for the y labels and the y title, below for the x labels and the x
    // title, above for the title
    this.x0 = Math.max(96, Math.ceil(gap + (ascent + descent) * size.axis_title + gap + this.y_label_width + gap));
    this.x1 = right;
    this.y0 = 60;
    this.y1 = 528;
    this.titles = axis_titles(h);
    this.add_title(h.title);
    this.add_axes();
  }

  fx(v) {
    return this.x0 + ((v - this.x_lo) / (this.x_hi - this.x_lo)) * (this.x1 - this.x0);
  }
  fy(v) {
    return this.y1 - ((v - this.y_lo) / (this.y_hi - this.y_lo)) * (this.y1 - this.y0);
  }

  // the title, centred at the top, made smaller when it would not fit
  add_title(title) {
    let title_size = size.title;
    const title_room = width - 2 * gap;
    if (measure(title, title_size) > title_room)
      title_size = Math.max(8, Math.floor((title_size * title_room) / measure(title, title_size)));
    const title_w = measure(title, title_size);
    this.texts.push(text((width - title_w) / 2, gap + 4 + cap_height * title_size, title_size, title, 'title'));
  }

  add_axes() {
    // x axis: ticks up from the frame's bottom, labels centred under them, title at the right end
    const x_ticks = ticks(this.x_lo, this.x_hi, 10);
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
    const box_h = row_height * (rows.length + 1) + 4;
    const bx1 = width - 16;
    const bx0 = bx1 - box_w;
    const by0 = 44;
    const row_base = i => by0 + 2 + row_height * i + (row_height + cap_height * size.stats) / 2;
    const texts = [text(bx0 + (box_w - name_w) / 2, row_base(0), size.stats, name, 'stats')];
    rows.forEach((r, i) => {
      texts.push(text(bx0 + gap, row_base(i + 1), size.stats, r.label, 'stats'));
      const w = text_width(r.value, size.stats);
      texts.push(text(bx1 - gap - w, row_base(i + 1), size.stats, r.value, 'stats'));
    });
    this.extra.push(
      `<g class="statsbox" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
      `<rect x="${bx0}" y="${by0}" width="${box_w}" height="${box_h}" fill="#ffffff" stroke="#000000"/>`,
      `<path d="M${bx0},${by0 + 2 + row_height}h${box_w}" stroke="#000000"/>`,
      ...texts.map(emit),
      '</g>');
    return by0 + box_h;
  }

  /// The legend at the top right: a line in each entry's colour, then its label.
  add_legend(entries) {
    const row_height = 22;
    const sample = 36;
    const box_w = Math.ceil(Math.max(160, gap + sample + gap + Math.max(...entries.map(e => text_width(e.label, size.stats))) + gap));
    const bx1 = width - 16;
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

  svg() {
    return [
      `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">`,
      `<rect width="${width}" height="${height}" fill="#ffffff"/>`,
      `<g font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
      ...this.texts.map(emit),
      '</g>',
      ...this.shapes,
      `<rect class="frame" x="${this.x0}" y="${this.y0}" width="${this.x1 - this.x0}" height="${this.y1 - this.y0}" fill="none" stroke="#000000"/>`,
      `<path d="${this.lines.join('')}" fill="none" stroke="#000000"/>`,
      ...this.extra,
      '</svg>',
      '',
    ].join('\n');
  }
}

const finite = v => typeof v === 'number' && Number.isFinite(v);

/// A TH1's outline path, from the axis up and down each bin.
function outline(p, h) {
  const edges = h.axes[0].edges;
  const cells = h.contents;
  let d = `M${round(p.fx(edges[0]))},${p.y1}`;
  for (let b = 1; b < edges.length; ++b)
    d += `V${round(p.fy(finite(cells[b]) ? cells[b] : 0))}H${round(p.fx(edges[b]))}`;
  return d + `V${p.y1}`;
}

/// The picture of histogram h (any kind q7plot draws) as SVG text.
export function draw(h) {
  switch (kind(h)) {
    case 'th2':
      return draw_th2(h);
    case 'profile':
      return draw_profile(h);
    default:
      return draw_th1(h);
  }
}

/// y from 0 to the highest bin plus 5 %, as ROOT draws a TH1.
function th1_top(hs) {
  let top = 0;
  for (const h of hs)
    for (let b = 1; b + 1 < h.contents.length; ++b)
      if (finite(h.contents[b]))
        top = Math.max(top, h.contents[b]);
  return top > 0 ? top * 1.05 : 1;
}

export function draw_th1(h) {
  const edges = h.axes[0].edges;
  const p = new picture(h, [edges[0], edges[edges.length - 1]], [0, th1_top([h])]);
  p.shapes.push(`<path class="histogram" d="${outline(p, h)}" fill="none" stroke="${line_colour}" stroke-width="1.5"/>`);
  // the fitted functions and the last fit's rows (fits.mjs)
  const functions = h.functions ?? [];
  p.shapes.push(...functions.map(f => curve(p, f)));
  p.add_stats(name_of(h), [...statistics(h), ...fit_rows(functions[functions.length - 1])]);
  return p.svg();
}

/// One histogram of several files in one picture: hs[i] from files[i].
export function draw_overlay(hs, labels) {
  const lo = Math.min(...hs.map(h => h.axes[0].edges[0]));
  const hi = Math.max(...hs.map(h => h.axes[0].edges[h.axes[0].edges.length - 1]));
  const p = new picture(hs[0], [lo, hi], [0, th1_top(hs)]);
  const colour = i => overlay_colours[i % overlay_colours.length];
  hs.forEach((h, i) => p.shapes.push(
    `<path class="histogram" d="${outline(p, h)}" fill="none" stroke="${colour(i)}" stroke-width="1.5"/>`));
  p.add_legend(labels.map((label, i) => ({ label, colour: colour(i) })));
  return p.svg();
}

/// A TH2 as a colour map (ROOT's COLZ): each cell above the minimum filled in its level's
/// colour, empty cells left white, the colour scale right of the frame.
export function draw_th2(h) {
  const [xe, ye] = [h.axes[0].edges, h.axes[1].edges];
  const nx = xe.length - 1;
  const p = new picture(h, [xe[0], xe[nx]], [ye[0], ye[ye.length - 1]], 620);
  let z_lo = Infinity;
  let z_hi = -Infinity;
  const cell = (x, y) => h.contents[x + (nx + 2) * y];
  for (let y = 1; y < ye.length; ++y)
    for (let x = 1; x <= nx; ++x)
      if (finite(cell(x, y))) {
        z_lo = Math.min(z_lo, cell(x, y));
        z_hi = Math.max(z_hi, cell(x, y));
      }
  if (!(z_hi > -Infinity)) {
    z_lo = 0;
    z_hi = 1;
  }
  z_lo = Math.min(z_lo, 0);
  if (!(z_hi > z_lo))
    z_hi = z_lo + 1;
  const level = z => Math.max(0, Math.min(contours - 1, Math.floor(((z - z_lo) / (z_hi - z_lo)) * contours)));
  const cells = [];
  for (let y = 1; y < ye.length; ++y) {
    for (let x = 1; x <= nx; ++x) {
      const z = cell(x, y);
      if (!finite(z) || z <= z_lo || (z === 0 && z_lo === 0))
        continue;
      const [left, right, top, bottom] = [p.fx(xe[x - 1]), p.fx(xe[x]), p.fy(ye[y]), p.fy(ye[y - 1])];
      cells.push(`<rect x="${round(left)}" y="${round(top)}" width="${round(right - left)}" ` +
                 `height="${round(bottom - top)}" fill="${level_colour(level(z))}"/>`);
    }
  }
  p.shapes.push(`<g class="cells" shape-rendering="crispEdges">`, ...cells, '</g>');
  const stats_bottom = p.add_stats(name_of(h), statistics(h));
  // the colour scale: the 20 levels from the bottom up, its labels on the right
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
  return p.svg();
}

/// A profile as ROOT draws one: per bin with entries a point at the mean, a vertical bar of its
/// error and a horizontal one across the bin.
export function draw_profile(h) {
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
  const p = new picture(h, [edges[0], edges[edges.length - 1]], [lo, hi]);
  let bars = '';
  let points = '';
  for (const b of filled) {
    const [left, right, y] = [p.fx(edges[b - 1]), p.fx(edges[b]), p.fy(h.contents[b])];
    bars += `M${round(left)},${round(y)}H${round(right)}M${round((left + right) / 2)},${round(p.fy(h.contents[b] + err(b)))}` +
            `V${round(p.fy(h.contents[b] - err(b)))}`;
    points += `<circle cx="${round((left + right) / 2)}" cy="${round(y)}" r="3"/>`;
  }
  p.shapes.push(`<path class="profile" d="${bars}" fill="none" stroke="${line_colour}" stroke-width="1.5"/>`,
                `<g class="points" fill="${line_colour}">${points}</g>`);
  p.add_stats(name_of(h), statistics(h));
  return p.svg();
}
