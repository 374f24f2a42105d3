// A page of the game as the phone, pad, offline and recording tests drive it:
// its status object, waiting for conditions (never for a time), the playfield
// as the screen shows it in device pixels, client pixels turned into the
// page's CSS pixels, and fingers held and moved through the DevTools
// protocol's touch events.
'use strict';

const assert = require('node:assert/strict');
const { after, before } = require('node:test');
const { PNG } = require('pngjs');
const { launchBrowser } = require('./browser.js');
const { SITE } = require('./paths.js');
const { crop, firstDifference } = require('./pixels.js');
const { serveSite } = require('./server.js');

const DEADLINE = 15000; // generous: a loaded two-core machine
const POLL_MS = 50;

class GamePage {
  // Opens `url` in `context` and waits until the game has started.
  static async open(context, url) {
    const page = await context.newPage();
    const game = new GamePage(page);
    await page.goto(url);
    await game.started();
    return game;
  }

  constructor(page) {
    this.page = page;
    this.errors = [];
    this.fingers = new Map(); // id -> client point, the fingers held down
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  async started() {
    await this.until(() => window.zorumiStatus?.started && window.zorumiStatus.firstPaint !== null);
  }

  async close() {
    assert.deepEqual(this.errors, [], 'errors on the page');
    await this.page.close();
  }

  status(read, arg) {
    return this.page.evaluate(read, arg);
  }

  state() {
    return this.status(() => window.zorumiStatus.state());
  }

  // Waits until `predicate` holds in the page; a failure says the game's state.
  async until(predicate, arg, timeout = DEADLINE) {
    try {
      await this.page.waitForFunction(predicate, arg, { timeout, polling: 20 });
    } catch (error) {
      const state = await this.page.evaluate(() => window.zorumiStatus?.state()).catch(() => null);
      error.message += `\n  waiting for ${predicate}\n  the game: ${JSON.stringify(state)}`;
      throw error;
    }
  }

  // Waits until `read` (run in the page, awaited there) gives a value `ok`
  // holds for; returns it. Reads a poll apart: back to back, they would hold
  // up the browser's own work in the background (a service worker's update).
  async untilRead(read, ok, timeout = DEADLINE) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.page.evaluate(read);
      if (ok(value)) return value;
      if (Date.now() > end) assert.fail(`still ${JSON.stringify(value)}`);
      await new Promise((resolve) => setTimeout(resolve, POLL_MS));
    }
  }

  // Waits until `count` more frames have run than `since`.
  async framesPass(count, since) {
    await this.until(([n, from]) => window.zorumiStatus.frames >= from + n, [count, since]);
  }

  // The playfield's place in CSS pixels, and the device pixels to a CSS pixel.
  async field() {
    return this.status(() => {
      const box = document.getElementById('playfield').getBoundingClientRect();
      return { x: box.x, y: box.y, width: box.width, height: box.height, ratio: devicePixelRatio };
    });
  }

  // The playfield as the screen shows it, in device pixels.
  async devicePlayfield() {
    const f = await this.field();
    const shot = PNG.sync.read(await this.page.screenshot());
    return crop(shot, Math.round(f.x * f.ratio), Math.round(f.y * f.ratio),
      Math.round(f.width * f.ratio), Math.round(f.height * f.ratio));
  }

  // Waits until the playfield shows `expected` (device pixels) everywhere.
  async shows(expected, timeout = DEADLINE) {
    const end = Date.now() + timeout;
    let difference;
    const all = [{ left: 0, top: 0, right: expected.width, bottom: expected.height }];
    do {
      difference = firstDifference(await this.devicePlayfield(), expected, all);
      if (difference === '') return;
    } while (Date.now() < end);
    assert.fail(`the playfield differs: ${difference}`);
  }

  // The page's CSS point over client pixel (x, y); y past 500 lies below the playfield.
  async pointAt(x, y) {
    const f = await this.field();
    return { x: f.x + ((x + 0.5) * f.width) / 500, y: f.y + ((y + 0.5) * f.height) / 500 };
  }

  // Puts the fingers `points` ({ id: { x, y } } in client pixels) on the page
  // as they are given: new ids touch, known ids move, ids left out are lifted.
  async touch(points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    const ids = Object.keys(points).map(Number);
    const touchPoints = [];
    for (const id of ids) {
      const at = await this.pointAt(points[id].x, points[id].y);
      touchPoints.push({ id, x: at.x, y: at.y });
    }
    const touching = ids.some((id) => !this.fingers.has(id));
    let type = touching ? 'touchStart' : 'touchMove';
    if (ids.length === 0) type = 'touchEnd';
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    this.fingers = new Map(ids.map((id) => [id, points[id]]));
  }

  async tap(x, y) {
    await this.touch({ 1: { x, y } });
    await this.touch({});
  }
}

// Serves the built site and starts a browser before a file's tests, and stops
// both after them; the object returned holds them ({ site, browser }) meanwhile.
// `prepare(context)` may set the browser's context up first.
function siteAndBrowser(prepare) {
  const held = {};
  before(async () => {
    held.site = await serveSite(SITE);
    held.browser = await launchBrowser();
    if (prepare) await prepare(held.browser.context);
  });
  after(async () => {
    await held.browser?.close();
    await held.site?.close();
  });
  return held;
}

module.exports = { GamePage, DEADLINE, siteAndBrowser };
