// make bench-web: the browser build's figures, in Debian's headless chromium
// at a phone's 915x412 (software WebGL 2, so frame times are the machine's
// processor drawing, not a phone's graphics chip).
//   - the folder's size, gzipped as a server sends it
//   - how long after the page opens the menu is drawn (loopback), and the
//     menu and Level-10 over a phone's connection (20 Mbit/s, 40 ms), uncached
//   - Level-3's frame time while the autopilot plays it
//   - the logic of a level frame in WebAssembly against the native build: the
//     same headless autopilot run of Level-3 (no drawing) in both
//   - the memory a page holds at the menu and in Level-10 (bench/web/page_memory.js):
//     the wasm heap, the JS heap, the renderer process and the graphics process
// Prints figures; asserts nothing.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {execFileSync} = require('node:child_process');
const {Browser, sleep} = require('../../tests/web/cdp.js');
const {decodePng} = require('../../tests/web/png.js');
const {serve} = require('../../web/serve.js');
const {pageMemory, memoryLine} = require('./page_memory.js');

const site = path.resolve(process.argv[2] || 'build/web/site');
const native = path.resolve(process.argv[3] || 'build/default/src/app/shardhop');
const LEVEL = 'Level-3';

function gzippedSize(folder) {
  let raw = 0, packed = 0;
  for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      const inside = gzippedSize(file);
      raw += inside.raw;
      packed += inside.packed;
      continue;
    }
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, packed};
}

