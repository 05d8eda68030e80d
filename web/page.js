// The page around the game: the loading bar, the canvas at the device's pixel
// ratio (the game asks for it), a clear message where WebGL 2 is missing, the
// save folder in IndexedDB, sound started by the first touch, each scene's
// music fetched when the scene needs it, and the game's command line from the
// address (?scene=Level-1&ads=simulated, for instance).
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const canvas = document.getElementById('canvas');

  function showProblem(text) {
    loading.classList.add('hidden');
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').classList.remove('hidden');
  }

  const probe = document.createElement('canvas');
  if (typeof WebAssembly !== 'object' || !probe.getContext('webgl2')) {
    showProblem('This browser cannot show the game: it needs WebGL 2 (and WebAssembly). ' +
                'Try an up-to-date Chrome, Firefox or Safari, with hardware acceleration turned on.');
    return;
  }

  // ?scene=Level-1&autopilot  ->  --scene Level-1 --autopilot
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (!/^[a-z][a-z-]*$/.test(key)) continue;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }

  const saveFolder = new SaveFolder('/save');
  window.shardhopSaveFolder = saveFolder;

  // The first scene's music (and the menu's) comes before the game starts; a
  // run without a window plays its scenes without a frame between them to
  // wait in, and a check reads every scene: they get all of it first.
  const music = new SceneMusicLoader({
    onProblem: (text) => showProblem('The game could not load its music (' + text + '). Reload the page to play again.'),
  });
  window.shardhopMusic = music;
  const sceneAt = args.indexOf('--scene');
  const firstMusic = args.includes('--headless') || args.includes('--validate') ? 'all'
                   : [sceneAt >= 0 && args[sceneAt + 1] ? args[sceneAt + 1] : 'Start'];
  // A scene whose music is still coming shows the loading panel if the wait
  // is long enough to see.
  let waitingSince = 0;
  function sceneReady(scene) {
    const ready = music.ready(scene);
    const now = performance.now();
    if (ready) {
      waitingSince = 0;
      loading.classList.add('hidden');
    } else if (!waitingSince) {
      waitingSince = now;
    } else if (now - waitingSince > 400) {
      loadingText.textContent = music.retrying ? 'Loading… (waiting for the connection)' : 'Loading…';
      fill.style.width = '100%';
      loading.classList.remove('hidden');
    }
    return ready;
  }

  // The game sleeps while the tab is hidden (no frame callbacks); the game
  // itself opens its pause panel then.
  let started = false;

  // Browsers keep sound off until the player touches the page.
  function startSound() {
    const sdl = window.Module && Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state !== 'running') context.resume();
    if (context && context.state === 'running') {
      for (const type of ['pointerdown', 'touchend', 'keydown']) document.removeEventListener(type, startSound, true);
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, startSound, true);
  // No double-tap zoom or long-press menu over the game.
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  window.Module = {
    canvas,
    arguments: args,
    saveFolder,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
      Module.addRunDependency('save-folder');
      saveFolder.restore(Module.FS).finally(() => Module.removeRunDependency('save-folder'));
      Module.addRunDependency('music');
      music.start(Module.FS, firstMusic).then(() => Module.removeRunDependency('music'),
                                              (e) => showProblem('The game could not be loaded (' + e.message + '). ' +
                                                                 'Check the connection and reload the page.'));
    }],
    shardhopSceneReady: sceneReady,
    // When main() returned: at once for play (frames go on from the frame
    // callback), after the whole run for --headless (the benchmark times it).
    postRun: [() => { window.shardhopTimes.mainReturned = performance.now(); }],
    setStatus: (text) => {
      // "Downloading data... (1234/5678)"
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        const share = Number(m[1]) / Math.max(1, Number(m[2]));
        fill.style.width = (100 * share).toFixed(1) + '%';
        loadingText.textContent = 'Loading… ' + Math.round(100 * share) + ' %';
      } else if (text) {
        loadingText.textContent = text.startsWith('Running') ? 'Starting…' : 'Loading…';
      }
    },
    onRuntimeInitialized: () => {
      window.shardhopTimes = {started: performance.now()};
      started = true;
      // Once the first scene has had the machine to itself for a while.
      if (firstMusic !== 'all') setTimeout(() => music.prefetchRest(document), 5000);
      fill.style.width = '100%';
      loading.classList.add('hidden');
      canvas.focus();
    },
    onAbort: (what) => showProblem('The game stopped: ' + what + '. Reload the page to play again.'),
    onGameExit: (code) => {
      if (code !== 0) showProblem('The game stopped (code ' + code + '). Reload the page to play again.');
    },
  };

  const script = document.createElement('script');
  script.src = 'shardhop.js';
  script.onerror = () => showProblem('The game could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
  window.addEventListener('error', (e) => {
    if (!started && e.message) showProblem('The game could not start: ' + e.message);
  });
})();
