// Fingers (and pens) on the page, handed to the program in client pixels: a
// finger anywhere on the page but the menu and the controls steers the bar
// while a game runs, and one put down on the playfield otherwise taps what is
// under it (the program decides which). The page itself neither scrolls, nor
// zooms, nor selects text, nor offers its long-press menu meanwhile.

// Client pixels under a pointer event: x across the playfield (kept within
// it, so a finger beside it steers to the wall), y, and whether it is on it.
export function clientPoint(event, playfield, width, height) {
  const box = playfield.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * width) / box.width);
  const y = Math.floor(((event.clientY - box.top) * height) / box.height);
  const inside = x >= 0 && x < width && y >= 0 && y < height;
  return { x: Math.min(Math.max(x, 0), width - 1), y, inside };
}

// `program`: { start(id, x, y, onPlayfield), move(id, x), end(id) };
// `skip(target)`: whether a touch on `target` is the element's own (menu,
// controls); `beforeTouch()` runs first at each new touch (returns false to
// let the touch go no further, as when it only closes an open menu).
export function listenForTouch({ playfield, client, program, skip, beforeTouch }) {
  const fingers = new Set();

  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || skip(event.target)) return;
    // No mouse events after it: the program hears the finger once.
    event.preventDefault();
    if (!beforeTouch()) return;
    const { width, height } = client();
    const at = clientPoint(event, playfield, width, height);
    fingers.add(event.pointerId);
    program.start(event.pointerId, at.x, at.y, at.inside);
  }, { capture: true }); // before the menu, which may draw itself anew and leave the target out


  document.addEventListener('pointermove', (event) => {
    if (!fingers.has(event.pointerId)) return;
    const { width, height } = client();
    program.move(event.pointerId, clientPoint(event, playfield, width, height).x);
  });

  const lift = (event) => {
    if (!fingers.delete(event.pointerId)) return;
    program.end(event.pointerId);
  };
  document.addEventListener('pointerup', lift);
  document.addEventListener('pointercancel', lift);

  // Browsers that pan or zoom despite touch-action: none are held back here.
  const still = (event) => {
    if (!skip(event.target)) event.preventDefault();
  };
  document.addEventListener('touchmove', still, { passive: false });
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('selectstart', (event) => event.preventDefault());
}
