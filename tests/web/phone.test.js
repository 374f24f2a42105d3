// The page on phones and on screens of other sizes, in Debian's Chromium: the
// window fitted to the viewport in portrait and landscape and fitted anew on
// rotation, with whole device pixels to the game pixel (the title equal to
// the replay tool's enlarged, pixel for pixel), smooth only where it must
// shrink, the mouse in game pixels on it; and play by touch: a tap on Start
// (the sound unlocked by it), a finger steering the bar until it is under it,
// two fingers, the screen kept awake, the menu by taps, three balls lost and a
// tap on Continue, and the game so far saved as a recording that the native
// replay tool plays to its final line and its last picture.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');
const { launchAtRatio } = require('./support/browser.js');
const { GamePage } = require('./support/game-page.js');
const { enlarge } = require('./support/pixels.js');
const { expectedScreen, readPng, run } = require('./support/replay.js');
const { serveSite } = require('./support/server.js');
const { SITE } = require('./support/paths.js');

const PORTRAIT = { width: 390, height: 844 };
const LANDSCAPE = { width: 844, height: 390 };
const START = { x: 250, y: 300 }; // the Start and Continue pictures' middles
const CONTINUE = { x: 250, y: 350 };
const LOSE_DEADLINE = 60000;
const BAR_HALF = 40; // the bar is 80 pixels wide
const SLACK = 3; // half the bar's step: the finger's reach

let site;
const browsers = {};

before(async () => {
  site = await serveSite(SITE);
  browsers[1] = await launchAtRatio(1);
  browsers[3] = await launchAtRatio(3);
});

after(async () => {
  for (const b of Object.values(browsers)) await b.close();
  await site?.close();
});

async function openAt(ratio, viewport, mobile) {
  const context = await browsers[ratio].newContext(viewport, { mobile });
  const game = await GamePage.open(context, site.url);
  return {
    game,
    async close() {
      await game.close();
      await context.close();
    },
  };
}

// How the page lies: the status, the playfield's place in device pixels, and
// whether anything lies outside the viewport.
function layout(game) {
  return game.status(() => {
    const box = document.getElementById('playfield').getBoundingClientRect();
    const win = document.getElementById('window').getBoundingClientRect();
    const r = devicePixelRatio;
    const root = document.documentElement;
    return {
      scale: window.zorumiStatus.scale,
      sharp: window.zorumiStatus.sharp,
      field: [box.x * r, box.y * r, box.width * r, box.height * r],
      window: [win.x, win.y, win.right, win.bottom],
      view: [innerWidth, innerHeight],
      scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
    };
  });
}

// The fit: `scale` device pixels per game pixel, on whole device pixels, the
// window inside the viewport and nothing to scroll.
async function assertFitted(game, scale, sharp) {
  const l = await layout(game);
  assert.equal(l.sharp, sharp, 'sharp');
  assert.equal(l.scrolls, false, 'the page scrolls');
  assert.ok(l.window[0] >= 0 && l.window[1] >= 0 && l.window[2] <= l.view[0] + 0.01 &&
    l.window[3] <= l.view[1] + 0.01, `the window ${l.window} lies outside ${l.view}`);
  if (!sharp) {
    assert.ok(l.scale < 1 && Math.abs(l.field[2] - 500 * l.scale) < 1, `smooth scale ${l.scale}`);
    return;
  }
  assert.equal(l.scale, scale);
  for (const v of l.field) assert.ok(Math.abs(v - Math.round(v)) < 0.02, `${l.field} off whole device pixels`);
  assert.deepEqual(l.field.slice(2).map(Math.round), [500 * scale, 500 * scale]);
}

describe('the page fitted to the screen', () => {
  const title = expectedScreen('');

  // Phones both ways round (turned the other way after opening), desktop
  // windows of three sizes.
  const cases = [
    { name: 'a phone upright', ratio: 3, viewport: PORTRAIT, turned: LANDSCAPE, mobile: true, scale: 2 },
    { name: 'a phone on its side', ratio: 3, viewport: LANDSCAPE, turned: PORTRAIT, mobile: true, scale: 2 },
    { name: 'a desktop window as before', ratio: 1, viewport: { width: 900, height: 700 }, scale: 1 },
    { name: 'a large desktop window', ratio: 1, viewport: { width: 1280, height: 1160 }, scale: 2 },
    { name: 'a small desktop window', ratio: 1, viewport: { width: 420, height: 380 }, scale: 0 },
  ];
  for (const c of cases) {
    it(`${c.name}: ${c.scale || 'under one'} device pixels a game pixel`, { timeout: 60000 }, async () => {
      const { game, close } = await openAt(c.ratio, c.viewport, c.mobile);
      try {
        await assertFitted(game, c.scale, c.scale > 0);
        if (c.scale > 0) await game.shows(enlarge(title, c.scale));
        if (c.turned) {
          await game.page.setViewportSize(c.turned);
          // The new width shows at once; the page fits itself at the resize
          // event that follows, a frame or so later.
          await game.until((w) => {
            const win = document.getElementById('window').getBoundingClientRect();
            return innerWidth === w && win.right <= innerWidth + 0.01 && win.bottom <= innerHeight + 0.01;
          }, c.turned.width);
          await assertFitted(game, c.scale, true);
          await game.shows(enlarge(title, c.scale));
        }
      } finally {
        await close();
      }
    });
  }
});

describe('the mouse on an enlarged playfield', () => {
  it('points and clicks in game pixels', { timeout: 60000 }, async () => {
    const { game, close } = await openAt(1, { width: 1280, height: 1160 }, false);
    try {
      const at = await game.pointAt(START.x, START.y);
      await game.page.mouse.move(at.x, at.y);
      await game.shows(enlarge(expectedScreen(`move ${START.x} ${START.y}\n`), 2));
      await game.page.mouse.down();
      await game.until(() => window.zorumiStatus.state().playing);
      await game.page.mouse.up();
    } finally {
      await close();
    }
  });
});

