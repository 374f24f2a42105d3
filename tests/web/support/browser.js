// Debian's Chromium driven by playwright-core, without any browser download:
// headless, no sandbox (tests run as root), no GPU, no network of its own, a
// fresh profile each time, and pages at device scale 1 so that a screenshot
// holds the canvas's own pixels; or, for phones and other device scales, a
// browser held to one scale with contexts that emulate the device.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.ZB_CHROMIUM || '/usr/bin/chromium';

const FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // The tests hear sounds without a person's gesture first.
  '--autoplay-policy=no-user-gesture-required',
];

// Starts the browser with a fresh profile folder; close() also removes it.
async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    viewport: { width: 800, height: 700 },
    deviceScaleFactor: 1,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Starts a browser whose pages have `ratio` device pixels to the CSS pixel.
// Held by the browser itself, layout keeps fractions of a CSS pixel, so a
// playfield enlarged by whole device pixels lands on whole device pixels.
// newContext(viewport, { mobile }) gives a context of that size; a mobile one
// emulates a phone: touch, its viewport rules, no mouse.
async function launchAtRatio(ratio) {
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [...FLAGS, `--force-device-scale-factor=${ratio}`],
  });
  return {
    browser,
    newContext(viewport, { mobile = false } = {}) {
      return browser.newContext({
        viewport,
        deviceScaleFactor: ratio,
        isMobile: mobile,
        hasTouch: mobile,
      });
    },
    close: () => browser.close(),
  };
}

module.exports = { launchBrowser, launchAtRatio, CHROMIUM, FLAGS };
