// Recordings opened in the page, in Debian's Chromium: a recording the
// desktop program made (fixtures/desktop-game.rec, zorumi-block --record in a
// framed window, its game lost) dropped on the page plays back at its pace to
// exactly the native replay tool's last picture, and then goes on live from
// there at a click, as --play does; a file that is not a recording is named
// with its line at fault, and the game runs on untouched.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const { GamePage, siteAndBrowser } = require('./support/game-page.js');
const { readPng, run } = require('./support/replay.js');

const DESKTOP_GAME = path.join(__dirname, 'fixtures', 'desktop-game.rec');
const CONTINUE = { x: 250, y: 350 };

const held = siteAndBrowser();

// The native replay tool's last picture of a recording.
function nativeEnd(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-end-'));
  try {
    const shot = path.join(dir, 'end.png');
    const result = run('native', ['--screenshot', shot, file]);
    assert.equal(result.code, 0, result.stderr);
    return readPng(shot);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Drops a file holding `text` on the page, as a person drags one from a folder.
function drop(game, name, text) {
  return game.status(([n, t]) => {
    const files = new DataTransfer();
    files.items.add(new File([t], n, { type: 'text/plain' }));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  }, [name, text]);
}

describe('recordings opened in the page', () => {
  it('a desktop recording plays to the native last picture, then goes on live', { timeout: 60000 },
    async () => {
      const game = await GamePage.open(held.browser.context, held.site.url);
      try {
        await drop(game, 'desktop-game.rec', fs.readFileSync(DESKTOP_GAME, 'utf8'));
        await game.until(() => window.zorumiStatus.playback === 'playing');
        await game.until(() => window.zorumiStatus.playback === 'waiting', null, 30000);
        await game.shows(nativeEnd(DESKTOP_GAME));
        assert.notEqual(await game.status(() => window.zorumiStatus.recordingStatus), '');

        // Lost at the end: Continue goes on from there, live.
        const box = await game.field();
        await game.page.mouse.click(box.x + CONTINUE.x, box.y + CONTINUE.y);
        await game.until(() => window.zorumiStatus.playback === 'live' && window.zorumiStatus.state().playing);
        await game.page.keyboard.down('ArrowRight');
        await game.until(() => window.zorumiStatus.state().barX === 420);
        await game.page.keyboard.up('ArrowRight');
      } finally {
        await game.close();
      }
    });

  it('a file that is not a recording is named with its line, and the game runs on', { timeout: 60000 },
    async () => {
      const game = await GamePage.open(held.browser.context, held.site.url);
      try {
        await game.page.keyboard.press('F9');
        await game.until(() => window.zorumiStatus.frames >= 10);
        await game.page.locator('#recording-file').setInputFiles({
          name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('keys L\nrun 5\njump 3\n'),
        });
        await game.until(() => window.zorumiStatus.recordingStatus !== '');
        const said = await game.status(() => window.zorumiStatus.recordingStatus);
        assert.match(said, /^notes\.txt: line 3: /);
        assert.equal(await game.status(() => window.zorumiStatus.playback), 'none');
        const frames = await game.status(() => window.zorumiStatus.frames);
        await game.framesPass(10, frames);
        assert.equal((await game.state()).stage, 1);
      } finally {
        await game.close();
      }
    });
});
