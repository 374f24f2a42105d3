// Measures the page in Debian's headless Chromium (scripts/measure-web.sh):
// the time from navigation to the painted title over a local server, frame
// intervals and the browser's CPU over SECONDS of play (the arrows held in
// turn and F9 pressed every second, as the desktop measurement plays), and
// the site's size compressed with gzip; and, to compare, the intervals of a
// blank page's timer paced the same way. Prints the figures.
//   node measure.js SITE_DIR [SECONDS] [STARTUP_RUNS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launchBrowser } = require('./support/browser.js');
const { serveSite } = require('./support/server.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 20);
const startupRuns = Number(process.argv[4] || 10);
const HOLD_MS = 1000; // how long each arrow is held
const TICKS = 100; // clock ticks a second in /proc (USER_HZ on Linux)

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// User and system time (clock ticks) of the process `pid` and all below it.
function cpuTicks(root) {
  const children = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch (error) {
      continue; // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ppid = Number(fields[1]);
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
  }
  let total = 0;
  const stack = [root];
  while (stack.length > 0) {
    const pid = stack.pop();
    total += ticks.get(pid) ?? 0;
    stack.push(...(children.get(pid) ?? []));
  }
  return total;
}

// The browser's main process: the one started with our profile folder.
function browserPid(profile) {
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      if (cmdline.includes(`--user-data-dir=${profile}`) && !cmdline.includes('--type=')) {
        return Number(name);
      }
    } catch (error) {
      // gone meanwhile
    }
  }
  return null;
}

async function openPage(browser, url) {
  const page = await browser.context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.zorumiStatus?.firstPaint, null, { timeout: 30000 });
  return page;
}

async function measureStartup(browser, url) {
  const times = [];
  for (let i = 0; i < startupRuns; i++) {
    const page = await openPage(browser, url);
    times.push(await page.evaluate(() => window.zorumiStatus.firstPaint));
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to painted title: median ${percentile(times, 50).toFixed(1)} ms, ` +
              `max ${times[times.length - 1].toFixed(1)} ms over ${times.length} loads`);
}

async function measurePlay(browser, url) {
  const page = await openPage(browser, url);
  const pid = browserPid(browser.profile);
  await page.keyboard.press('F9');
  const cpuStart = pid === null ? 0 : cpuTicks(pid);
  const start = Date.now();
  // The desktop measurement's play: the arrows held left and right in turn, a
  // second each, and F9 pressed every second so that a lost game starts
  // again. The page is not asked anything meanwhile, so the figures are the
  // game's and not the test's.
  let held = 'ArrowRight';
  while (Date.now() - start < seconds * 1000) {
    held = held === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
    await page.keyboard.down(held);
    await page.waitForTimeout(HOLD_MS);
    await page.keyboard.up(held);
    await page.keyboard.press('F9');
  }
  const elapsed = (Date.now() - start) / 1000;
  const cpuEnd = pid === null ? 0 : cpuTicks(pid);
  const times = await page.evaluate(() => window.zorumiStatus.frameTimes());
  await page.close();
  const intervals = [];
  for (let i = 1; i < times.length; i++) intervals.push(times[i] - times[i - 1]);
  // A lost game's pause before the restart is not a frame interval.
  const playing = intervals.filter((d) => d < 200).sort((a, b) => a - b);
  const under = playing.filter((d) => d < 12).length;
  console.log(`frame intervals over ${elapsed.toFixed(1)} s of play: ${playing.length} intervals, ` +
              `p50 ${percentile(playing, 50).toFixed(2)} ms, p99 ${percentile(playing, 99).toFixed(2)} ms, ` +
              `max ${playing[playing.length - 1].toFixed(2)} ms, min ${playing[0].toFixed(2)} ms, ` +
              `${under} under 12 ms`);
  if (pid === null) {
    console.log('browser CPU: the browser process was not found');
  } else {
    const percent = ((cpuEnd - cpuStart) / TICKS / elapsed) * 100;
    console.log(`browser CPU while playing (all its processes): ` +
                `${percent.toFixed(1)}% of one core`);
  }
}

// The least the browser's timers allow: a blank page whose timer, set 12 ms
// ahead each time it runs, puts a ball-sized square on a canvas, with no game.
async function measureFloor(browser) {
  const page = await browser.context.newPage();
  await page.setContent('<canvas id="c" width="500" height="500"></canvas>');
  const times = await page.evaluate((period) => new Promise((done) => {
    const context = document.getElementById('c').getContext('2d');
    const square = context.createImageData(20, 20);
    const starts = [];
    function frame() {
      starts.push(performance.now());
      if (starts.length < 1000) setTimeout(frame, period);
      context.putImageData(square, (starts.length * 3) % 480, 240);
      if (starts.length === 1000) done(starts);
    }
    setTimeout(frame, period);
  }), 12);
  await page.close();
  const intervals = [];
  for (let i = 1; i < times.length; i++) intervals.push(times[i] - times[i - 1]);
  intervals.sort((a, b) => a - b);
  console.log(`floor (a blank page's 12 ms timer, no game): p50 ${percentile(intervals, 50).toFixed(2)} ms, ` +
              `p99 ${percentile(intervals, 99).toFixed(2)} ms over ${intervals.length} intervals`);
}

function measureSize() {
  let total = 0;
  const parts = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gz;
    parts.push(`${name} ${bytes.length} -> ${gz}`);
  }
  console.log(`site size gzip -9: ${total} bytes (${(total / 1024).toFixed(0)} KiB); ${parts.join(', ')}`);
}

(async () => {
  measureSize();
  const server = await serveSite(site);
  const browser = await launchBrowser();
  try {
    await measureStartup(browser, server.url);
    await measurePlay(browser, server.url);
    await measureFloor(browser);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
