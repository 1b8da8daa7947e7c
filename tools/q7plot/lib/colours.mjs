// ROOT's colour numbers as the pictures draw them, "#rrggbb": the basic colours 0 to 50 and
// beyond (the old table), and the colour wheel (kRed, kBlue+2, ... from 300 to 1000), ROOT's own
// values as JSROOT's table of them has them (so that the page, which JSROOT draws, and the
// pictures agree). Each row: the first number, then six hex digits per colour from there on.
const runs = [
  [0, 'ffffff000000ff000000ff000000ffffff00ff00ff00ffff59d4545954d9ffffffc1b7ad4d4d4d666666' +
    '8080809a9a9ab3b3b3cdcdcde6e6e6f3f3f3cdc8accdc8acc3c0a9bbb6a4b3a697b8a49cae9a8d9c8f83' +
    '886657b1cfc885c3a48aa9a1839f8daebdc87b8f9a768a926983976e7b857d9ad280809caca6c0d4cf88' +
    'dfbb88bd9f83c89a7dc08378cf5f61ac8f94a6787b946971d45a549300ff7b00ff6300ff4b00ff3300ff' +
    '1b00ff0300ff0014ff002cff0044ff005cff0074ff008cff00a4ff00bcff00d4ff00ecff00fffd00ffe5' +
    '00ffcd00ffb500ff9d00ff8500ff6d00ff5500ff3d00ff2600ff0e0aff0022ff003aff0052ff006aff00' +
    '82ff009aff00b1ff00c9ff00e1ff00f9ff00ffef00ffd700ffbf00ffa700ff8f00ff7700ff6000ff4800' +
    'ff3000ff18006f2da8a52a2ab2beb55790fcf89c20e42536964a8b9c9ca17a21dd1845fbff5e02c91f16' +
    'c849a9adad7d86c8dd578dff6563643f90daffa90ebd1f0194a4a2832db6a96b59e76300b9ac70717581' +
    '92daddb2b2b2'],
  [201, '5c5c5c7b7b7bb8b8b8d7d7d78a0f0fb81414ec4848f176760f8a0f14b81448ec4876f1760f0f8a1414b8' +
    '4848ec7676f18a8a0fb8b814ecec48f1f1768a0f8ab814b8ec48ecf176f10f8a8a14b8b848ecec76f1f1'],
  [390, 'ffffcdffff9acdcd9affff66cdcd669a9a66ffff33cdcd339a9a33666633ffff00cdcd009a9a00666600' +
    '333300'],
  [406, 'cdffcd9aff9a9acd9a66ff6666cd66669a6633ff3333cd33339a3333663300ff0000cd00009a00006600' +
    '003300'],
  [422, 'cdffff9affff9acdcd66ffff66cdcd669a9a33ffff33cdcd339a9a33666600ffff00cdcd009a9a006666' +
    '003333'],
  [590, 'cdcdff9a9aff9a9acd6666ff6666cd66669a3333ff3333cd33339a3333660000ff0000cd00009a000066' +
    '000033'],
  [606, 'ffcdffff9affcd9acdff66ffcd66cd9a669aff33ffcd33cd9a339a663366ff00ffcd00cd9a009a660066' +
    '330033'],
  [622, 'ffcdcdff9a9acd9a9aff6666cd66669a6666ff3333cd33339a3333663333ff0000cd00009a0000660000' +
    '330000'],
  [791, 'ffcd9acd9a669a66339a6600cd9a33ffcd66ff9a00ffcd33cd9a00ffcd00ff9a33cd66006633009a3300' +
    'cd6633ff9a66ff6600ff6633cd3300ff33009aff3366cd00336600339a0066cd339aff6666ff0066ff33' +
    '33cd0033ff00cdff9a9acd66669a33669a009acd33cdff669aff00cdff339acd00cdff009affcd66cd9a' +
    '339a66009a6633cd9a66ffcd00ff6633ffcd00cd9a00ffcd33ff9a00cd66006633009a3333cd6666ff9a' +
    '00ff9a33ff6600cd3300ff339acdff669acd33669a00339a3366cd669aff0066ff3366ff0033cd0033ff' +
    '339aff0066cd00336600669a339acd66cdff009aff33cdff009acd00cdffcd9aff9a66cd66339a66009a' +
    '9a33cdcd66ff9a00ffcd33ff9a00cdcd00ff9a33ff6600cd33006633009a6633cd9a66ff6600ff6633ff' +
    '3300cd3300ffff339acd00666600339a0033cd3366ff669aff0066ff3366cd0033ff0033ff9acdcd669a' +
    '9a33669a0066cd339aff66cdff009acd009aff33cdff009a'],
  [920, 'cdcdcd9a9a9a666666333333'],
];

const table = new Map();
for (const [first, digits] of runs)
  for (let k = 0; k < digits.length; k += 6)
    table.set(first + k / 6, `#${digits.slice(k, k + 6)}`);

/// The colour of ROOT's number i; black for a number the table has not.
export const root_colour = i => table.get(i) ?? '#000000';
