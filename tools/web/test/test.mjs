// Drives the browser build (build-web/) in Debian's headless Chromium as a player on a phone
// would, with touch events: the age question, home, the game list, the Chef game to its
// results; every screen is compared with the desktop build's headless screenshot of the same
// moment (the same steps played as an automation script). Then a character is made from a
// picture through the page's file input, and must still be there after a reload. It also
// measures the first frame and the cost of a Chef frame in the browser.
//
// usage: node test.mjs WEB_DIR NATIVE_MUGLOO OUT_DIR [--bench]
// Exit status 0 when every check passed; the last line reads "N passed, N failed".
// The times are figures, not checks (a loaded machine is slower); --bench only measures them.
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [webDir, nativeApp, outDir, mode] = process.argv.slice(2);
if (!webDir || !nativeApp || !outDir || (mode && mode !== '--bench')) {
  console.error('usage: node test.mjs WEB_DIR NATIVE_MUGLOO OUT_DIR [--bench]');
  process.exit(64);
}
const benchOnly = mode === '--bench';
// Run from the source folder (tools/web-test.sh does): paths are relative to it.
const repo = process.cwd();
const W = 540, H = 960;
// Of the pixels, at most this share may differ by more than kPixelTolerance in a channel.
const kPixelTolerance = 40;
const kShareTolerance = 0.02;

// The session: taps in page pixels from the top left (as the finger lands), waits in seconds
// of game time, screenshots by name. Played both as a desktop script and in the browser.
const ageUp = ['tap', 445, 510];
const session = [
  ['wait', 0.5], ['shot', 'age'],
  ...Array(10).fill(ageUp), ['wait', 0.2], ['shot', 'age_10'],
  ['tap', 270, 625], ['wait', 1], ['shot', 'home'],
  ['tap', 270, 535], ['wait', 0.5], ['shot', 'game_list'],
  // The browser's back button is the back key: it closes the list.
  ['back'], ['wait', 0.5], ['shot', 'back_to_home'],
  ['tap', 270, 535], ['wait', 0.5],
  ['tap', 155, 228], ['wait', 1], ['shot', 'chef_title'],
  ['tap', 270, 700], ['wait', 5], ['shot', 'chef_5s'],
  // Tilting the phone (DeviceOrientation in the page, `tilt` in the desktop's script).
  ['tilt', -1], ['wait', 0.7], ['tilt', 0.5], ['wait', 0.5], ['tilt', 0],
  ['game', 42], ['shot', 'chef_advert'],
  ['tap', 490, 50], ['wait', 3], ['shot', 'chef_results'],
  // Sharing the GIF: a browser without file sharing downloads it.
  ['share', 377, 540], ['wait', 1],
];

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('ok   ' + what); } else { failed++; console.log('FAIL ' + what); }
}

// ------------------------------------------------------------------ the desktop's screens
function nativeScript(steps, shots) {
  const lines = [];
  for (const [cmd, a, b] of steps) {
    if (cmd === 'wait' || cmd === 'game') lines.push(`wait ${a}`);
    else if (cmd === 'tap' || cmd === 'share') lines.push(`tap ${(a / W).toFixed(5)} ${(1 - b / H).toFixed(5)}`);
    else if (cmd === 'back') lines.push('key tap back');
    else if (cmd === 'tilt') lines.push(`tilt ${a}`);
    else if (cmd === 'shot') lines.push(`shot ${path.join(shots, a + '.png')}`);
  }
  return lines.join('\n') + '\n';
}

function runNative(steps, name) {
  const dir = path.join(outDir, 'native');
  const data = path.join(outDir, 'native-data-' + name);
  fs.rmSync(data, { recursive: true, force: true });
  fs.mkdirSync(data, { recursive: true });
  fs.mkdirSync(dir, { recursive: true });
  const script = path.join(outDir, name + '.txt');
  fs.writeFileSync(script, nativeScript(steps, dir));
  const t0 = process.hrtime.bigint();
  const r = spawnSync(path.resolve(nativeApp), ['--headless', '--script', script, '--data-dir', data,
    '--seed', '1', '--size', `${W}x${H}`], { cwd: repo, encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  check(r.status === 0, `desktop run of the ${name} session (${(r.stderr || '').trim() || 'status ' + r.status})`);
  return { dir, seconds };
}

// ------------------------------------------------------------------ the page
function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function openApp(context, base, query) {
  const page = await context.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  page.on('console', m => { if (m.type() === 'error' || m.type() === 'warning') console.log('page: ' + m.text()); });
  await page.goto(`${base}/index.html?${query}`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
    typeof Module._mugloo_web_frames_left === 'function', null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  return { page, cdp };
}

async function run(page, frames, speed = 1) {
  await page.evaluate(([n, s]) => Module._mugloo_web_run_frames(n, s), [frames, speed]);
  await page.waitForFunction(() => Module._mugloo_web_frames_left() === 0, null, { timeout: 120000 });
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }],
  });
}


