// The page around the game: starts the program (zorumi-block.js), passes it the
// page's keys, focus, mouse, fingers, gamepads and menu picks, runs its frame
// timer, shows its pixels on the playfield fitted to the screen, draws the menu
// bar it describes, plays its sounds through Web Audio, saves and opens
// recordings, keeps the screen awake during a game and the site offline, and
// keeps a read-only status object for tests.
import { keepAwake } from './awake.js';
import { fitToViewport } from './fit.js';
import { keepOffline } from './offline.js';
import { watchPads } from './pads.js';
import { setUpRecordings } from './recordings.js';
import { clientPoint, listenForTouch } from './touch.js';

const playfield = document.getElementById('playfield');
const context = playfield.getContext('2d', { alpha: false });
const menubar = document.getElementById('menubar');
const menuArea = document.getElementById('menuarea');
const windowElement = document.getElementById('window');
const endedPanel = document.getElementById('ended');
const failurePanel = document.getElementById('failure');
const controls = document.getElementById('recordings');
const recordingStatus = document.getElementById('recording-status');

// Modifier bits as the program's menu shortcuts carry them.
const SHIFT = 0x2000;
const CTRL = 0x4000;
const ALT = 0x8000;
// Frame start times kept for the status (a diagnostic for measurements).
const FRAME_TIMES_KEPT = 4096;
// The menu bar's height in game pixels, as page.css draws it.
const MENU_HEIGHT = 25;

// The game's client area, as the program gives it, and the menu bar above it.
const client = { width: playfield.width, height: playfield.height, menu: MENU_HEIGHT };

let program = null; // the program's module: its memory
let api = null; // its entry points, once it has started
let pads = null; // the gamepads, read once the program runs
let period = 0; // the game's frame period, milliseconds
let timer = null;
let timerAt = 0; // performance.now() from which the timer set may fire
let hopAt = null; // when a wait passed on through a message task ends
let inTimer = false;
let wakes = 0; // calls of the frame timer, for the status
let ended = false;
const frameTimes = new Float64Array(FRAME_TIMES_KEPT);
let frameCount = 0;

// ---- Frames: the program says how long to wait; no timer when it says none.
// A timer counts whole milliseconds from when it is set, and the program
// answers after a frame's work. So that this work does not lengthen the
// period, the timer for the next frame is set as a frame begins, a period
// ahead, and kept when the program then asks for about the same moment.
// Browsers stretch a short timer set from a timer to 4 ms; such a wait is
// set from a message task of its own instead, where they do not.
const hop = new MessageChannel();
hop.port1.onmessage = () => {
  if (hopAt === null) return; // cancelled meanwhile
  const at = hopAt;
  hopAt = null;
  setTimer(at - performance.now());
};

function clearTimer() {
  if (timer !== null) clearTimeout(timer);
  timer = null;
  hopAt = null;
}

function setTimer(ms) {
  const whole = Math.max(0, Math.ceil(ms));
  timerAt = performance.now() + whole;
  timer = setTimeout(onTimer, whole);
}

function schedule() {
  const ms = ended || api === null ? -1 : api.wait();
  const now = performance.now();
  if (ms >= 0 && timer !== null && Math.abs(timerAt - (now + ms)) < 1) return;
  clearTimer();
  if (ms < 0) return;
  if (inTimer && ms < 4) {
    hopAt = now + ms;
    hop.port2.postMessage(null);
  } else {
    setTimer(ms);
  }
}

function onTimer() {
  timer = null;
  wakes++;
  const start = performance.now();
  setTimer(period);
  inTimer = true;
  pads?.read(); // the frame sees the pads as they are now
  const before = api.frames();
  api.frame();
  if (api.frames() !== before) {
    frameTimes[frameCount % FRAME_TIMES_KEPT] = start;
    frameCount++;
  }
  schedule();
  inTimer = false;
  noteProgram();
}

// Calls into the program for an event, then sets the timer anew.
function send(call, ...args) {
  if (ended || api === null) return 0;
  const result = call(...args);
  schedule();
  noteProgram();
  return result;
}

