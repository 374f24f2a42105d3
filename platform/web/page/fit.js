// The window (menu bar over the playfield) fitted to the visible viewport, with
// the recording controls below it or beside it, whichever leaves the larger
// playfield. The playfield gets the largest whole number of device pixels per
// game pixel that fits, each game pixel an exact square of device pixels; only
// where not even one fits is it scaled down smoothly. The menu bar grows with
// it. Every edge lies on a whole device pixel, so nothing is blurred.

// The controls' room: a strip this high below the window, or this wide beside it (CSS pixels).
const CONTROLS_BELOW = 40;
const CONTROLS_BESIDE = 128;

// Device pixels per game pixel for a window of `width` by `height` game pixels
// in `room` device pixels: a whole number when at least 1 fits.
export function chooseScale(roomWidth, roomHeight, width, height) {
  const fits = Math.min(roomWidth / width, roomHeight / height);
  if (!(fits > 0)) return { scale: 0, sharp: false };
  return fits >= 1 ? { scale: Math.floor(fits), sharp: true } : { scale: fits, sharp: false };
}

// The window's and the controls' places in device pixels for a viewport of
// `viewWidth` by `viewHeight` CSS pixels at `ratio` device pixels each. `client`:
// the playfield's size and the menu bar's height, in game pixels.
export function layOut(viewWidth, viewHeight, ratio, client) {
  const windowHeight = client.menu + client.height;
  const candidates = [
    { beside: false, room: [viewWidth, viewHeight - CONTROLS_BELOW] },
    { beside: true, room: [viewWidth - CONTROLS_BESIDE, viewHeight] },
  ].map((c) => ({
    ...c,
    ...chooseScale(Math.floor(c.room[0] * ratio), Math.floor(c.room[1] * ratio), client.width, windowHeight),
  }));
  // The larger playfield; on a tie, the controls go along the viewport's longer side.
  const [below, beside] = candidates;
  let chosen = viewHeight >= viewWidth ? below : beside;
  if (below.scale > chosen.scale) chosen = below;
  if (beside.scale > chosen.scale) chosen = beside;

  const scale = chosen.scale;
  const field = { width: Math.round(client.width * scale), height: Math.round(client.height * scale) };
  const menu = Math.round(client.menu * scale);
  const win = { width: field.width, height: menu + field.height };
  const controls = chosen.beside
    ? { width: Math.round(CONTROLS_BESIDE * ratio), height: win.height }
    : { width: win.width, height: Math.round(CONTROLS_BELOW * ratio) };
  const groupWidth = chosen.beside ? win.width + controls.width : win.width;
  const groupHeight = chosen.beside ? win.height : win.height + controls.height;
  const left = Math.max(0, Math.floor((viewWidth * ratio - groupWidth) / 2));
  const top = Math.max(0, Math.floor((viewHeight * ratio - groupHeight) / 2));
  return {
    scale,
    sharp: chosen.sharp,
    beside: chosen.beside,
    window: { left, top, ...win },
    menu,
    field,
    controls: chosen.beside
      ? { left: left + win.width, top, ...controls }
      : { left, top: top + win.height, ...controls },
  };
}

function place(element, box, ratio) {
  element.style.left = `${box.left / ratio}px`;
  element.style.top = `${box.top / ratio}px`;
  element.style.width = `${box.width / ratio}px`;
  element.style.height = `${box.height / ratio}px`;
}

// Fits the page's elements now and whenever the viewport or the device scale
// changes; returns { fit(), current() }. `client()` gives the game's sizes.
export function fitToViewport({ windowElement, menuArea, playfield, panels, controls, client }) {
  let current = null;
  let ratioQuery = null;

  function fit() {
    const viewport = window.visualViewport;
    const viewWidth = viewport ? viewport.width : window.innerWidth;
    const viewHeight = viewport ? viewport.height : window.innerHeight;
    const ratio = window.devicePixelRatio || 1;
    const sizes = client();
    const layout = layOut(viewWidth, viewHeight, ratio, sizes);
    const offset = { left: (viewport ? viewport.offsetLeft : 0) * ratio, top: (viewport ? viewport.offsetTop : 0) * ratio };
    const shift = (box) => ({ ...box, left: box.left + offset.left, top: box.top + offset.top });

    place(windowElement, shift(layout.window), ratio);
    for (const panel of panels) place(panel, shift(layout.window), ratio);
    place(controls, shift(layout.controls), ratio);
    controls.classList.toggle('beside', layout.beside);
    // The menu bar is drawn in game pixels and enlarged with the playfield.
    menuArea.style.zoom = String(layout.menu / sizes.menu / ratio);
    playfield.style.width = `${layout.field.width / ratio}px`;
    playfield.style.height = `${layout.field.height / ratio}px`;
    playfield.classList.toggle('smooth', !layout.sharp);
    current = { ...layout, ratio };
    watchRatio(ratio);
  }

  // A change of the device scale (another screen, the browser's zoom) fits anew.
  function watchRatio(ratio) {
    if (ratioQuery !== null && ratioQuery.ratio === ratio) return;
    if (ratioQuery !== null) ratioQuery.list.removeEventListener('change', fit);
    const list = window.matchMedia(`(resolution: ${ratio}dppx)`);
    list.addEventListener('change', fit);
    ratioQuery = { ratio, list };
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  window.addEventListener('load', fit);
  window.visualViewport?.addEventListener('resize', fit);
  fit();
  return { fit, current: () => current };
}
