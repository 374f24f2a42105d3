// The replay tools from the tests: the native zorumi-replay and its node build
// run on a script, and the native tool's screenshot of a state as RGBA pixels,
// the reference the page's playfield must equal.
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { PNG } = require('pngjs');
const { NATIVE_REPLAY, NODE_REPLAY } = require('./paths.js');

const MAX_OUTPUT = 512 * 1024 * 1024;

// Runs a replay tool with `args`; `input` goes to its standard input.
// Returns { code, stdout, stderr }.
function run(tool, args, input) {
  const [command, ...pre] = tool === 'node' ? [process.execPath, NODE_REPLAY] : [NATIVE_REPLAY];
  const result = spawnSync(command, [...pre, ...args], {
    input: input ?? '',
    encoding: 'utf8',
    maxBuffer: MAX_OUTPUT,
  });
  if (result.error) throw result.error;
  return { code: result.status, stdout: result.stdout, stderr: result.stderr };
}

function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, data: png.data };
}

// What the window's client area shows after `script` (replay lines), on a
// window with no frame (outer width 500), as the native replay composes it.
function expectedScreen(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-replay-'));
  try {
    const shot = path.join(dir, 'screen.png');
    const result = run('native', ['--outer-width', '500', '--screenshot', shot, '-'], script);
    if (result.code !== 0) throw new Error(`zorumi-replay failed: ${result.stderr}`);
    return readPng(shot);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { run, readPng, expectedScreen };
