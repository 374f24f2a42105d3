// Gamepads in the page, through the browser's Gamepad API, with the desktop's
// mapping: a pad connected while the page is open, its start button starting
// a game as F9 does, the d-pad and the left stick moving the bar as the
// arrows; on the title, down pointing at Start (its highlighted face shows)
// and the press button pressing it. The browser cannot emulate a pad, so the
// page is given one: getGamepads answers with a plain object the test moves.
'use strict';

const assert = require('node:assert/strict');
const { describe, it } = require('node:test');
const { GamePage, siteAndBrowser } = require('./support/game-page.js');
const { expectedScreen } = require('./support/replay.js');

const START = { x: 250, y: 300 };

// One standard pad, none shown until the test connects it.
const held = siteAndBrowser((context) => context.addInitScript(() => {
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let shown = false;
  Navigator.prototype.getGamepads = () => [shown ? pad : null, null, null, null];
  window.testPad = {
    connect() {
      shown = true;
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', { value: pad });
      window.dispatchEvent(event);
    },
    button(index, pressed) {
      pad.buttons[index] = { pressed, touched: pressed, value: pressed ? 1 : 0 };
    },
    stick(x) {
      pad.axes[0] = x;
    },
  };
}));

const PRESS = 0;
const START_BUTTON = 9;
const DPAD_DOWN = 13;
const DPAD_RIGHT = 15;

describe('a gamepad in the page', () => {
  it('connected while the page is open: start begins a game, d-pad and stick move the bar',
    { timeout: 60000 }, async () => {
      const game = await GamePage.open(held.browser.context, held.site.url);
      try {
        await game.status(() => window.testPad.connect());
        await game.status((b) => window.testPad.button(b, true), START_BUTTON);
        await game.until(() => window.zorumiStatus.state().playing);
        await game.status((b) => window.testPad.button(b, false), START_BUTTON);
        assert.equal((await game.state()).stage, 1);

        await game.status((b) => window.testPad.button(b, true), DPAD_RIGHT);
        await game.until(() => window.zorumiStatus.state().barX === 420);
        await game.status((b) => window.testPad.button(b, false), DPAD_RIGHT);
        await game.status(() => window.testPad.stick(-0.9));
        await game.until(() => window.zorumiStatus.state().barX === 0);
        await game.status(() => window.testPad.stick(0.2)); // within the dead zone: held still
        const still = (await game.state()).barX;
        await game.framesPass(10, await game.status(() => window.zorumiStatus.frames));
        assert.equal((await game.state()).barX, still);
      } finally {
        await game.close();
      }
    });

  it('on the title, down points at Start and the press button presses it', { timeout: 60000 }, async () => {
    const game = await GamePage.open(held.browser.context, held.site.url);
    try {
      await game.status(() => window.testPad.connect());
      await game.status((b) => window.testPad.button(b, true), DPAD_DOWN);
      await game.shows(expectedScreen(`move ${START.x} ${START.y}\n`));
      await game.status((b) => window.testPad.button(b, false), DPAD_DOWN);
      await game.status((b) => window.testPad.button(b, true), PRESS);
      await game.until(() => window.zorumiStatus.state().playing);
      assert.equal((await game.state()).stage, 1);
    } finally {
      await game.close();
    }
  });
});