function menuDrawn(png) {
  let blue = 0, green = 0;
  for (let i = 0; i < png.pixels.length; i += 4) {
    const r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
    if (b > 150 && b > r + 40) blue++;
    if (g > 120 && g > r + 50 && g > b + 40) green++;
  }
  const n = png.pixels.length / 4;
  return blue / n > 0.2 && green / n > 0.005;
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

async function main() {
  const size = gzippedSize(site);
  const music = fs.existsSync(path.join(site, 'music')) ? gzippedSize(path.join(site, 'music')) : {raw: 0, packed: 0};
  console.log(`web folder: ${mb(size.raw)}, ${mb(size.packed)} gzipped; before the menu ` +
              `${mb(size.raw - music.raw)} (the music, ${mb(music.raw)}, comes a scene's at a time)`);

  const {server, url} = await serve(site);

  // --- memory: each place in a browser of its own (the graphics process and
  // the most a process held are then the place's alone), at the phone's pixel
  // ratio, after it has settled (the level played by the autopilot)
  for (const [what, query] of [['menu', ''], ['Level-10', '?scene=Level-10&autopilot']]) {
    const browser = await Browser.launch();
    try {
      const page = await browser.newPage({scale: 2});
      await page.goto(url + query);
      await page.waitFor('window.shardhopTimes && shardhopTimes.mainReturned', 60000, what);
      await sleep(4000);
      const sound = await page.evaluate('(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state) || "none"');
      console.log(memoryLine(`memory at 915x412 x2, ${what} (sound ${sound})`, await pageMemory(browser, page)));
    } finally {
      await browser.close();
    }
  }

  const browser = await Browser.launch();
  try {
    // --- the menu, in a fresh tab each time (the files come from the cache after the first)
    const menuMs = [];
    for (let run = 0; run < 3; run++) {
      const page = await browser.newPage({scale: 2});
      const opened = Date.now();
      await page.goto(url);
      for (;;) {
        const shot = await page.screenshot().catch(() => null);
        if (shot && menuDrawn(decodePng(shot))) break;
        if (Date.now() - opened > 60000) throw new Error('no menu after 60 s');
        await sleep(50);
      }
      menuMs.push(Date.now() - opened);
      await browser.send('Target.closeTarget', {targetId: page.targetId});
    }
    console.log(`menu drawn after the page opened: ${menuMs.join(', ')} ms (first run downloads everything)`);

    // --- over a phone's connection, nothing cached: until the game runs
    // (the first scene's files are in) and until its first frame is drawn
    for (const [what, query] of [['the menu', ''], ['Level-10', '?scene=Level-10&autopilot']]) {
      const page = await browser.newPage({scale: 2});
      await page.send('Network.enable');
      await page.send('Network.setCacheDisabled', {cacheDisabled: true});
      await page.send('Network.emulateNetworkConditions',
                      {offline: false, latency: 40, downloadThroughput: 2.5e6, uploadThroughput: 0.6e6});
      const opened = Date.now();
      await page.goto(url + query);
      await page.waitFor('window.shardhopTimes && shardhopTimes.mainReturned', 120000, what);
      const running = Date.now() - opened;
      await page.frames(1);
      console.log(`${what} at 20 Mbit/s and 40 ms, uncached: the game runs after ${running} ms, ` +
                  `its first frame after ${Date.now() - opened} ms`);
      await browser.send('Target.closeTarget', {targetId: page.targetId});
    }

    // --- Level-3 while the autopilot plays, at the default settings and at the phone's pixel ratios
    for (const [scale, options] of [[2, ''], [1, ''], [1, '&msaa=0&shadows=off']]) {
      const page = await browser.newPage({scale});
      await page.goto(`${url}?scene=${LEVEL}&autopilot${options}`);
      await page.waitFor('window.shardhopTimes && shardhopTimes.mainReturned', 60000, 'the game');
      await sleep(2000);
      const times = await page.evaluate(`new Promise((done) => {
        const t = []; let last = performance.now();
        const step = (now) => { t.push(now - last); last = now; if (t.length < 120) requestAnimationFrame(step); else done(t); };
        requestAnimationFrame(step); })`);
      times.sort((a, b) => a - b);
      const mean = times.reduce((a, b) => a + b, 0) / times.length;
      console.log(`${LEVEL} frame time at 915x412 x${scale}${options ? ' (' + options.slice(1) + ')' : ''}: ` +
                  `mean ${mean.toFixed(1)} ms, median ${times[60].toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms`);
      await browser.send('Target.closeTarget', {targetId: page.targetId});
    }

    // --- the logic: the same headless run in wasm and natively
    if (fs.existsSync(native)) {
      const trace = execFileSync(native, ['--headless', '--scene', LEVEL, '--autopilot', '--trace', '-'], {maxBuffer: 1 << 28})
        .toString().trim().split('\n');
      const frames = JSON.parse(trace[trace.length - 1]).frame;
      const nativeMs = [];
      for (let run = 0; run < 3; run++) {
        const t0 = process.hrtime.bigint();
        execFileSync(native, ['--headless', '--scene', LEVEL, '--autopilot']);
        nativeMs.push(Number(process.hrtime.bigint() - t0) / 1e6);
      }
      const wasmMs = [];
      for (let run = 0; run < 3; run++) {
        const page = await browser.newPage({scale: 1});
        await page.goto(`${url}?headless&scene=${LEVEL}&autopilot`);
        wasmMs.push(await page.waitFor('window.shardhopTimes && shardhopTimes.mainReturned && ' +
                                       '(shardhopTimes.mainReturned - shardhopTimes.started)', 300000, 'the headless run'));
        await browser.send('Target.closeTarget', {targetId: page.targetId});
      }
      const best = (list) => Math.min(...list);
      console.log(`headless ${LEVEL} autopilot, ${frames} frames: native ${best(nativeMs).toFixed(0)} ms ` +
                  `(${(best(nativeMs) / frames).toFixed(3)} ms a frame, with the process start), wasm ` +
                  `${best(wasmMs).toFixed(0)} ms (${(best(wasmMs) / frames).toFixed(3)} ms a frame): ` +
                  `wasm/native ${(best(wasmMs) / best(nativeMs)).toFixed(2)}`);
    } else {
      console.log(`no native build at ${native} (make build): the wasm/native comparison is left out`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`bench-web: ${e.message}`);
  process.exit(1);
});