// ---- What the page does about the game's state: the screen kept awake while
// a game runs; the state of a recording played back said beside the window.
const awake = keepAwake();
let playback = 0; // 0 none, 1 playing, 2 at its end, 3 gone on live
const PLAYBACK_TEXT = ['', '記録を再生中…', '記録の終わりです。矢印キー・F9・クリック・タップで続きを遊べます。', ''];

function noteProgram() {
  if (api === null) return;
  awake.set(!ended && api.playing() === 1);
  const now = api.playback();
  if (now !== playback) {
    playback = now;
    recordingStatus.textContent = PLAYBACK_TEXT[now];
  }
}

function modifiers(e) {
  return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0);
}

// ---- Sound: one sound at a time; the audio starts at the first key or click.
const sounds = new Map(); // id -> { rate, left, right, buffer }
const soundNames = new Map();
let audio = null;
let playing = null;
let soundsStarted = 0;
let lastSound = null;
const soundCounts = {}; // sounds started, by the player's name

function unlockAudio() {
  if (audio !== null && audio.state === 'suspended') {
    // Made before a gesture the browser counts (a finger's first touch): try again.
    audio.resume().catch(() => {});
    return;
  }
  if (audio !== null || ended) return;
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) return; // no audio in this browser: the game plays silently
  try {
    audio = new AudioContextClass();
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  } catch (error) {
    audio = null;
  }
}

function stopSound() {
  if (playing === null) return;
  try {
    playing.stop();
  } catch (error) {
    // already stopped
  }
  playing = null;
}

function playSound(id) {
  const sound = sounds.get(id);
  if (audio === null || sound === undefined) return;
  stopSound();
  if (sound.buffer === null) {
    sound.buffer = audio.createBuffer(2, sound.left.length, sound.rate);
    sound.buffer.copyToChannel(sound.left, 0);
    sound.buffer.copyToChannel(sound.right, 1);
  }
  const source = audio.createBufferSource();
  source.buffer = sound.buffer;
  source.connect(audio.destination);
  source.onended = () => {
    if (playing === source) playing = null;
  };
  source.start();
  playing = source;
  soundsStarted++;
  lastSound = soundNames.get(id) ?? String(id);
  soundCounts[lastSound] = (soundCounts[lastSound] ?? 0) + 1;
}

// ---- The menu bar, drawn from the program's description of its items.
let menuEntries = [];
let openIndex = -1; // the top-level entry whose drop-down is open
let activeItem = -1; // the highlighted entry of the open drop-down

function captionNodes(entry) {
  const nodes = [document.createTextNode(entry.before)];
  if (entry.key !== '') {
    const u = document.createElement('u');
    u.textContent = entry.key;
    nodes.push(u, document.createTextNode(entry.after));
  }
  return nodes;
}

function renderMenu() {
  menubar.replaceChildren();
  for (const old of windowElement.querySelectorAll('.menu-popup')) old.remove();
  menuEntries.forEach((entry, index) => {
    if (entry.separator) return;
    const title = document.createElement('div');
    title.className = 'menu-title' + (index === openIndex ? ' open' : '');
    title.setAttribute('role', 'menuitem');
    title.dataset.id = entry.id;
    const label = document.createElement('span');
    label.append(...captionNodes(entry));
    title.append(label);
    const toggle = () => {
      unlockAudio();
      if (openIndex === index) closeMenu(); else openMenu(index, -1);
    };
    title.addEventListener('mousedown', (e) => {
      e.preventDefault();
      e.stopPropagation(); // the page's own handler would take it for a click beside the menu
      toggle();
    });
    // A finger opens it as it touches; no mouse events follow.
    title.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse') return;
      e.preventDefault();
      toggle();
    });
    menubar.append(title);
    if (index === openIndex) renderPopup(entry, title);
  });
}

