// ROOT's title markup (TLatex's "#" commands) read and laid out for the pictures: Greek letters
// (#alpha..#omega, #Alpha..#Omega), indices _{} and ^{}, #bar{} and #sqrt{}, arrows and a few
// signs. Anything else stays as written, as TLatex shows an unknown command.
import { text_width } from './text.mjs';

const greek_names = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta', 'iota', 'kappa',
  'lambda', 'mu', 'nu', 'xi', 'omicron', 'pi', 'rho', 'sigma', 'tau', 'upsilon', 'phi', 'chi', 'psi', 'omega'];
// the small letters from U+03B1, the capitals from U+0391; both skip the final sigma's place
const letter = (base, i) => String.fromCodePoint(base + i + (i >= 17 ? 1 : 0));
export const symbols = new Map([
  ...greek_names.map((n, i) => [n, letter(0x3b1, i)]),
  ...greek_names.map((n, i) => [n[0].toUpperCase() + n.slice(1), letter(0x391, i)]),
  ['varepsilon', 'ε'], ['varphi', 'φ'], ['vartheta', 'ϑ'],
  ['rightarrow', '→'], ['leftarrow', '←'], ['leftrightarrow', '↔'], ['uparrow', '↑'], ['downarrow', '↓'],
  ['pm', '±'], ['times', '×'], ['cdot', '·'], ['leq', '≤'], ['geq', '≥'], ['neq', '≠'],
  ['approx', '≈'], ['infty', '∞'], ['circ', '°'], ['ell', 'ℓ'], ['hbar', 'ħ'], ['sum', '∑'], ['int', '∫'],
  ['LT', '<'], ['GT', '>'], ['partial', '∂'], ['prime', '′'],
]);

/// The markup as a tree: { t: 'text', s } | { t: 'sub' | 'sup' | 'bar' | 'sqrt' | 'group', body: [...] }.
export function parse(s) {
  let at = 0;
  // one argument: a {...} group, or else the next character
  const argument = () => {
    if (s[at] === '{') {
      ++at;
      const body = sequence('}');
      if (s[at] === '}')
        ++at;
      return body;
    }
    if (at >= s.length)
      return [];
    const ch = String.fromCodePoint(s.codePointAt(at));
    at += ch.length;
    return [{ t: 'text', s: ch }];
  };
  const sequence = stop => {
    const out = [];
    const add = text => {
      if (out.length && out[out.length - 1].t === 'text')
        out[out.length - 1].s += text;
      else
        out.push({ t: 'text', s: text });
    };
    while (at < s.length && s[at] !== stop) {
      const c = s[at];
      if (c === '#') {
        const name = /^[A-Za-z]+/.exec(s.slice(at + 1))?.[0] ?? '';
        if ((name === 'bar' || name === 'sqrt') && s[at + 1 + name.length] === '{') {
          at += 1 + name.length;
          out.push({ t: name, body: argument() });
        } else if (symbols.has(name)) {
          at += 1 + name.length;
          add(symbols.get(name));
        } else if (s[at + 1] === '#' || s[at + 1] === '{' || s[at + 1] === '}' || s[at + 1] === '_' || s[at + 1] === '^') {
          add(s[at + 1]); // ## #{ #} #_ #^: the character itself
          at += 2;
        } else {
          add('#');
          ++at;
        }
      } else if ((c === '_' || c === '^') && at + 1 < s.length) {
        ++at;
        out.push({ t: c === '_' ? 'sub' : 'sup', body: argument() });
      } else if (c === '{') {
        ++at;
        out.push({ t: 'group', body: sequence('}') });
        if (s[at] === '}')
          ++at;
      } else {
        const ch = String.fromCodePoint(s.codePointAt(at));
        at += ch.length;
        add(ch);
      }
    }
    return out;
  };
  const out = [];
  while (at < s.length) {
    out.push(...sequence(null));
    if (at < s.length) { // a '}' without its '{': shown as it is
      out.push({ t: 'text', s: '}' });
      ++at;
    }
  }
  return out;
}

/// True when s has markup that changes how it is drawn.
export const has_markup = s => parse(s).some(n => n.t !== 'text') || parse(s).map(n => n.s).join('') !== s;

const index_scale = 0.7;    // an index's size, of its base's
const sup_rise = 0.45;      // a superscript's baseline above its base's, in the base's size
const sub_drop = 0.2;       // a subscript's below
const bar_above = 0.78;     // a bar's height above the baseline, in the size of what it covers

/// The markup set at size px: runs of text, each at dx along the baseline and rise dy above it
/// (px), with its size; bars (overlines, the root's roof) from x0 to x1 at rise dy, stroke width
/// w; and the whole width.
export function layout(s, size) {
  const runs = [];
  const bars = [];
  const place = (nodes, px, x, rise) => {
    for (let i = 0; i < nodes.length; ++i) {
      const n = nodes[i];
      if (n.t === 'text') {
        // spaces at a piece's ends are room, not text: renderers drop them from a tspan
        const lead = /^ */.exec(n.s)[0];
        const body = n.s.slice(lead.length).replace(/ +$/, '');
        if (body)
          runs.push({ s: body, dx: x + text_width(lead, px), dy: rise, px });
        x += text_width(n.s, px);
      } else if (n.t === 'group') {
        x = place(n.body, px, x, rise);
      } else if (n.t === 'sub' || n.t === 'sup') {
        // x_{a}^{b}: both indices start at the same place, as TLatex stacks them
        const small = px * index_scale;
        let end = place(n.body, small, x, rise + (n.t === 'sup' ? sup_rise : -sub_drop) * px);
        const next = nodes[i + 1];
        if (next && (next.t === 'sub' || next.t === 'sup') && next.t !== n.t) {
          end = Math.max(end, place(next.body, small, x, rise + (next.t === 'sup' ? sup_rise : -sub_drop) * px));
          ++i;
        }
        x = end;
      } else if (n.t === 'bar') {
        const end = place(n.body, px, x, rise);
        bars.push({ x0: x, x1: end, dy: rise + bar_above * px, w: px * 0.06 });
        x = end;
      } else if (n.t === 'sqrt') {
        runs.push({ s: '√', dx: x, dy: rise, px });
        x += text_width('√', px);
        const end = place(n.body, px, x, rise);
        bars.push({ x0: x - 0.02 * px, x1: end, dy: rise + 0.86 * px, w: px * 0.06 });
        x = end;
      }
    }
    return x;
  };
  const width = place(parse(s), size, 0, 0);
  return { runs, bars, width };
}
