// A canvas saved by the library's TCanvas::SaveAs, drawn from its layout record (q7root print
// --json's "canvases"): the picture of width x height px, each pad at its place, each holding
// its histograms (drawn by svg.mjs as q7plot draws them alone) and its legends.
import { failure } from './source.mjs';
import { paint_pad } from './svg.mjs';

/// The layout record of canvas name in a document, parsed and checked.
export function find_canvas(doc, name, file) {
  const held = (doc.canvases ?? []).map(c => c.path);
  const c = (doc.canvases ?? []).find(k => k.path === name);
  if (!c)
    throw new failure(`'${file}' holds no canvas ${name} (it holds: ${held.join(', ') || 'none'})`);
  let layout;
  try {
    layout = JSON.parse(c.layout);
  } catch (e) {
    throw new failure(`'${file}' holds a damaged canvas ${name}: ${e.message}`);
  }
  const size_ok = v => Number.isInteger(v) && v >= 1 && v <= 10000;
  if (!layout || !size_ok(layout.width) || !size_ok(layout.height) || !layout.pad || !Array.isArray(layout.pad.items))
    throw new failure(`'${file}' holds a damaged canvas ${name}: its size or pads are missing`);
  return layout;
}

const round = v => Math.round(v * 100) / 100;

/// The SVG of a canvas's layout, its objects taken from the document's histograms by key.
export function draw_canvas(doc, layout) {
  // the objects by key: the histograms, and any other list of drawable objects the document has
  const by_path = new Map();
  for (const list of Object.values(doc))
    if (Array.isArray(list))
      for (const o of list)
        if (o && typeof o.path === 'string' && typeof o.class === 'string' && !by_path.has(o.path))
          by_path.set(o.path, o);
  const out = [`<svg xmlns="http://www.w3.org/2000/svg" width="${layout.width}" height="${layout.height}" ` +
               `viewBox="0 0 ${layout.width} ${layout.height}">`,
  `<rect width="${layout.width}" height="${layout.height}" fill="#ffffff"/>`];
  pad_svg(layout.pad, { x: 0, y: 0, w: layout.width, h: layout.height }, by_path, layout, out, 0);
  out.push('</svg>', '');
  return out.join('\n');
}

// A pad inside the rectangle of its mother (px), its own items first, then its subpads.
function pad_svg(pad, mother, by_path, layout, out, depth) {
  if (depth > 16)
    return;
  const num = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? Math.min(1, Math.max(0, v)) : d);
  const [x1, y1, x2, y2] = [num(pad.x1, 0), num(pad.y1, 0), num(pad.x2, 1), num(pad.y2, 1)];
  const rect = { x: mother.x + x1 * mother.w, y: mother.y + (1 - y2) * mother.h, w: (x2 - x1) * mother.w, h: (y2 - y1) * mother.h };
  if (!(rect.w >= 1 && rect.h >= 1))
    return;
  const items = Array.isArray(pad.items) ? pad.items : [];
  const drawn = [];
  const legends = [];
  for (const item of items) {
    if (item.object !== undefined) {
      const h = by_path.get(item.object);
      if (h)
        drawn.push({ h, option: typeof item.option === 'string' ? item.option : '' });
    } else if (item.legend) {
      legends.push(item.legend);
    }
  }
  if (drawn.length || legends.length) {
    // drawn at the size of an 800 x 600 picture's area, so that texts keep their share
    const scale = Math.sqrt((800 * 600) / (rect.w * rect.h));
    const size = { w: Math.max(1, Math.round(rect.w * scale)), h: Math.max(1, Math.round(rect.h * scale)) };
    const p = paint_pad(drawn, size, {
      logy: pad.logy > 0, logx: pad.logx > 0, gridx: pad.gridx > 0, gridy: pad.gridy > 0, margins: pad.margins, opt_stat: Number.isInteger(layout.opt_stat) ? layout.opt_stat : 1111,
      opt_title: layout.opt_title, text_format: layout.text_format, legends,
      opt_fit: Number.isInteger(layout.opt_fit) ? layout.opt_fit : 0, // gStyle->SetOptFit's (fits.mjs)
    });
    out.push(`<svg class="pad" x="${round(rect.x)}" y="${round(rect.y)}" width="${round(rect.w)}" height="${round(rect.h)}" ` +
             `viewBox="0 0 ${size.w} ${size.h}" preserveAspectRatio="none">`, ...p.body(), '</svg>');
  }
  for (const item of items)
    if (item.pad)
      pad_svg(item.pad, rect, by_path, layout, out, depth + 1);
}