function renderPopup(entry, title) {
  const popup = document.createElement('div');
  popup.className = 'menu-popup';
  popup.setAttribute('role', 'menu');
  popup.style.left = title.offsetLeft + 'px';
  entry.items.forEach((item, index) => {
    if (item.separator) {
      const line = document.createElement('div');
      line.className = 'menu-separator';
      popup.append(line);
      return;
    }
    const row = document.createElement('div');
    row.className = 'menu-item' + (item.enabled ? '' : ' disabled') +
        (index === activeItem ? ' active' : '');
    row.setAttribute('role', 'menuitem');
    row.setAttribute('aria-disabled', String(!item.enabled));
    row.dataset.id = item.id;
    const label = document.createElement('span');
    label.append(...captionNodes(item));
    const shortcut = document.createElement('span');
    shortcut.className = 'shortcut';
    shortcut.textContent = item.shortcut;
    row.append(label, shortcut);
    row.dataset.index = index;
    row.addEventListener('mouseenter', () => highlight(index));
    row.addEventListener('mousedown', (e) => {
      e.preventDefault();
      e.stopPropagation();
    });
    row.addEventListener('click', () => pick(item));
    popup.append(row);
  });
  menuArea.append(popup);
}

// Moves the highlight in the open drop-down without drawing it anew.
function highlight(index) {
  activeItem = index;
  for (const row of windowElement.querySelectorAll('.menu-popup .menu-item')) {
    row.classList.toggle('active', Number(row.dataset.index) === index);
  }
}

function openMenu(index, highlighted) {
  const wasOpen = openIndex >= 0;
  openIndex = index;
  activeItem = highlighted;
  renderMenu();
  if (!wasOpen) send(api.menuOpen, 1);
}

function closeMenu() {
  if (openIndex < 0) return;
  openIndex = -1;
  activeItem = -1;
  renderMenu();
  send(api.menuOpen, 0);
}

// Picking an item closes the menu and clicks it; a disabled item only closes it.
function pick(item) {
  if (item.items.length > 0) return;
  openIndex = -1;
  activeItem = -1;
  renderMenu();
  if (item.enabled) send(api.menuPick, item.id); else send(api.menuOpen, 0);
}

function mnemonicOf(e) {
  return e.code.startsWith('Key') ? e.code.slice(3) : e.key.toUpperCase();
}

// Keys for the menu: Alt with a top-level mnemonic opens it; in an open
// drop-down a mnemonic picks, arrows move, Enter picks, Escape closes.
function menuKey(e) {
  if (openIndex < 0) {
    if (!e.altKey || e.ctrlKey) return false;
    const index = menuEntries.findIndex((m) => !m.separator && m.key.toUpperCase() === mnemonicOf(e));
    if (index < 0) return false;
    openMenu(index, -1);
    return true;
  }
  const items = menuEntries[openIndex].items;
  const selectable = items.map((item, i) => (item.separator ? -1 : i)).filter((i) => i >= 0);
  if (e.key === 'Escape') {
    closeMenu();
  } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    if (selectable.length > 0) {
      const at = selectable.indexOf(activeItem);
      const step = e.key === 'ArrowDown' ? 1 : -1;
      const next = at < 0 ? (step > 0 ? 0 : selectable.length - 1)
                          : (at + step + selectable.length) % selectable.length;
      highlight(selectable[next]);
    }
  } else if (e.key === 'Enter') {
    if (activeItem >= 0) pick(items[activeItem]);
  } else if (!e.ctrlKey) {
    const item = items.find((m) => !m.separator && m.key !== '' && m.key.toUpperCase() === mnemonicOf(e));
    if (item) pick(item);
  }
  return true;
}

// ---- The program's calls to the page.
// When the first pixels were on screen: the next animation frame after they
// were put on the playfield, in milliseconds from the navigation's start.
let firstPaint = null;

const pageCalls = {
  showPixels(x, y, pixels) {
    context.putImageData(pixels, x, y);
    if (firstPaint === null) {
      firstPaint = 0;
      requestAnimationFrame(() => {
        firstPaint = performance.now();
      });
    }
  },
  showMenu(entries) {
    menuEntries = entries;
    if (openIndex >= menuEntries.length) openIndex = -1;
    renderMenu();
  },
  showEnded() {
    ended = true;
    clearTimer();
    stopSound();
    if (audio !== null) audio.close().catch(() => {});
    audio = null;
    awake.set(false);
    windowElement.hidden = true;
    endedPanel.hidden = false;
  },
  setTitle(caption) {
    document.title = caption;
  },
  setClientSize(width, height) {
    playfield.width = width;
    playfield.height = height;
    client.width = width;
    client.height = height;
    fitter.fit();
  },
  setIcon(pixels) {
    const canvas = document.createElement('canvas');
    canvas.width = pixels.width;
    canvas.height = pixels.height;
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    const link = document.createElement('link');
    link.rel = 'icon';
    link.type = 'image/png';
    link.href = canvas.toDataURL('image/png');
    for (const old of document.querySelectorAll('link[rel="icon"]')) old.remove();
    document.head.append(link);
  },
  loadSound(id, rate, left, right) {
    sounds.set(id, { rate, left, right, buffer: null });
  },
  playSound,
  stopSound,
  unloadSound(id) {
    sounds.delete(id);
  },
  nameSound(id, name) {
    soundNames.set(id, name);
  },
};