describe('play by touch on a phone', () => {
  let phone;
  let game;

  before(async () => {
    phone = await openAt(3, PORTRAIT, true);
    game = phone.game;
  });

  after(async () => {
    await phone?.close();
  });

  // Each test on a game of its own, as far as it needs one, and no finger
  // left down after it whatever happens.
  function withFingers(name, body, timeout = 60000) {
    it(name, { timeout }, async () => {
      try {
        await body();
      } finally {
        if (game.fingers.size > 0) await game.touch({});
      }
    });
  }

  // A game under way: when the balls have run out (a few seconds of
  // steering lose them), the fingers are lifted and a tap on Start begins
  // another.
  async function ensurePlaying() {
    if ((await game.state()).playing) return;
    await game.touch({});
    await game.tap(START.x, START.y);
    await game.until(() => window.zorumiStatus.state().playing);
  }

  // Holds the fingers and waits until the bar has come to rest under `x`: no
  // arrow held any more, its centre within the finger's reach. A ball served
  // meanwhile puts the bar back in the middle and the finger brings it back;
  // a game lost meanwhile is begun anew and the fingers put down again.
  async function steersTo(fingers, x) {
    for (;;) {
      await ensurePlaying();
      await game.touch(fingers);
      await game.until(([to, slack]) => {
        const state = window.zorumiStatus.state();
        return !state.playing || (state.arrows === '-' && Math.abs(state.barX + 40 - to) <= slack);
      }, [x, SLACK]);
      if ((await game.state()).playing) return;
    }
  }

  withFingers('a tap on Start begins stage one, with sound, and the screen is kept awake', async () => {
    assert.equal(await game.status(() => window.zorumiStatus.audioState), 'locked');
    await game.tap(START.x, START.y);
    await game.until(() => window.zorumiStatus.state().playing);
    assert.equal((await game.state()).stage, 1);
    await game.until(() => window.zorumiStatus.audioState === 'running');
    await game.until(() => window.zorumiStatus.wakeLock);
  });

  withFingers('a finger held beside the bar moves it until it is under the finger', async () => {
    await steersTo({ 1: { x: 420, y: 420 } }, 420);
    await steersTo({ 1: { x: 130, y: 420 } }, 130); // the same finger moved
    // Below the playfield (and the controls) the finger's x counts just the same.
    await steersTo({ 1: { x: 300, y: 620 } }, 300);
    // Beyond the bar's reach the arrow stays held, as a key would be, with the bar at the wall.
    await ensurePlaying();
    await game.touch({ 1: { x: 495, y: 420 } });
    await game.until(() => window.zorumiStatus.state().barX === 420);
    assert.equal((await game.state()).arrows, 'R');
    // Lifted, the finger lets the arrow go at once.
    await game.touch({});
    assert.equal((await game.state()).arrows, '-');
  });

  withFingers('with two fingers the latest steers, and the other once it is lifted', async () => {
    await steersTo({ 1: { x: 100, y: 420 } }, 100);
    await steersTo({ 1: { x: 100, y: 420 }, 2: { x: 380, y: 420 } }, 380);
    await steersTo({ 1: { x: 100, y: 420 } }, 100);
  });

  withFingers('the menu opens by a tap, and a tap beside it only closes it', async () => {
    const titleBox = await game.page.locator('#menubar .menu-title').boundingBox();
    await game.page.touchscreen.tap(titleBox.x + titleBox.width / 2, titleBox.y + titleBox.height / 2);
    await game.until(() => window.zorumiStatus.menuOpen);
    assert.equal(await game.page.locator('.menu-popup .menu-item', { hasText: '終了(X)' }).count(), 1);
    await game.tap(START.x, START.y);
    await game.until(() => !window.zorumiStatus.menuOpen);
    assert.equal((await game.state()).arrows, '-');
  });

  withFingers('three balls lost with the bar held at the wall; the game so far replays natively',
    async () => {
      await ensurePlaying();
      await game.touch({ 1: { x: 0, y: 420 } });
      await game.until(() => !window.zorumiStatus.state().playing, null, LOSE_DEADLINE);
      await game.touch({});
      await game.until(() => !window.zorumiStatus.wakeLock);
      const [download] = await Promise.all([
        game.page.waitForEvent('download'),
        game.page.locator('#save-recording').tap(),
      ]);
      assert.match(download.suggestedFilename(), /^zorumi-block-\d{8}-\d{6}\.rec$/);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-phone-'));
      try {
        const file = path.join(dir, 'phone.rec');
        await download.saveAs(file);
        const text = fs.readFileSync(file, 'utf8');
        assert.match(text, /^outer-width 500\n/);
        assert.match(text, /^keys L$/m, 'the finger held no arrow');
        const final = text.trimEnd().split('\n').pop();
        assert.match(final, /^# final /);
        const shot = path.join(dir, 'end.png');
        const replayed = run('native', ['--screenshot', shot, file]);
        assert.equal(replayed.code, 0, replayed.stderr);
        assert.equal(`# final ${replayed.stdout.trimEnd().split('\n').pop()}`, final);
        await game.shows(enlarge(readPng(shot), 2));
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }, 120000);

  withFingers('after that, a tap on Continue plays the stage again', async () => {
    const lost = await game.state();
    assert.equal(lost.gameOvers >= 1, true);
    await game.tap(CONTINUE.x, CONTINUE.y);
    await game.until(() => window.zorumiStatus.state().playing);
    const state = await game.state();
    assert.deepEqual([state.stage, state.score], [lost.stage, 0]);
  });
});
