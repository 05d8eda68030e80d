// make test-web: the browser build played in Debian's chromium, headless, in a
// phone's shape (915x412, touch), over the DevTools protocol, on loopback.
//   node tests/web/test_web.js build/web/site
// The game's page: the menu draws in real colours; taps go to the Beach page
// and into Level-1; the autopilot wins Level-1 with 3 stars; a reload keeps
// the stars and the unlock; a damaged saved copy is salvaged; a scene's music
// is fetched when the scene is asked for, only its music and the menu's are
// held, and a piece that cannot be fetched leaves the level playing without
// it; no page shows a console error. The store's durability: the page is crashed while writing,
// CRASHES times (default 100) at random moments, and each reopened store must
// hold every acknowledged write.
// Skips (and says why) only where chromium cannot start.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {Browser, sleep, withTimeout} = require('./cdp.js');
const {decodePng} = require('./png.js');
const {serve} = require('../../web/serve.js');

const site = path.resolve(process.argv[2] || 'build/web/site');
const testSite = path.join(path.dirname(site), 'test-site');
const results = path.join(path.dirname(site), 'test-results');
const crashes = Number(process.env.CRASHES || 100);
// The game's own store folder and IndexedDB name (web/page.js).
const gameDb = 'shardhop';

// The phone's CSS pixels of what the tests tap.
const PLAY = [457, 355];
const BEACH = [208, 210];
const LEVEL_1 = [238, 182];

let passed = 0;
let failed = 0;

async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// Share of pixels of a kind: the sky and sea's blue, the Play button's green.
function colours(png) {
  let blue = 0, green = 0;
  const seen = new Set();
  for (let i = 0; i < png.pixels.length; i += 4) {
    const r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
    if (b > 150 && b > r + 40) blue++;
    if (g > 120 && g > r + 50 && g > b + 40) green++;
    seen.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
  }
  const n = png.pixels.length / 4;
  return {blue: blue / n, green: green / n, distinct: seen.size};
}

// A trace line of the game (it prints its trace with ?trace=-).
function traceHas(page, test) {
  return page.console.some((c) => {
    if (!c.text.startsWith('{')) return false;
    try {
      return test(JSON.parse(c.text));
    } catch {
      return false;
    }
  });
}

async function waitForTrace(page, test, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  while (!traceHas(page, test)) {
    if (page.crashed) throw new Error(`the page crashed waiting for ${what}`);
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(100);
  }
}

// Every saved change of the game's folder is in IndexedDB.
function allSaved(page, timeoutMs) {
  return page.waitFor('window.shardhopSaveFolder && shardhopSaveFolder.changes > 0 && ' +
                      '!shardhopSaveFolder.writing && shardhopSaveFolder.saved === shardhopSaveFolder.changes',
                      timeoutMs, 'the save folder to reach IndexedDB');
}

// The game's store as the game opens it, read by the test page from the
// game's origin: {store, opened, damaged}.
async function readGameStore(page, url) {
  await page.goto(`${url}test/store_soak.html?dump&db=${gameDb}`);
  const line = await page.waitForConsole(/^soak: store /, 30000, 'the store dump');
  const m = /^soak: store (\{.*\}) opened=(\d) damaged=(\d)$/.exec(line);
  assert(m, `unreadable dump: ${line}`);
  return {store: JSON.parse(m[1]), opened: m[2] === '1', damaged: m[3] === '1'};
}

// The pieces of music the page holds, and each scene's list of them.
async function musicHeld(page) {
  return page.evaluate(`(async () => {
    const held = Module.FS.analyzePath('/assets/music').exists ? Module.FS.readdir('/assets/music') : [];
    const lists = await (await fetch('music/scenes.json')).json();
    return {held: held.filter((n) => n.endsWith('.ogg')).sort(), lists};
  })()`);
}

// From the menu to Level-1 by taps, as a player goes.
async function tapIntoLevel1(page) {
  await waitForTrace(page, (e) => e.ev === 'scene' && e.name === 'Start', 60000, 'the menu');
  await page.frames(5);
  await page.tap(...PLAY);
  await waitForTrace(page, (e) => e.ev === 'active' && e.entity === 'WorldsTab' && e.value, 20000, 'the worlds page');
  await page.frames(5);
  await page.tap(...BEACH);
  await waitForTrace(page, (e) => e.ev === 'active' && e.entity === 'BeachTab' && e.value, 20000, 'the Beach page');
  await page.frames(5);
  await page.tap(...LEVEL_1);
  await waitForTrace(page, (e) => e.ev === 'scene' && e.name === 'Level-1', 60000, 'Level-1');
}