// ---- The page's events.
function listen() {
  window.addEventListener('keydown', (e) => {
    unlockAudio();
    if (ended) return;
    if (menuKey(e)) {
      e.preventDefault();
      return;
    }
    if (send(api.key, e.code, 1, modifiers(e))) e.preventDefault();
  });
  window.addEventListener('keyup', (e) => {
    if (send(api.key, e.code, 0, modifiers(e))) e.preventDefault();
  });
  window.addEventListener('blur', () => {
    closeMenu();
    send(api.focus, 0);
  });
  window.addEventListener('focus', () => send(api.focus, 1));
  // The mouse in client pixels, whatever the playfield's enlargement.
  const at = (e) => clientPoint(e, playfield, client.width, client.height);
  playfield.addEventListener('mousemove', (e) => {
    const p = at(e);
    if (openIndex < 0) send(api.mouseMove, e.buttons, modifiers(e), p.x, p.y);
  });
  playfield.addEventListener('mousedown', (e) => {
    e.preventDefault();
    unlockAudio();
    const p = at(e);
    // A click beside an open menu only closes it.
    if (openIndex >= 0) closeMenu();
    else send(api.mouseDown, e.button, e.buttons, modifiers(e), p.x, p.y);
  });
  playfield.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('mousedown', (e) => {
    if (openIndex >= 0 && !windowElement.contains(e.target)) closeMenu();
  });
  document.getElementById('restart').addEventListener('click', () => location.reload());

  listenForTouch({
    playfield,
    client: () => client,
    program: {
      start: (id, x, y, onPlayfield) => send(api.touchStart, id, x, y, onPlayfield ? 1 : 0),
      move: (id, x) => send(api.touchMove, id, x),
      end: (id) => send(api.touchEnd, id),
    },
    // The menu, the controls and the panels take their touches as taps.
    skip: (target) => menuArea.contains(target) || controls.contains(target) ||
        endedPanel.contains(target) || failurePanel.contains(target),
    beforeTouch: () => {
      unlockAudio();
      // A touch beside an open menu only closes it.
      if (openIndex < 0) return true;
      closeMenu();
      return false;
    },
  });
  // Sound may start only once the finger is lifted, where browsers count a gesture.
  document.addEventListener('pointerup', (e) => {
    if (e.pointerType !== 'mouse') unlockAudio();
  });

  pads = watchPads((bits) => send(api.pad, bits));

  setUpRecordings({
    saveButton: document.getElementById('save-recording'),
    openButton: document.getElementById('open-recording'),
    fileInput: document.getElementById('recording-file'),
    program: () => (api === null ? null : recordingCalls),
    say: (text) => {
      recordingStatus.textContent = text;
    },
    opened: () => {
      // A fresh game plays the recording: the page as it was at the start.
      ended = false;
      windowElement.hidden = false;
      endedPanel.hidden = true;
      unlockAudio();
      playback = -1; // said anew
      send(api.focus, document.hasFocus() ? 1 : 0);
    },
  });
}

// The program's side of recordings: the text of the game so far, and a file's
// bytes handed in to be read.
const recordingCalls = {
  save() {
    if (api.saveRecording() !== 0) return null;
    const start = api.savedRecording();
    return program.HEAPU8.slice(start, start + api.savedRecordingSize());
  },
  open(bytes) {
    closeMenu();
    const start = api.recordingBuffer(bytes.length);
    if (start === 0) return '大きすぎて記録ではありません。';
    program.HEAPU8.set(bytes, start);
    return api.openRecording();
  },
};