async function playWeb(app, steps, shots, measure) {
  const { page, cdp } = app;
  fs.mkdirSync(shots, { recursive: true });
  for (const [cmd, a, b] of steps) {
    if (cmd === 'wait') await run(page, Math.round(a * 60));
    else if (cmd === 'tap') {
      await touch(cdp, 'touchStart', a, b);
      await run(page, 1);
      await touch(cdp, 'touchEnd', a, b);
      await run(page, 1);
    } else if (cmd === 'back') {
      await page.evaluate(() => new Promise(done => {
        addEventListener('popstate', () => setTimeout(done, 0), { once: true });
        history.back();
      }));
      await run(page, 2);
    } else if (cmd === 'share') {
      const download = page.waitForEvent('download', { timeout: 30000 });
      await touch(cdp, 'touchStart', a, b);
      await run(page, 1);
      await touch(cdp, 'touchEnd', a, b);
      await run(page, 60);
      let file = null;
      try {
        const d = await download;
        file = path.join(shots, d.suggestedFilename());
        await d.saveAs(file);
      } catch (e) { /* checked below */ }
      const gif = file && fs.readFileSync(file);
      check(gif && /\.gif$/i.test(file) && gif.subarray(0, 6).toString() === 'GIF89a',
        `sharing downloads the game's GIF (${file ? path.basename(file) + ', ' + gif.length + ' bytes' : 'no download'})`);
    } else if (cmd === 'tilt') {
      // The phone turned left or right: the event the browser sends, 45 degrees a full tilt.
      await page.evaluate(x => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
        { alpha: 0, beta: 0, gamma: x * 45 })), a);
    } else if (cmd === 'game') {
      // The long stretch of play: several game frames per displayed frame, timed.
      await page.evaluate(() => Module._mugloo_web_frame_ms(1));
      await run(page, Math.round(a * 60), 8);
      measure.chefFrameMs = await page.evaluate(() => Module._mugloo_web_frame_ms(1));
    } else if (cmd === 'shot') {
      await page.locator('#canvas').screenshot({ path: path.join(shots, a + '.png') });
    }
  }
}

// The page's character save file, parsed (null when there is none or it does not parse).
function savedData(page) {
  return page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile('/data/data/savedata.txt'))); } catch (e) { return null; }
  });
}

// Compares two screenshots, or the part [x0, x1) x [y0, y1) of them.
function compare(a, b, [x0, y0, x1, y1] = [0, 0, W, H]) {
  const x = PNG.sync.read(fs.readFileSync(a)), y = PNG.sync.read(fs.readFileSync(b));
  if (x.width !== y.width || x.height !== y.height)
    return { ok: false, why: `sizes ${x.width}x${x.height} and ${y.width}x${y.height}` };
  let off = 0;
  const n = (x1 - x0) * (y1 - y0);
  for (let r = y0; r < y1; r++)
    for (let c = x0; c < x1; c++) {
      const i = (r * x.width + c) * 4;
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (d > kPixelTolerance) off++;
    }
  const share = off / n;
  return { ok: share <= kShareTolerance, why: `${(share * 100).toFixed(2)}% of the pixels differ` };
}

