// The game's page in Debian's Chromium, driven like a player would drive it:
// its playfield's pixels equal the native replay's screenshot of the same
// state, frame for frame (an open menu pauses the game, so the frames run so
// far can be replayed); starting by F9, by the Start picture and by the menu
// (mouse and Alt+G); held arrows; hover faces; losing, Continue; the focus
// leaving; leaving the game; a sound on a block strike; no timer when idle.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const { PNG } = require('pngjs');
const { launchBrowser } = require('./support/browser.js');
const { firstDifference, subtract, WHOLE } = require('./support/pixels.js');
const { expectedScreen } = require('./support/replay.js');
const { serveSite } = require('./support/server.js');
const { SITE } = require('./support/paths.js');

const DEADLINE = 15000; // generous: a loaded two-core machine
const LOSE_DEADLINE = 60000;
const START = { x: 250, y: 300 }; // the Start and Continue pictures' middles
const CONTINUE = { x: 250, y: 350 };

let site;
let browser;

before(async () => {
  site = await serveSite(SITE);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

class GamePage {
  static async open() {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(site.url);
    await page.waitForFunction(() => window.zorumiStatus?.started, null, { timeout: DEADLINE });
    const game = new GamePage(page, errors);
    game.box = await page.locator('#playfield').boundingBox();
    return game;
  }

  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  async close() {
    assert.deepEqual(this.errors, [], 'errors on the page');
    await this.page.close();
  }

  status(read) {
    return this.page.evaluate(read);
  }

  state() {
    return this.status(() => window.zorumiStatus.state());
  }

  async until(predicate, arg, timeout = DEADLINE) {
    await this.page.waitForFunction(predicate, arg, { timeout, polling: 20 });
  }

  async playfield() {
    return PNG.sync.read(await this.page.locator('#playfield').screenshot());
  }

  // Waits until the playfield shows `expected` within `areas`.
  async shows(expected, areas = [WHOLE], timeout = DEADLINE) {
    const end = Date.now() + timeout;
    let difference;
    do {
      difference = firstDifference(await this.playfield(), expected, areas);
      if (difference === '') return;
    } while (Date.now() < end);
    assert.fail(`the playfield differs: ${difference}`);
  }

  async moveTo(at) {
    await this.page.mouse.move(this.box.x + at.x, this.box.y + at.y);
  }

  async clickAt(at, button = 'left') {
    await this.page.mouse.click(this.box.x + at.x, this.box.y + at.y, { button });
  }

  menuTitle() {
    return this.page.locator('#menubar .menu-title').first();
  }

  menuItem(text) {
    return this.page.locator('.menu-popup .menu-item', { hasText: text });
  }

  // Opens the game menu with the mouse, which pauses the game, and returns
  // the frames run so far and the rectangle (in client coordinates) the open
  // menu covers.
  async pause() {
    await this.menuTitle().dispatchEvent('mousedown', { button: 0 });
    await this.until(() => window.zorumiStatus.menuOpen);
    const frames = await this.status(() => window.zorumiStatus.frames);
    const popup = await this.page.locator('.menu-popup').boundingBox();
    const hole = {
      left: Math.floor(popup.x - this.box.x) - 1,
      top: 0,
      right: Math.ceil(popup.x + popup.width - this.box.x) + 2,
      bottom: Math.ceil(popup.y + popup.height - this.box.y) + 2,
    };
    return { frames, areas: subtract(WHOLE, hole) };
  }
}

// Each test on a page of its own, closed even when it fails.
function withGame(name, body, timeout = 120000) {
  it(name, { timeout }, async () => {
    const game = await GamePage.open();
    try {
      await body(game);
    } finally {
      await game.close();
    }
  });
}

describe('the page', () => {
  withGame('opens with the caption, the icon and the title screen', async (game) => {
    assert.equal(await game.page.title(), 'ゾルミちゃんブロック');
    const icon = await game.page.locator('link[rel="icon"]').getAttribute('href');
    assert.match(icon, /^data:image\/png;base64,/);
    const box = game.box;
    assert.deepEqual([box.width, box.height], [500, 500]);
    assert.equal(await game.menuTitle().innerText(), 'ゲーム(G)');
    await game.shows(expectedScreen(''));
    // Nothing to animate on the title: no timer runs.
    assert.equal(await game.status(() => window.zorumiStatus.timerRunning), false);
  });

  withGame('F9 begins stage one, frame for frame', async (game) => {
    await game.page.keyboard.press('F9');
    await game.until(() => window.zorumiStatus.frames >= 30);
    // The timer wakes the page once a frame, not in between.
    const ran = await game.status(() => [window.zorumiStatus.frames, window.zorumiStatus.wakes]);
    assert.ok(ran[1] <= ran[0] + Math.ceil(ran[0] / 10) + 2, `${ran[1]} timer calls for ${ran[0]} frames`);
    const { frames, areas } = await game.pause();
    assert.deepEqual(
      { ...(await game.state()), ballX: 0, ballY: 0 },
      { ...(await game.state()), ballX: 0, ballY: 0, stage: 1, lives: 2, playing: true, startEnabled: false },
    );
    await game.shows(expectedScreen(`menu start\nrun ${frames}\n`), areas);
  });

  withGame('a click on Start, with any button, begins stage one', async (game) => {
    await game.clickAt(START, 'right');
    await game.until(() => window.zorumiStatus.frames >= 10);
    const { frames, areas } = await game.pause();
    await game.shows(expectedScreen(`move ${START.x} ${START.y}\nclick ${START.x} ${START.y}\nrun ${frames}\n`), areas);
  });

  withGame('the menu opens with the mouse, shows F9 and starts a game', async (game) => {
    await game.menuTitle().click();
    await game.until(() => window.zorumiStatus.menuOpen);
    assert.equal(await game.menuItem('ゲーム開始(S)').locator('.shortcut').innerText(), 'F9');
    assert.equal(await game.menuItem('終了(X)').count(), 1);
    await game.menuItem('ゲーム開始(S)').click();
    await game.until(() => window.zorumiStatus.state().stage === 1 && !window.zorumiStatus.menuOpen);
    // While a game runs the item is disabled.
    await game.menuTitle().click();
    assert.equal(await game.menuItem('ゲーム開始(S)').getAttribute('aria-disabled'), 'true');
    await game.menuItem('ゲーム開始(S)').click({ force: true }); // only closes the menu
    assert.equal(await game.status(() => window.zorumiStatus.menuOpen), false);
  });

  withGame('Alt+G opens the menu and S starts a game', async (game) => {
    await game.page.keyboard.press('Alt+KeyG');
    await game.until(() => window.zorumiStatus.menuOpen);
    await game.page.keyboard.press('KeyS');
    await game.until(() => window.zorumiStatus.state().playing);
    assert.equal((await game.state()).stage, 1);
  });

  withGame('held arrows move the bar to each wall', async (game) => {
    await game.page.keyboard.press('F9');
    await game.page.keyboard.down('ArrowRight');
    await game.until(() => window.zorumiStatus.state().barX === 420);
    await game.page.keyboard.up('ArrowRight');
    await game.page.keyboard.down('ArrowLeft');
    await game.until(() => window.zorumiStatus.state().barX === 0);
    await game.page.keyboard.up('ArrowLeft');
  });

  withGame('the pointer over Start shows its highlighted face', async (game) => {
    await game.moveTo(START);
    await game.shows(expectedScreen(`move ${START.x} ${START.y}\n`));
    await game.moveTo({ x: 250, y: 200 });
    await game.shows(expectedScreen(`move ${START.x} ${START.y}\nmove 250 200\n`));
  });

  withGame('losing three balls shows the lettering and both buttons; Continue replays the stage',
    async (game) => {
      await game.page.keyboard.down('ArrowLeft');
      await game.page.keyboard.press('F9');
      await game.until(() => window.zorumiStatus.state().gameOvers === 1, null, LOSE_DEADLINE);
      await game.page.keyboard.up('ArrowLeft');
      const lost = await game.status(() => window.zorumiStatus.frames);
      const played = `keys L\nmenu start\nrun ${lost}\nkeys -\n`;
      assert.equal(await game.status(() => window.zorumiStatus.timerRunning), false);
      await game.shows(expectedScreen(played));

      await game.moveTo(START);
      await game.shows(expectedScreen(`${played}move ${START.x} ${START.y}\n`));
      await game.moveTo(CONTINUE);
      const hovered = `${played}move ${START.x} ${START.y}\nmove ${CONTINUE.x} ${CONTINUE.y}\n`;
      await game.shows(expectedScreen(hovered));

      await game.clickAt(CONTINUE);
      await game.until((n) => window.zorumiStatus.frames >= n + 10, lost);
      const { frames, areas } = await game.pause();
      await game.shows(
        expectedScreen(`${hovered}click ${CONTINUE.x} ${CONTINUE.y}\nrun ${frames - lost}\n`), areas);
    });

  withGame('a held arrow counts as released once the focus leaves the page', async (game) => {
    await game.page.keyboard.press('F9');
    await game.page.keyboard.down('ArrowRight');
    await game.until(() => window.zorumiStatus.state().barX > 240);
    // The focus goes into another document (a frame the test adds); the
    // arrow's release goes there, not to the game.
    await game.page.evaluate(() => {
      const frame = document.createElement('iframe');
      frame.id = 'elsewhere';
      frame.srcdoc = '<input id="field">';
      document.body.append(frame);
    });
    await game.page.frameLocator('#elsewhere').locator('#field').focus();
    await game.page.keyboard.up('ArrowRight');
    const stopped = (await game.state()).barX;
    await game.page.waitForTimeout(300);
    assert.equal((await game.state()).barX, stopped);
    assert.ok(stopped < 420, 'the bar went on to the wall');
  });

  withGame('a block strike starts its sound through Web Audio', async (game) => {
    await game.page.keyboard.press('F9'); // a key press lets the page's audio start
    await game.until(() => (window.zorumiStatus.soundCounts().WavePlayer1 ?? 0) >= 1);
    assert.equal(await game.status(() => window.zorumiStatus.audioState), 'running');
  });

  withGame('終了(X) ends the game, and the page offers to start it again', async (game) => {
    await game.page.keyboard.press('F9');
    await game.until(() => window.zorumiStatus.frames >= 20);
    await game.page.keyboard.press('Alt+KeyG');
    await game.page.keyboard.press('KeyX');
    await game.until(() => window.zorumiStatus.ended);
    assert.equal(await game.page.locator('#ended').isVisible(), true);
    assert.equal(await game.page.locator('#window').isVisible(), false);
    const frames = await game.status(() => window.zorumiStatus.frames);
    await game.page.waitForTimeout(300);
    assert.equal(await game.status(() => window.zorumiStatus.frames), frames);
    assert.equal(await game.status(() => window.zorumiStatus.timerRunning), false);
    assert.equal(await game.status(() => window.zorumiStatus.soundPlaying), false);
    assert.notEqual(await game.status(() => window.zorumiStatus.audioState), 'running');
    // Starting again: a fresh title screen.
    await Promise.all([game.page.waitForNavigation(), game.page.locator('#restart').click()]);
    await game.until(() => window.zorumiStatus?.started);
    game.box = await game.page.locator('#playfield').boundingBox();
    await game.shows(expectedScreen(''));
  });
});
