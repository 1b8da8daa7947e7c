// Draws a TH1 as an SVG picture the way ROOT draws one: the title on top, the frame with its
// axes and the histogram's outline, the statistics box at the top right. Every text is placed by
// its own x and y (the baseline's start) from measured widths, and nothing else decides where it
// goes (no anchors, baselines or shifts that some renderers ignore), so a browser, librsvg and a
// PDF made from it agree. Each text carries its width as data-width, for checking.
import { axis_titles, statistics } from './histogram.mjs';
import { ascent, cap_height, descent, font_family, text_width } from './text.mjs';

export const width = 800; // px, the picture's size
export const height = 600;

const size = { title: 24, label: 16, axis_title: 17, stats: 15 }; // px
const gap = 8;                                                     // px, between neighbours
const line_colour = '#000099';                                     // ROOT's colour 602

/// A text item: baseline start (x, y), size, and the text; rotated by -90 degrees about its
/// start when up is set.
function text(x, y, px, s, cls, up = false) {
  return { x, y, px, s, cls, up, w: text_width(s, px) };
}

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

/// The picture of histogram h as SVG text.
export function draw_th1(h) {
  const texts = [];
  const lines = []; // SVG path data, black 1 px
  const axis = h.fXaxis;
  const nbins = axis.fNbins;
  const cells = h.fArray;
  const titles = axis_titles(h);

  // y range: 0 to the highest bin plus 5 %, as ROOT draws it
  let top = 0;
  for (let b = 1; b <= nbins; ++b)
    top = Math.max(top, cells[b]);
  const y_hi = top > 0 ? top * 1.05 : 1;
  const y_ticks = ticks(0, y_hi, 8);
  const y_label_width = Math.max(...y_ticks.major.map(t => text_width(t.label, size.label)));

  // The frame: room on the left for the y labels and the y title, below for the x labels and
  // the x title, above for the title.
  const x0 = Math.max(96, Math.ceil(gap + (ascent + descent) * size.axis_title + gap + y_label_width + gap));
  const x1 = 720;
  const y0 = 60;
  const y1 = 528;
  const fx = v => x0 + ((v - axis.fXmin) / (axis.fXmax - axis.fXmin)) * (x1 - x0);
  const fy = v => y1 - (v / y_hi) * (y1 - y0);

  // title, centred at the top, made smaller when it would not fit
  let title_size = size.title;
  const title_room = width - 2 * gap;
  if (text_width(h.fTitle, title_size) > title_room)
    title_size = Math.max(8, Math.floor((title_size * title_room) / text_width(h.fTitle, title_size)));
  const title_w = text_width(h.fTitle, title_size);
  texts.push(text((width - title_w) / 2, gap + 4 + cap_height * title_size, title_size, h.fTitle, 'title'));

  // x axis: ticks up from the frame's bottom, labels centred under them, title at the right end
  const x_ticks = ticks(axis.fXmin, axis.fXmax, 10);
  // low enough that the first label's top stays clear of the y axis's label at the corner
  const x_label_y = y1 + gap + 2 + ascent * size.label;
  for (const t of x_ticks.major) {
    const x = fx(t.value);
    lines.push(`M${round(x)},${y1}v-14`);
    texts.push(text(x - text_width(t.label, size.label) / 2, x_label_y, size.label, t.label, 'xlabel'));
  }
  for (const v of x_ticks.minor)
    lines.push(`M${round(fx(v))},${y1}v-7`);
  if (titles.x) {
    const y = x_label_y + descent * size.label + gap + cap_height * size.axis_title;
    texts.push(text(x1 - text_width(titles.x, size.axis_title), y, size.axis_title, titles.x, 'xtitle'));
  }

  // y axis: ticks right from the frame's left, labels right-aligned and centred on them
  for (const t of y_ticks.major) {
    const y = fy(t.value);
    lines.push(`M${x0},${round(y)}h12`);
    const w = text_width(t.label, size.label);
    texts.push(text(x0 - gap - w, y + (cap_height * size.label) / 2, size.label, t.label, 'ylabel'));
  }
  for (const v of y_ticks.minor)
    lines.push(`M${x0},${round(fy(v))}h6`);
  if (titles.y) {
    const x = x0 - gap - y_label_width - gap - descent * size.axis_title;
    texts.push(text(x, y0 + text_width(titles.y, size.axis_title), size.axis_title, titles.y, 'ytitle', true));
  }

  // the histogram's outline, from the axis up and down each bin
  let outline = `M${round(fx(axis.fXmin))},${y1}`;
  for (let b = 1; b <= nbins; ++b) {
    const right = fx(axis.fXmin + (b * (axis.fXmax - axis.fXmin)) / nbins);
    outline += `V${round(fy(cells[b]))}H${round(right)}`;
  }
  outline += `V${y1}`;

  // the statistics box: the name, a line, then label and value in each row
  const rows = statistics(h);
  const row_height = 22;
  const label_w = Math.max(...rows.map(r => text_width(r.label, size.stats)));
  const value_w = Math.max(...rows.map(r => text_width(r.value, size.stats)));
  const name_w = text_width(h.fName, size.stats);
  const box_w = Math.ceil(Math.max(160, gap + label_w + 2 * gap + value_w + gap, name_w + 2 * gap));
  const box_h = row_height * (rows.length + 1) + 4;
  const bx1 = width - 16;
  const bx0 = bx1 - box_w;
  const by0 = 44;
  const row_base = i => by0 + 2 + row_height * i + (row_height + cap_height * size.stats) / 2;
  const stats_texts = [text(bx0 + (box_w - name_w) / 2, row_base(0), size.stats, h.fName, 'stats')];
  rows.forEach((r, i) => {
    stats_texts.push(text(bx0 + gap, row_base(i + 1), size.stats, r.label, 'stats'));
    const w = text_width(r.value, size.stats);
    stats_texts.push(text(bx1 - gap - w, row_base(i + 1), size.stats, r.value, 'stats'));
  });

  const emit = t =>
    `<text x="${round(t.x)}" y="${round(t.y)}" font-size="${t.px}" data-width="${round(t.w)}"` +
    (t.up ? ` transform="rotate(-90 ${round(t.x)} ${round(t.y)})"` : '') +
    ` class="${t.cls}">${escape(t.s)}</text>`;
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">`,
    `<rect width="${width}" height="${height}" fill="#ffffff"/>`,
    `<g font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
    ...texts.map(emit),
    '</g>',
    `<path class="histogram" d="${outline}" fill="none" stroke="${line_colour}" stroke-width="1.5"/>`,
    `<rect class="frame" x="${x0}" y="${y0}" width="${x1 - x0}" height="${y1 - y0}" fill="none" stroke="#000000"/>`,
    `<path d="${lines.join('')}" fill="none" stroke="#000000"/>`,
    `<g class="statsbox" font-family="${font_family.replace(/"/g, "'")}" fill="#000000">`,
    `<rect x="${bx0}" y="${by0}" width="${box_w}" height="${box_h}" fill="#ffffff" stroke="#000000"/>`,
    `<path d="M${bx0},${by0 + 2 + row_height}h${box_w}" stroke="#000000"/>`,
    ...stats_texts.map(emit),
    '</g>',
    '</svg>',
    '',
  ].join('\n');
}