// ------------------------------------------------------------------ the run
fs.mkdirSync(outDir, { recursive: true });
const measure = {};
const native = benchOnly ? null : runNative(session, 'chef');
// The desktop's cost of the same stretch of play: the session up to it, and through it.
{
  const g = session.findIndex(([cmd]) => cmd === 'game');
  const upTo = runNative(session.slice(0, g), 'chef-upto');
  const through = runNative(session.slice(0, g + 1), 'chef-through');
  measure.nativeChefFrameMs = (through.seconds - upTo.seconds) * 1000 / (session[g][1] * 60);
}
const server = await serve(path.resolve(webDir));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  // Chromium's own stand-in camera (a moving test picture) answers getUserMedia.
  args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
    '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
});
const phone = { viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
try {
  // First frame: a fresh page, nothing cached.
  {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${base}/index.html`);
    await page.waitForFunction(() => window.muglooFirstFrameMs !== undefined, null, { timeout: 60000 });
    measure.firstFrameMs = await page.evaluate(() => window.muglooFirstFrameMs);
    check(measure.firstFrameMs > 0, 'a fresh page shows its first frame');
    await context.close();
  }
  // A phone of another shape: the page is filled, no bars.
  if (!benchOnly) {
    const context = await browser.newContext({ ...phone, viewport: { width: 412, height: 915 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?seed=1`);
    await page.waitForFunction(() => window.muglooFirstFrameMs !== undefined, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    const file = path.join(outDir, 'web', 'phone_412x915.png');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    await page.screenshot({ path: file });
    const png = PNG.sync.read(fs.readFileSync(file));
    const black = (x, y) => { const i = (y * png.width + x) * 4; return png.data[i] + png.data[i + 1] + png.data[i + 2] < 30; };
    check(png.width === 412 && png.height === 915 && !black(2, 2) && !black(409, 912) && !black(2, 912),
      'a 412 x 915 page is filled to its corners');
    await context.close();
  }
  // The session, screen by screen against the desktop's.
  {
    const context = await browser.newContext(phone);
    const app = await openApp(context, base, 'seed=1&step=fixed&hold=1');
    const shots = path.join(outDir, 'web');
    await playWeb(app, session, shots, measure);
    for (const [cmd, name] of session) {
      if (cmd !== 'shot' || benchOnly) continue;
      const r = compare(path.join(shots, name + '.png'), path.join(native.dir, name + '.png'));
      check(r.ok, `screen ${name} as on the desktop (${r.why})`);
    }
    await context.close();
  }
  // A character from a picture, then a reload.
  if (!benchOnly) {
    const context = await browser.newContext(phone);
    let app = await openApp(context, base, 'seed=1&step=fixed&hold=1');
    const picture = path.join(repo, 'tests/data/exif_right_top.jpg');
    app.page.on('filechooser', fc => fc.setFiles(picture));
    const make = [
      ['wait', 0.5], ...Array(10).fill(ageUp), ['tap', 270, 625], ['wait', 1],
      ['tap', 270, 645], ['wait', 1],            // New face
      ['tap', 385, 490], ['wait', 1.5],          // Pictures: the file input answers
      ['shot', 'framing'],
      ['tap', 270, 850], ['wait', 1], ['shot', 'characters_before'],
    ];
    await playWeb(app, make, path.join(outDir, 'web'), measure);
    const before = await savedData(app.page);
    check(before && before.AllPlayers && before.AllPlayers.length === 1, 'a character was saved from the picture');
    // IndexedDB has it once the copy made after the save is done.
    await app.page.waitForFunction(() => Module.muglooSync && !Module.muglooSync.busy && Module.muglooSync.count > 0);
    await app.page.reload();
    await app.page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
      typeof Module._mugloo_web_frames_left === 'function', null, { timeout: 60000 });
    const after = await savedData(app.page);
    check(after && after.AllPlayers && after.AllPlayers.length === 1 &&
      after.AllPlayers[0].PlayerId === before.AllPlayers[0].PlayerId, 'the character is still there after a reload');
    const image = after && after.AllPlayers && after.AllPlayers[0].ImageFilePath;
    const hasImage = !!image && await app.page.evaluate(p => { try { return FS.stat(p).size > 0; } catch (e) { return false; } }, image);
    check(hasImage, `its face picture is still there (${image})`);
    // The age was kept too: the app opens on the home screen; the menu shows the character.
    await playWeb(app, [['wait', 1], ['tap', 270, 745], ['wait', 1], ['shot', 'characters_after']],
      path.join(outDir, 'web'), measure);
    // The menu's panel (what lies behind it differs: it opened from another screen).
    const r = compare(path.join(outDir, 'web/characters_after.png'),
      path.join(outDir, 'web/characters_before.png'), [20, 185, 520, 775]);
    check(r.ok, `the character menu after the reload as before it (${r.why})`);
    await context.close();
  }
  // A character from the camera: the page's getUserMedia picture, framed and saved.
  if (!benchOnly) {
    const context = await browser.newContext({ ...phone, permissions: ['camera'] });
    const app = await openApp(context, base, 'seed=1&step=fixed&hold=1');
    const shots = path.join(outDir, 'web');
    await playWeb(app, [['wait', 0.5], ...Array(10).fill(ageUp), ['tap', 270, 625], ['wait', 1],
      ['tap', 270, 645], ['wait', 1], ['tap', 155, 490]], shots, measure);
    // The camera's pictures come in real time, not in game frames.
    for (let i = 0; i < 20; i++) { await app.page.waitForTimeout(100); await run(app.page, 3); }
    await playWeb(app, [['shot', 'camera_framing']], shots, measure);
    // The stand-in camera's picture is green; the oval shows it.
    const png = PNG.sync.read(fs.readFileSync(path.join(shots, 'camera_framing.png')));
    const i = (360 * png.width + 200) * 4;
    const [r, g, b] = png.data.subarray(i, i + 3);
    check(g > r + 60 && g > b + 60, `the camera's picture is in the oval (rgb ${r} ${g} ${b} at 200, 360)`);
    await playWeb(app, [['tap', 270, 850], ['wait', 1]], shots, measure);
    const saved = await savedData(app.page);
    check(saved && saved.AllPlayers && saved.AllPlayers.length === 1 && !!saved.AllPlayers[0].ImageFilePath,
      'a character was saved from the camera');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(outDir, 'measure.json'), JSON.stringify(measure, null, 1));
console.log(`first frame: ${measure.firstFrameMs?.toFixed(0)} ms (goal: under 3 s)`);
console.log(`chef frame: ${measure.chefFrameMs?.toFixed(2)} ms in the browser, ` +
  `${measure.nativeChefFrameMs?.toFixed(2)} ms on the desktop (headless, same play)`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
