// The music comes when a scene needs it, not with the game: the game's
// package holds every other file; each piece of music is its own file in
// music/, and music/scenes.json (web/scene_music.js) lists each scene's
// pieces. The game asks `ready(scene)` before it loads a scene, every frame
// until the answer is yes; the first ask fetches what is missing. When a
// scene may load, the pieces neither it nor the menu plays are let go, so
// the page holds a scene's music rather than all of it (the browser keeps the
// rest in its cache on the device, fetched while the page is idle: see
// prefetchRest). A scene cannot load without its pieces, so a fetch that
// fails on the way (no connection) is tried again, ever more slowly, until it
// succeeds: the scene waits behind the loading panel and loads when the
// connection is back. A piece the site does not have (an answer such as 404)
// is `onProblem`: the page says so.
'use strict';

class SceneMusicLoader {
  constructor({folder = 'music/', into = '/assets/music', menu = 'Start', log = console.warn,
               onProblem = (text) => console.error(text)} = {}) {
    this.folder = folder;
    this.into = into;
    this.menu = menu;
    this.log = log;
    this.onProblem = onProblem;
    this.byScene = null;   // from scenes.json
    this.fs = null;
    this.fetching = new Map();   // piece -> promise
    this.retrying = false;       // a fetch failed on the way and is tried again
  }

  // Reads the list; resolves once `scenes` (and the menu's music) are in.
  async start(fs, scenes) {
    this.fs = fs;
    const response = await fetch(this.folder + 'scenes.json');
    if (!response.ok) throw new Error(`${this.folder}scenes.json: ${response.status} ${response.statusText}`);
    this.byScene = await response.json();
    const pieces = new Set(scenes === 'all' ? Object.values(this.byScene).flat() : this.needs(this.menu));
    if (scenes !== 'all') for (const s of scenes) for (const p of this.needs(s)) pieces.add(p);
    await Promise.all([...pieces].map((p) => this.fetchPiece(p)));
  }

  needs(scene) {
    return (this.byScene && this.byScene[scene]) || [];
  }

  path(piece) {
    return `${this.into}/${piece}`;
  }

  has(piece) {
    return this.fs.analyzePath(this.path(piece)).exists;
  }

  // Whether `scene` may load now: all its pieces are in. The first ask for a
  // missing piece fetches it.
  ready(scene) {
    if (!this.fs || !this.byScene) return true;
    let waiting = false;
    for (const piece of this.needs(scene)) {
      if (this.has(piece)) continue;
      waiting = true;
      this.fetchPiece(piece);
    }
    if (!waiting) this.keepOnly(new Set([...this.needs(scene), ...this.needs(this.menu)]));
    return !waiting;
  }

  // Asks the browser to fetch every other piece into its own cache while the
  // page has nothing better to do, one at a time (each passes through the
  // page on its way): a later scene then finds its music on the device, and
  // the page holds none of it until that scene is asked for.
  prefetchRest(document) {
    if (!this.byScene) return;
    const wanted = new Set();
    const byNumber = (a, b) => a.localeCompare(b, 'en', {numeric: true});
    for (const scene of Object.keys(this.byScene).sort(byNumber))
      for (const piece of this.byScene[scene]) if (!this.has(piece)) wanted.add(piece);
    const queue = [...wanted];
    const next = () => {
      const piece = queue.shift();
      if (!piece) return;
      const link = document.createElement('link');
      link.rel = 'prefetch';
      link.href = this.folder + encodeURIComponent(piece);
      link.onload = link.onerror = () => {
        link.remove();
        next();
      };
      document.head.appendChild(link);
    };
    next();
  }

  // Lets go of the pieces not in `kept`. One still streaming plays on: the
  // game's open file keeps its bytes until the game closes it.
  keepOnly(kept) {
    let names = [];
    try {
      names = this.fs.readdir(this.into);
    } catch {
      return;
    }
    for (const name of names)
      if (name.endsWith('.ogg') && !kept.has(name) && !this.fetching.has(name)) this.fs.unlink(this.path(name));
  }

  fetchPiece(piece) {
    if (this.fetching.has(piece)) return this.fetching.get(piece);
    const done = (async () => {
      for (let attempt = 1; ; attempt++) {
        let problem;
        try {
          const response = await fetch(this.folder + encodeURIComponent(piece));
          if (response.ok) {
            const bytes = new Uint8Array(await response.arrayBuffer());
            this.fs.mkdirTree(this.into);
            if (!this.has(piece)) this.fs.createDataFile(this.into, piece, bytes, true, false, true);
            this.retrying = false;
            return;
          }
          // The site answered: asking again will not change what it has.
          if (response.status < 500) {
            this.onProblem(`${this.folder}${piece}: ${response.status} ${response.statusText}`);
            return new Promise(() => {});
          }
          problem = `${response.status} ${response.statusText}`;
        } catch (e) {
          problem = e.message;
        }
        this.retrying = true;
        const wait = Math.min(250 * 2 ** (attempt - 1), 5000);
        this.log(`music: ${this.folder}${piece} did not come (${problem}); trying again in ${wait} ms`);
        await new Promise((r) => setTimeout(r, wait));
      }
    })().finally(() => this.fetching.delete(piece));
    this.fetching.set(piece, done);
    return done;
  }
}

window.SceneMusicLoader = SceneMusicLoader;