// ---- What tests may read: a frozen object of getters.
window.zorumiStatus = Object.freeze({
  get started() { return api !== null; },
  get firstPaint() { return firstPaint || null; },
  get frames() { return api === null ? 0 : api.frames(); },
  get timerRunning() { return timer !== null || hopAt !== null; },
  get wakes() { return wakes; },
  get menuOpen() { return openIndex >= 0; },
  get ended() { return ended; },
  get audioState() { return audio === null ? 'locked' : audio.state; },
  get soundsStarted() { return soundsStarted; },
  get lastSound() { return lastSound; },
  get soundPlaying() { return playing !== null; },
  // Device pixels per game pixel, whether whole (sharp), and where the
  // recording controls are ('below' or 'beside' the window).
  get scale() { return fitter.current().scale; },
  get sharp() { return fitter.current().sharp; },
  get controls() { return fitter.current().beside ? 'beside' : 'below'; },
  get wakeLock() { return awake.held; },
  // A recording played back: 'none', 'playing', 'waiting' (at its end) or 'live'.
  get playback() { return ['none', 'playing', 'waiting', 'live'][api === null ? 0 : api.playback()]; },
  get recordingStatus() { return recordingStatus.textContent; },
  soundCounts() { return { ...soundCounts }; },
  state() { return api === null ? null : JSON.parse(api.state()); },
  // Start times (performance.now) of the latest frames, oldest first.
  frameTimes() {
    const kept = Math.min(frameCount, FRAME_TIMES_KEPT);
    const out = [];
    for (let i = frameCount - kept; i < frameCount; i++) out.push(frameTimes[i % FRAME_TIMES_KEPT]);
    return out;
  },
});

const fitter = fitToViewport({
  windowElement,
  menuArea,
  playfield,
  panels: [endedPanel, failurePanel],
  controls,
  client: () => client,
});
keepOffline(() => api !== null);

createZorumiBlock({ zbPage: pageCalls }).then((instance) => {
  program = instance;
  const calls = {
    start: program.cwrap('zb_start', 'number', []),
    wait: program.cwrap('zb_wait', 'number', []),
    period: program.cwrap('zb_period', 'number', []),
    frame: program.cwrap('zb_frame', null, []),
    key: program.cwrap('zb_key', 'number', ['string', 'number', 'number']),
    focus: program.cwrap('zb_focus', null, ['number']),
    mouseMove: program.cwrap('zb_mouse_move', null, ['number', 'number', 'number', 'number']),
    mouseDown: program.cwrap('zb_mouse_down', null, ['number', 'number', 'number', 'number', 'number']),
    menuPick: program.cwrap('zb_menu_pick', null, ['number']),
    menuOpen: program.cwrap('zb_menu_open', null, ['number']),
    frames: program.cwrap('zb_frames', 'number', []),
    state: program.cwrap('zb_state', 'string', []),
    touchStart: program.cwrap('zb_touch_start', null, ['number', 'number', 'number', 'number']),
    touchMove: program.cwrap('zb_touch_move', null, ['number', 'number']),
    touchEnd: program.cwrap('zb_touch_end', null, ['number']),
    pad: program.cwrap('zb_pad', null, ['number']),
    playing: program.cwrap('zb_playing', 'number', []),
    playback: program.cwrap('zb_playback', 'number', []),
    saveRecording: program.cwrap('zb_save_recording', 'number', []),
    savedRecording: program.cwrap('zb_saved_recording', 'number', []),
    savedRecordingSize: program.cwrap('zb_saved_recording_size', 'number', []),
    recordingBuffer: program.cwrap('zb_recording_buffer', 'number', ['number']),
    openRecording: program.cwrap('zb_open_recording', 'string', []),
  };
  if (calls.start() !== 0) throw new Error('the game could not start');
  api = calls;
  period = api.period();
  api.focus(document.hasFocus() ? 1 : 0);
  listen();
  schedule();
}).catch((error) => {
  console.error(error);
  windowElement.hidden = true;
  failurePanel.hidden = false;
});
