// The browser build's list of the music each scene plays:
//   node web/scene_music.js ASSETS_DIR OUT.json
// writes {"Level-10": ["beach_lighthouse.ogg", ...], ...}. The page fetches a
// scene's pieces when the scene is asked for (web/scene_music_loader.js)
// instead of downloading every piece with the game.
// A scene plays what its file names, or the prefabs it names do, at any
// depth: every text in those files that names a piece in music/ counts, and
// every text that names a prefab is followed. That is more than the scene
// may play (a word that happens to be a prefab's name), never less.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

// Every double-quoted text of a file (its comments' too: more, never less).
function texts(file) {
  const found = [];
  const source = fs.readFileSync(file, 'utf8');
  const literal = /"((?:[^"\\\n]|\\.)*)"/g;
  for (let m; (m = literal.exec(source));) found.push(m[1].replace(/\\(.)/g, '$1'));
  return found;
}

function sceneMusic(assets) {
  const music = new Set(fs.readdirSync(path.join(assets, 'music')).filter((f) => f.endsWith('.ogg')));
  const prefabFile = (name) => {
    if (!/^[A-Za-z0-9_\-]+(\/[A-Za-z0-9_\-]+)*$/.test(name)) return null;
    const file = path.join(assets, 'prefabs', name + '.json');
    return fs.existsSync(file) ? file : null;
  };
  const byScene = {};
  for (const name of fs.readdirSync(path.join(assets, 'scenes')).sort()) {
    if (!name.endsWith('.json')) continue;
    const pieces = new Set();
    const seen = new Set();
    const queue = [path.join(assets, 'scenes', name)];
    while (queue.length) {
      const file = queue.pop();
      if (seen.has(file)) continue;
      seen.add(file);
      for (const text of texts(file)) {
        if (music.has(text)) pieces.add(text);
        const prefab = prefabFile(text);
        if (prefab) queue.push(prefab);
      }
    }
    byScene[name.slice(0, -'.json'.length)] = [...pieces].sort();
  }
  return byScene;
}

module.exports = {sceneMusic};

if (require.main === module) {
  const [assets, out] = process.argv.slice(2);
  if (!assets || !out) {
    console.error('usage: node web/scene_music.js ASSETS_DIR OUT.json');
    process.exit(2);
  }
  const text = JSON.stringify(sceneMusic(assets), null, 1) + '\n';
  fs.mkdirSync(path.dirname(out), {recursive: true});
  fs.writeFileSync(out, text);
}
