// Plays the browser page in headless Chromium (WebGL2 on SwiftShader), served from the built page
// folder on 127.0.0.1: at a phone viewport with touch and on a desktop viewport with a mouse, a
// tap starts the match and a drag moves the player, with no GL errors and screenshots that show
// the game; a reload keeps the saved level; offline after the first visit the page still plays.
// Usage: node page_test.mjs PAGE_FOLDER [SCREENSHOT_FOLDER]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {decodePng} from './png_pixels.mjs';

const pageFolder = path.resolve(process.argv[2] || '');
const shotFolder = path.resolve(process.argv[3] || 'page-shots');
if (!fs.existsSync(path.join(pageFolder, 'index.html'))) {
  console.error(`page test: no index.html in '${pageFolder}' (build the web preset first)`);
  process.exit(2);
}
fs.mkdirSync(shotFolder, {recursive: true});

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.HEXGROVE_CHROMIUM) return process.env.HEXGROVE_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH (install it, or set HEXGROVE_CHROMIUM)');
}

const failures = [];
function check(condition, message) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${message}`);
  if (!condition) failures.push(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function state(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hexgrove_state())));
}

async function waitFor(page, what, test, timeoutMs = 30000) {
  const start = Date.now();
  let last = {};
  while (Date.now() - start < timeoutMs) {
    try {
      last = await state(page);
      if (test(last)) return last;
    } catch (error) {
      // the module is not there yet
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// Checks that a screenshot shows the game: no loading panel over it, and many colours.
async function shoot(page, name) {
  const file = path.join(shotFolder, `${name}.png`);
  const {width, height, rgba} = decodePng(await page.screenshot({path: file}));
  const colours = new Set();
  let panel = 0;
  for (let i = 0; i < width * height; ++i) {
    const r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    if (r === 0x2a && g === 0x6f && b === 0xb0) ++panel;
  }
  check(panel < width * height * 0.5 && colours.size >= 40,
    `${name}: the screenshot shows the game (${colours.size} colours, ${(100 * panel / (width * height)).toFixed(1)}% loading panel)`);
  return rgba;
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

// Loads the page, starts the match with `tap` and steers with `drag`, checking each step.
async function playMatch(page, label, url, tap, drag) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  const ready = await waitFor(page, `${label}: frames`, (s) => s.frames > 20 && s.phase === 0);
  check(ready.phase === 0, `${label}: the match waits for the first touch (phase ${ready.phase})`);
  const start = await shoot(page, `${label}-start`);
  await tap();
  const playing = await waitFor(page, `${label}: play`, (s) => s.phase === 1, 5000).catch(() => null);
  check(playing !== null, `${label}: a tap starts the match`);
  const before = await state(page);
  await drag();
  const after = await state(page);
  const moved = before.player && after.player ? distance(before.player, after.player) : 0;
  check(moved > 0.5, `${label}: a drag moves the player (${moved.toFixed(2)} units)`);
  check(after.remaining < before.remaining, `${label}: the timer runs (${before.timer} -> ${after.timer})`);
  const play = await shoot(page, `${label}-play`);
  let changed = 0;
  for (let i = 0; i < Math.min(start.length, play.length); i += 4) {
    if (Math.abs(start[i] - play[i]) + Math.abs(start[i + 1] - play[i + 1]) + Math.abs(start[i + 2] - play[i + 2]) > 30) ++changed;
  }
  check(changed > start.length / 4 * 0.05, `${label}: the picture changes from the start panel to play`);
  check(after.recording === true, `${label}: the match is being recorded`);
  check(after.glErrors === 0, `${label}: no GL errors (${after.glErrors})`);
  check(errors.length === 0, `${label}: no page errors ${errors.join('; ')}`);
  return after;
}

async function main() {
  const server = await serve(pageFolder);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync'],
  });
  const figures = {};
  try {
    // A phone: 390 × 844 CSS pixels at density 2, touch only.
    const phone = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true});
    const page = await phone.newPage();
    const touch = await phone.newCDPSession(page);
    const finger = (type, points) => touch.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    const played = await playMatch(page, 'phone', url,
      () => page.touchscreen.tap(195, 600),
      async () => {
        await finger('touchStart', [{x: 195, y: 600, id: 1}]);
        for (let step = 1; step <= 10; ++step) {
          await finger('touchMove', [{x: 195 + step * 10, y: 600 - step * 12, id: 1}]);
          await sleep(30);
        }
        await sleep(1500);
        await finger('touchEnd', []);
      });
    check(played.width === 780 && played.height === 1688,
      `phone: the canvas draws at CSS size × pixel ratio (${played.width} × ${played.height})`);
    figures.firstFrameMs = played.firstFrameMs;
    figures.frameWorkMs = played.frameWorkMs;
    figures.frameIntervalMs = await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const tick = () => (++frames < 120 ? requestAnimationFrame(tick) : resolve((performance.now() - start) / frames));
      requestAnimationFrame(tick);
    }));

    // Progress survives a reload: the level completes, the save reaches IndexedDB, the page reloads.
    const level = played.level;
    const flushes = await page.evaluate(() => Module.hexgroveFlushes);
    await page.evaluate(() => Module._hexgrove_complete_level());
    await waitFor(page, 'the next level', (s) => s.level === level + 1 && s.frames > 0);
    await page.waitForFunction((count) => Module.hexgroveFlushes > count, flushes, {timeout: 10000});
    await page.reload();
    const reloaded = await waitFor(page, 'frames after the reload', (s) => s.frames > 5 && s.level !== undefined);
    check(reloaded.level === level + 1, `a reload keeps the saved level (${level} -> ${reloaded.level})`);
    await phone.close();

    // A desktop browser: 1280 × 800 with a mouse.
    const desktop = await browser.newContext({viewport: {width: 1280, height: 800}});
    const desk = await desktop.newPage();
    await playMatch(desk, 'desktop', url,
      () => desk.mouse.click(640, 500),
      async () => {
        await desk.mouse.move(640, 500);
        await desk.mouse.down();
        await desk.mouse.move(760, 420, {steps: 10});
        await sleep(1500);
        await desk.mouse.up();
      });
    await desktop.close();

    // Offline after the first visit: the service worker serves everything.
    const visitor = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 2,
      isMobile: true, hasTouch: true});
    const visit = await visitor.newPage();
    await visit.goto(url);
    await waitFor(visit, 'the first visit', (s) => s.frames > 5);
    await visit.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      }
    });
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections?.();
    await visitor.setOffline(true);
    await visit.reload();
    await waitFor(visit, 'frames offline', (s) => s.frames > 20 && s.phase === 0);
    await visit.touchscreen.tap(195, 600);
    const offline = await waitFor(visit, 'play offline', (s) => s.phase === 1, 5000).catch(() => null);
    check(offline !== null, 'offline after the first visit: the page loads and a tap starts the match');
    await shoot(visit, 'offline-play');
    await visitor.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`figures: load to first frame ${figures.firstFrameMs?.toFixed(0)} ms; frame work ` +
    `${figures.frameWorkMs?.toFixed(2)} ms; animation frame interval ${figures.frameIntervalMs?.toFixed(2)} ms ` +
    `(phone viewport, headless SwiftShader)`);
  if (failures.length) {
    console.error(`page test: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('page test: all checks passed');
}

main().catch((error) => {
  console.error(`page test: ${error.stack || error}`);
  process.exit(1);
});
