// The engine built for the web, proved the same as the native one: the node
// build of zorumi-replay and the native zorumi-replay run on every replay test
// script, the sample script and a long random one, and print the same trace
// line for line, with the same exit code and messages; their screenshots of a
// state that shows every picture, the JPEG buttons included, are the same.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const { ROOT } = require('./support/paths.js');
const { run, readPng } = require('./support/replay.js');

const CASES = path.join(ROOT, 'tests', 'game', 'replay');
const LONG_SEED = 20240611;
const LONG_COMMANDS = 40000;

// Both tools on the same arguments and input, compared line by line.
function assertSameRun(args, input) {
  const native = run('native', args, input);
  const web = run('node', args, input);
  const nativeLines = native.stdout.split('\n');
  const webLines = web.stdout.split('\n');
  const count = Math.max(nativeLines.length, webLines.length);
  for (let i = 0; i < count; i++) {
    if (nativeLines[i] !== webLines[i]) {
      assert.fail(`line ${i + 1} differs:\n  native: ${nativeLines[i]}\n  node:   ${webLines[i]}`);
    }
  }
  assert.equal(web.code, native.code, 'exit codes');
  assert.equal(web.stderr, native.stderr, 'messages');
  return native;
}

// A replay test case as RunReplayCase.cmake runs it: args.txt, stdin, script.replay.
function caseRun(dir) {
  const args = fs.existsSync(path.join(dir, 'args.txt'))
    ? fs.readFileSync(path.join(dir, 'args.txt'), 'utf8').split('\n').filter((a) => a !== '')
    : [];
  const script = path.join(dir, 'script.replay');
  if (fs.existsSync(path.join(dir, 'stdin'))) return [[...args, '-'], fs.readFileSync(script, 'utf8')];
  return [[...args, fs.existsSync(script) ? script : path.join(dir, 'no-such-script.replay')], ''];
}

// A pseudo-random number generator with a fixed seed (mulberry32).
function generator(seed) {
  let a = seed >>> 0;
  return (n) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
}

// Many games: keys held in spells, runs, idle gaps, restarts from the menu
// and the pictures, pointer moves and repaints.
function longScript() {
  const pick = generator(LONG_SEED);
  const keys = ['-', 'L', 'R', 'LR'];
  const lines = ['# generated'];
  for (let i = 0; i < LONG_COMMANDS; i++) {
    const roll = pick(100);
    if (roll < 30) lines.push(`keys ${keys[pick(4)]}`);
    else if (roll < 75) lines.push(`run ${1 + pick(40)}`);
    else if (roll < 80) lines.push(`idle ${pick(30)}`);
    else if (roll < 84) lines.push('menu start');
    else if (roll < 90) lines.push(`click ${250 + pick(20) - 10} ${[300, 350][pick(2)]}`);
    else if (roll < 97) lines.push(`move ${pick(500)} ${pick(500)}`);
    else lines.push('paint');
  }
  return lines.join('\n') + '\n';
}

describe('the node build of the replay tool', () => {
  const cases = fs.readdirSync(CASES, { withFileTypes: true }).filter((d) => d.isDirectory());
  for (const c of cases) {
    it(`prints what the native one prints: ${c.name}`, () => {
      const [args, input] = caseRun(path.join(CASES, c.name));
      assertSameRun(args, input);
    });
  }

  it('prints what the native one prints: the sample game', () => {
    assertSameRun([path.join(ROOT, 'tools', 'replay', 'sample.replay')], '');
  });

  it('prints what the native one prints: a long random game, on both outer widths', () => {
    const script = longScript();
    const native = assertSameRun(['-'], script);
    assert.ok(native.stdout.split('\n').length > 200000, 'the script ran long');
    assert.match(native.stdout, / go=[1-9]/, 'games were lost on the way');
    assertSameRun(['--outer-width', '500', '-'], script);
  });

  it('takes the same screenshot, pictures and buttons included', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorumi-shots-'));
    try {
      const shots = ['native', 'node'].map((tool) => {
        const file = path.join(dir, `${tool}.png`);
        // A lost game with the pointer over Continue: every kind of picture shows.
        const script = 'keys L\nmenu start\nrun 2000\nmove 250 350\n';
        const result = run(tool, ['--outer-width', '500', '--screenshot', file, '-'], script);
        assert.equal(result.code, 0, result.stderr);
        assert.match(result.stdout.trimEnd().split('\n').pop(), / idle=0 .* img=1001 /); // Start, and Continue highlighted
        return readPng(file);
      });
      assert.ok(shots[0].data.equals(shots[1].data), 'the screenshots differ');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