function sameList(a, b) {
  return JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());
}

function closePage(browser, page) {
  return browser.send('Target.closeTarget', {targetId: page.targetId}).catch(() => {});
}

async function main() {
  for (const f of [path.join(site, 'index.html'), path.join(site, 'shardhop.wasm'), path.join(testSite, 'store_soak.html')])
    if (!fs.existsSync(f)) throw new Error(`${f} is missing: run make web`);
  fs.mkdirSync(results, {recursive: true});
  const {server, url} = await serve(site, {mounts: {'/test/': testSite}});

  let browser;
  try {
    browser = await Browser.launch();
  } catch (e) {
    server.close();
    if (!e.noBrowser) throw e;
    console.log(`test-web: SKIPPED: chromium cannot start here (${e.message})`);
    return 0;
  }
  const gameErrors = [];
  const page = await browser.newPage({scale: 1});
  try {
    await check('the menu draws in real colours', async () => {
      const opened = Date.now();
      await page.goto(url);
      let shot, c;
      for (;;) {
        // Right after the navigation the new page may not take a screenshot yet.
        shot = await page.screenshot().catch(() => null);
        c = shot ? colours(decodePng(shot)) : {blue: 0, green: 0, distinct: 0};
        if (c.blue > 0.2 && c.green > 0.005 && c.distinct > 200) break;
        assert(Date.now() - opened < 60000, `no menu after 60 s (blue ${c.blue.toFixed(3)}, green ${c.green.toFixed(3)})`);
        await sleep(100);
      }
      const ms = Date.now() - opened;
      fs.writeFileSync(path.join(results, 'menu.png'), shot);
      assert(await page.evaluate("document.getElementById('loading').classList.contains('hidden')"),
             'the loading panel still shows over the game');
      gameErrors.push(...page.errors);
      return `${ms} ms after the page opened; ${(100 * c.blue).toFixed(0)} % sky and sea, ${c.distinct} colours`;
    });

    await check('taps go to the Beach page and into Level-1, which brings its music', async () => {
      await page.goto(`${url}?trace=-&msaa=0`);
      await waitForTrace(page, (e) => e.ev === 'scene' && e.name === 'Start', 60000, 'the menu');
      const atMenu = await musicHeld(page);
      assert(atMenu.lists.Start.length > 0 && atMenu.lists['Level-1'].length > 0, 'scenes.json lists no music');
      assert(sameList(atMenu.held, atMenu.lists.Start), `the menu holds the music ${atMenu.held}`);
      await tapIntoLevel1(page);
      fs.writeFileSync(path.join(results, 'level-1.png'), await page.screenshot());
      const inLevel = await musicHeld(page);
      const wanted = [...new Set([...inLevel.lists['Level-1'], ...inLevel.lists.Start])];
      assert(sameList(inLevel.held, wanted), `Level-1 holds the music ${inLevel.held}, not ${wanted}`);
      // Its music plays.
      await waitForTrace(page, (e) => e.ev === 'sound' && e.entity === 'Soundtrack' && e.action === 'play', 20000,
                         'the soundtrack');
      gameErrors.push(...page.errors);
      return `${atMenu.held.length} piece at the menu, ${inLevel.held.length} in Level-1`;
    });

    // Fetches of the beach's music are answered by `answer(request, count)`
    // (the count of that piece's requests so far): 'fail' as a dropped
    // connection, a number as that status, or nothing to let it through.
    async function withBeachMusic(answer, body) {
      await page.send('Fetch.enable', {patterns: [{urlPattern: '*/music/beach_*'}]});
      const counts = new Map();
      const stop = browser.on((m) => {
        if (m.sessionId !== page.sessionId || m.method !== 'Fetch.requestPaused') return;
        const {requestId, request} = m.params;
        const n = (counts.get(request.url) || 0) + 1;
        counts.set(request.url, n);
        const a = answer(request, n);
        const sent = a === 'fail' ? page.send('Fetch.failRequest', {requestId, errorReason: 'ConnectionReset'})
                   : a ? page.send('Fetch.fulfillRequest', {requestId, responseCode: a, body: ''})
                   : page.send('Fetch.continueRequest', {requestId});
        sent.catch(() => {});
      });
      try {
        return await body(counts);
      } finally {
        stop();
        await page.send('Fetch.disable');
      }
    }

    await check('a level whose music does not come at first loads once it does', async () => {
      return withBeachMusic((request, n) => (n <= 2 ? 'fail' : null), async (counts) => {
        await page.goto(`${url}?trace=-&msaa=0`);
        await tapIntoLevel1(page);
        assert(counts.size > 0 && [...counts.values()].every((n) => n >= 3), `fetches of each piece: ${[...counts.values()]}`);
        assert(page.console.some((c) => /music: .*beach_.* did not come .*trying again/.test(c.text)),
               'the page did not say it was trying again');
        const {held, lists} = await musicHeld(page);
        assert(lists['Level-1'].every((p) => held.includes(p)), `Level-1 holds the music ${held}`);
        assert(await page.evaluate("document.getElementById('loading').classList.contains('hidden')"),
               'the loading panel still shows over the level');
        return `${counts.size} pieces, fetched ${[...counts.values()]} times`;
      });
    });

    await check('a piece of music the site does not have is said on the page', async () => {
      return withBeachMusic(() => 404, async () => {
        await page.goto(`${url}?scene=Level-1&msaa=0`);
        await page.waitFor("!document.getElementById('problem').classList.contains('hidden')", 30000, 'the problem panel');
        const text = await page.evaluate("document.getElementById('problem-text').textContent");
        assert(/could not load its music \(music\/beach_.*\.ogg: 404/.test(text), `the page said: ${text}`);
        return text;
      });
    });

    await check('the autopilot wins Level-1 with 3 stars', async () => {
      // A run that plays itself keeps the player's own save out of it unless
      // a store is named: here the one the game's page keeps.
      await page.goto(`${url}?scene=Level-1&autopilot&store=/save/progress.db&trace=-&msaa=0`);
      await waitForTrace(page, (e) => e.ev === 'store' && e.key === '1star' && e.int === 3, 300000, '3 stars');
      await waitForTrace(page, (e) => e.ev === 'store' && e.key === 'Unlock2' && e.int === 1, 10000, 'Level-2 unlocked');
      await allSaved(page, 20000);
      gameErrors.push(...page.errors);
    });

    await check('a reload keeps the stars and the unlock', async () => {
      await page.goto(`${url}?trace=-&msaa=0`);
      await waitForTrace(page, (e) => e.ev === 'scene' && e.name === 'Start', 60000, 'the menu');
      assert(!page.console.some((c) => /store: .*damaged/.test(c.text)), 'the reloaded store was called damaged');
      gameErrors.push(...page.errors);
      const s = await readGameStore(page, url);
      assert(s.opened && !s.damaged, `the store opened=${s.opened} damaged=${s.damaged}`);
      assert(s.store['1star'] === 3, `1star is ${s.store['1star']}`);
      assert(s.store.Unlock2 === 1, `Unlock2 is ${s.store.Unlock2}`);
      assert(s.store.TotalStars === 3, `TotalStars is ${s.store.TotalStars}`);
    });

    await check('a damaged saved copy is salvaged', async () => {
      // One byte flipped in the key index (page 3) of the copy in IndexedDB,
      // as a failing flash chip might.
      const flipped = await page.evaluate(`(async () => {
        const db = await SaveFolder.openDatabase('${gameDb}');
        const copy = await SaveFolder.read(db, '/save');
        const bytes = new Uint8Array(copy.files['progress.db']);
        const pageSize = (bytes[16] << 8 | bytes[17]) || 65536;
        const key = new TextEncoder().encode('Unlock2');
        let at = -1;
        for (let i = 2 * pageSize; i < 3 * pageSize - key.length && at < 0; i++)
          if (key.every((k, j) => bytes[i + j] === k)) at = i;
        if (at < 0) return false;
        bytes[at + 3] ^= 0x20;
        copy.files['progress.db'] = bytes;
        await new Promise((done, fail) => {
          const tx = db.transaction('folders', 'readwrite');
          tx.objectStore('folders').put(copy, '/save');
          tx.oncomplete = done;
          tx.onabort = () => fail(tx.error);
        });
        return true;
      })()`);
      assert(flipped, 'no key "Unlock2" in the key index page of the saved copy');
      await page.goto(`${url}?trace=-&msaa=0`);
      await waitForTrace(page, (e) => e.ev === 'scene' && e.name === 'Start', 60000, 'the menu');
      const said = page.console.find((c) => /is damaged .*moved it to .*progress\.db\.damaged/.test(c.text));
      assert(said, 'the game did not say that it mended a damaged store');
      await allSaved(page, 20000);
      gameErrors.push(...page.errors);
      const kept = await page.evaluate(`(async () => {
        const copy = await SaveFolder.read(await SaveFolder.openDatabase('${gameDb}'), '/save');
        return Object.keys(copy.files).sort().join(' ');
      })()`);
      assert(kept.includes('progress.db.damaged'), `the damaged file was not kept beside the new save (${kept})`);
      const s = await readGameStore(page, url);
      assert(s.opened && !s.damaged, `the mended store opened=${s.opened} damaged=${s.damaged}`);
      assert(s.store['1star'] === 3 && s.store.Unlock2 === 1, `the progress was lost: ${JSON.stringify(s.store)}`);
      return /recovered \d+ keys/.exec(said.text)?.[0] || '';
    });

    await check('no console errors on the game page', async () => {
      assert(gameErrors.length === 0, gameErrors.slice(0, 5).join(' | '));
    });

    // Crashes a writing page `trials` times: the figures of the reopened stores.
    async function crashWhileWriting(trials, seed, flags = '') {
      let acknowledged = 0, lost = 0, notOpened = 0, damaged = 0, crashesLosing = 0;
      const random = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 4294967296);
      for (let t = 0; t < trials; t++) {
        // A page starved of the processor (a busy machine) may take long to
        // start writing: it gets a second try with a fresh store; a store that
        // did not open fails at once.
        let db, writer;
        for (let attempt = 1; ; attempt++) {
          db = `soak-${seed}-${t}-${attempt}`;
          writer = await browser.newPage({scale: 1});
          await writer.goto(`${url}test/store_soak.html?write&db=${db}${flags}`);
          try {
            await writer.waitFor('window.acked >= 0', 60000, 'the first acknowledged write');
            break;
          } catch (e) {
            const said = writer.console.map((c) => c.text).join(' | ');
            await closePage(browser, writer);
            if (attempt >= 2 || /did not open/.test(said)) throw new Error(`${e.message} (the page said: ${said})`);
          }
        }
        await sleep(Math.floor(random() * 400));
        // The page is stopped as one of its next writes returns, and read
        // there: every write counted was acknowledged before the crash, and
        // nothing the page had left to do (the next copy into IndexedDB) runs
        // before the crash, however fast or slowly the machine answers. The
        // writer makes 4 writes a frame; which of them it stops at is drawn,
        // so the crash comes before the frame's first copy is in as often as
        // after it (left to chance it comes between frames, mostly with
        // every copy in).
        const nth = Math.floor(random() * 4);
        const acked = await writer.freezeAndRead('window.acked',
                                                 {inCallOf: 'Module.wrote', when: `key % 4 === ${nth}`});
        // The crashed renderer never answers: wait for the crash instead.
        writer.send('Page.crash').catch(() => {});
        const until = Date.now() + 10000;
        while (!writer.crashed && Date.now() < until) await sleep(10);
        assert(writer.crashed, 'the page did not crash');
        await closePage(browser, writer);
        const checker = await browser.newPage({scale: 1});
        await checker.goto(`${url}test/store_soak.html?check=${acked}&db=${db}`);
        const line = await checker.waitForConsole(/^soak: opened=/, 30000, 'the check');
        await closePage(browser, checker);
        const m = /opened=(\d) damaged=(\d) lost=(\d+)/.exec(line);
        assert(m, `unreadable check: ${line}`);
        acknowledged += acked + 1;
        lost += Number(m[3]);
        if (Number(m[3]) > 0) crashesLosing++;
        if (m[1] !== '1') notOpened++;
        if (m[2] !== '0') damaged++;
      }
      return {acknowledged, lost, notOpened, damaged, crashesLosing};
    }

    await check('the crash test catches a page that acknowledges writes before saving them', async () => {
      const f = await crashWhileWriting(20, 7, '&early');
      assert(f.lost > 0, `${f.acknowledged} acknowledged writes, none lost: the crash test would miss this fault`);
      return `${f.lost} of ${f.acknowledged} acknowledged writes lost in ${f.crashesLosing} of 20 crashes`;
    });

    await check(`no acknowledged write is lost when the page crashes mid-write (${crashes} crashes)`, async () => {
      const {acknowledged, lost, notOpened, damaged} = await crashWhileWriting(crashes, 20270102);
      const figures = `${crashes} crashes, ${acknowledged} acknowledged writes, ${lost} lost, ` +
                      `${notOpened} stores not opening, ${damaged} damaged`;
      assert(acknowledged > crashes, `too few acknowledged writes to tell: ${figures}`);
      assert(lost === 0 && notOpened === 0 && damaged === 0, figures);
      return figures;
    });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`test-web: ${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

withTimeout(main(), 20 * 60 * 1000, 'test-web took too long')
  .then((code) => process.exit(code))
  .catch((e) => {
    console.log(`test-web: ${e.message}`);
    console.log(`test-web: ${passed} passed, ${failed + 1} failed`);
    process.exit(1);
  });
