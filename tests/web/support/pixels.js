// Comparing pictures (RGBA, as pngjs reads them) within rectangles, and
// rectangles left over when parts of the client area are set aside; cutting a
// rectangle out of a picture and enlarging one by whole pixels.
'use strict';

const WHOLE = { left: 0, top: 0, right: 500, bottom: 500 };

function rgbAt(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

// The first pixel within `areas` where `shown` differs from `expected`, as
// text; empty when they agree everywhere there.
function firstDifference(shown, expected, areas = [WHOLE]) {
  if (shown.width !== expected.width || shown.height !== expected.height) {
    return `size ${shown.width}x${shown.height}, expected ${expected.width}x${expected.height}`;
  }
  for (const a of areas) {
    for (let y = a.top; y < a.bottom; y++) {
      for (let x = a.left; x < a.right; x++) {
        const s = rgbAt(shown, x, y);
        const e = rgbAt(expected, x, y);
        if (s[0] !== e[0] || s[1] !== e[1] || s[2] !== e[2]) {
          return `at (${x}, ${y}) the page shows rgb(${s}), expected rgb(${e})`;
        }
      }
    }
  }
  return '';
}

// The parts of `area` outside `hole`: up to four rectangles.
function subtract(area, hole) {
  const cut = {
    left: Math.max(area.left, hole.left),
    top: Math.max(area.top, hole.top),
    right: Math.min(area.right, hole.right),
    bottom: Math.min(area.bottom, hole.bottom),
  };
  if (cut.left >= cut.right || cut.top >= cut.bottom) return [area];
  const parts = [
    { left: area.left, top: area.top, right: area.right, bottom: cut.top },
    { left: area.left, top: cut.bottom, right: area.right, bottom: area.bottom },
    { left: area.left, top: cut.top, right: cut.left, bottom: cut.bottom },
    { left: cut.right, top: cut.top, right: area.right, bottom: cut.bottom },
  ];
  return parts.filter((p) => p.left < p.right && p.top < p.bottom);
}

// The `width` by `height` pixels of `image` from (left, top).
function crop(image, left, top, width, height) {
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const from = ((top + y) * image.width + left) * 4;
    image.data.copy(data, y * width * 4, from, from + width * 4);
  }
  return { width, height, data };
}

// `image` with every pixel made a `factor` by `factor` square.
function enlarge(image, factor) {
  const width = image.width * factor;
  const height = image.height * factor;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const from = (Math.floor(y / factor) * image.width + Math.floor(x / factor)) * 4;
      image.data.copy(data, (y * width + x) * 4, from, from + 4);
    }
  }
  return { width, height, data };
}

module.exports = { WHOLE, firstDifference, subtract, crop, enlarge };
