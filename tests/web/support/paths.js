// Where the tests find the builds: the web build (ZB_WEB_BUILD, default
// build-web) and the native build (ZB_NATIVE_BUILD, default build), both
// relative to the project's root.
'use strict';

const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const WEB_BUILD = path.resolve(ROOT, process.env.ZB_WEB_BUILD || 'build-web');
const NATIVE_BUILD = path.resolve(ROOT, process.env.ZB_NATIVE_BUILD || 'build');

module.exports = {
  ROOT,
  SITE: path.join(WEB_BUILD, 'site'),
  NODE_REPLAY: path.join(WEB_BUILD, 'zorumi-replay.js'),
  NATIVE_REPLAY: path.join(NATIVE_BUILD, 'zorumi-replay'),
};
