// Gamepads through the browser's Gamepad API, read as the desktop reads its
// pads: the d-pad or the left stick as directions, the bottom face button and
// the start button, all pads together. The program maps them as on the
// desktop (arrows, F9, pointing at and pressing the picture buttons). Browsers
// show pads only to a page that polls, so they are read at every animation
// frame while one is connected, and before each frame of the game.

// Bits of the pads' state, as the program reads them.
export const PAD_LEFT = 1;
export const PAD_RIGHT = 2;
export const PAD_UP = 4;
export const PAD_DOWN = 8;
export const PAD_PRESS = 16;
export const PAD_START = 32;

// How far the left stick must lean to count as a direction, as on the desktop.
const STICK = 0.5;
// The standard layout's buttons.
const PRESS = 0;
const START = 9;
const DPAD_UP = 12;
const DPAD_DOWN = 13;
const DPAD_LEFT = 14;
const DPAD_RIGHT = 15;

function held(pad, index) {
  const button = pad.buttons[index];
  return button !== undefined && (button.pressed || button.value > 0.5);
}

// The bits for the connected pads. A pad without the standard layout counts
// with its first two axes, its first button as the press and its tenth as start.
export function padBits(pads) {
  let bits = 0;
  for (const pad of pads) {
    if (!pad || pad.connected === false) continue;
    const x = pad.axes[0] ?? 0;
    const y = pad.axes[1] ?? 0;
    const standard = pad.mapping === 'standard';
    if (x <= -STICK || (standard && held(pad, DPAD_LEFT))) bits |= PAD_LEFT;
    if (x >= STICK || (standard && held(pad, DPAD_RIGHT))) bits |= PAD_RIGHT;
    if (y <= -STICK || (standard && held(pad, DPAD_UP))) bits |= PAD_UP;
    if (y >= STICK || (standard && held(pad, DPAD_DOWN))) bits |= PAD_DOWN;
    if (held(pad, PRESS)) bits |= PAD_PRESS;
    if (held(pad, START)) bits |= PAD_START;
  }
  return bits;
}

// Reads the pads and calls `changed(bits)` whenever their state differs from
// the last reading. Returns { read() } for reading at other moments too.
export function watchPads(changed) {
  let last = 0;
  let polling = false;

  function pads() {
    return navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
  }

  function read() {
    const list = pads();
    const bits = padBits(list);
    if (bits !== last) {
      last = bits;
      changed(bits);
    }
    return list.some((pad) => pad && pad.connected !== false);
  }

  function poll() {
    polling = read();
    if (polling) requestAnimationFrame(poll);
  }

  function start() {
    if (!polling) poll();
  }

  window.addEventListener('gamepadconnected', start);
  window.addEventListener('gamepaddisconnected', () => read());
  start(); // pads the browser already shows
  return { read };
}
