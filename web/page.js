// The page around the game: the cover that starts it on the first key or click (browsers start
// sound only then), the picture's size, full screen, replays kept in the browser's storage
// (downloaded, dropped in to watch), screenshots handed over as downloads, and a mode for
// tests: ?replay=URL&virtual-clock plays that replay as fast as it can and keeps its last frame
// (&invincible: the ship is never told it was hit).
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const testMode = params.has('virtual-clock');
  const replayUrl = params.get('replay');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const prompt = document.getElementById('prompt');
  const status = document.getElementById('status');
  const replaysPanel = document.getElementById('replays');
  const replayList = document.getElementById('replay-list');

  // Where the game keeps its replays ($HOME/.local/share/kiritou/replays), on IndexedDB.
  const home = '/home/web_user';
  const keptFolder = home + '/.local/share/kiritou';
  const replayFolder = keptFolder + '/replays';
  const watchedFile = '/tmp/watch.replay';
  const watchKey = 'kiritou-watch';

  // What tests read: the state, the frame the game ended on, the cost of every game frame.
  const page = (window.kiritou = { state: 'loading', lastFrame: null, messages: [] });

  // --- the picture's size --------------------------------------------------------------
  function fit() {
    const w = window.innerWidth;
    const h = window.innerHeight;
    let scale = Math.min(w / 960, h / 720);
    const whole = Math.floor(scale);
    const sharp = whole >= 2;
    if (sharp) scale = whole;
    stage.classList.toggle('sharp', sharp || scale === 1);
    stage.style.transform = `scale(${scale})`;
    stage.style.left = `${Math.round((w - 960 * scale) / 2)}px`;
    stage.style.top = `${Math.round((h - 720 * scale) / 2)}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  // --- full screen: the whole page, by F11 (through the game) or the button --------------
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch((e) => say(`full screen refused: ${e.message}`));
    }
  }
  document.getElementById('full-screen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleFullScreen();
  });

  function say(text) {
    status.textContent = text;
  }

  // --- files: replays, screenshots ------------------------------------------------------
  function syncStorage() {
    return new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) say(`cannot keep the replay in this browser: ${error}`);
        resolve();
      });
    });
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function keptReplays() {
    try {
      return FS.readdir(replayFolder)
        .filter((name) => name.endsWith('.replay'))
        .sort()
        .reverse();
    } catch (e) {
      return [];
    }
  }
  page.replays = keptReplays;
  page.readReplay = (name) => FS.readFile(`${replayFolder}/${name}`, { encoding: 'utf8' });

  function showReplays() {
    replayList.textContent = '';
    const names = keptReplays();
    if (names.length === 0) {
      const li = document.createElement('li');
      li.textContent = 'none yet';
      replayList.appendChild(li);
    }
    for (const name of names) {
      const li = document.createElement('li');
      const save = document.createElement('a');
      save.href = '#';
      save.textContent = name;
      save.title = 'download';
      save.addEventListener('click', (e) => {
        e.preventDefault();
        download(FS.readFile(`${replayFolder}/${name}`), name, 'text/plain');
      });
      const watch = document.createElement('button');
      watch.type = 'button';
      watch.textContent = 'Watch';
      watch.addEventListener('click', () => watchReplay(FS.readFile(`${replayFolder}/${name}`, { encoding: 'utf8' })));
      li.append(save, watch);
      replayList.appendChild(li);
    }
    replaysPanel.hidden = false;
  }
  document.getElementById('replays-button').addEventListener('click', (e) => {
    e.currentTarget.blur();
    if (replaysPanel.hidden) showReplays();
    else replaysPanel.hidden = true;
  });
  document.getElementById('replays-close').addEventListener('click', () => {
    replaysPanel.hidden = true;
  });

  // A replay to watch is carried over a reload: the game runs once per page.
  async function watchReplay(text) {
    sessionStorage.setItem(watchKey, text);
    if (page.state === 'running') Module._kiritou_end_run();
    if (page.state !== 'loading') await syncStorage();
    location.reload();
  }

  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    const file = e.dataTransfer.files[0];
    if (file) watchReplay(await file.text());
  });

  // The game's lines on stderr: what it saved is handed on, the rest shown on the console.
  function fromGame(line) {
    page.messages.push(line);
    const shot = /saved as (\/tmp\/screenshots\/\S+\.png)$/.exec(line);
    if (shot) {
      download(FS.readFile(shot[1]), shot[1].split('/').pop(), 'image/png');
      FS.unlink(shot[1]);
      say('screenshot downloaded');
      return;
    }
    if (/the replay of this run is /.test(line)) {
      syncStorage();
      return;
    }
    console.warn(line);
  }

  // --- starting -------------------------------------------------------------------------
  function args() {
    const list = [];
    if (testMode) list.push('--virtual-clock');
    if (testMode && params.has('invincible')) list.push('--invincible');
    if (page.watching) list.push('--replay', watchedFile);
    const attack = params.get('attack');
    if (attack) list.push('--attack', attack);
    return list;
  }

  function start() {
    if (page.state !== 'ready') return;
    page.state = 'running';
    cover.hidden = true;
    canvas.focus();
    Module.callMain(args());
  }

  function onStartGesture(e) {
    if (page.state === 'loading') {
      page.startWhenReady = true;
      return;
    }
    if (page.state !== 'ready' || !replaysPanel.hidden) return;
    if (e.type === 'keydown' && (e.key === 'F11' || e.key === 'F12')) return;
    e.preventDefault();
    start();
  }
  document.addEventListener('keydown', onStartGesture);
  cover.addEventListener('click', onStartGesture);

  document.addEventListener('visibilitychange', () => {
    if (page.state === 'running') Module._kiritou_page_hidden(document.hidden ? 1 : 0);
  });
  // A run ends with the page: its replay is finished and kept.
  window.addEventListener('pagehide', () => {
    if (page.state === 'running') Module._kiritou_end_run();
  });

  window.Module = {
    canvas,
    arguments: [],
    print: (line) => console.log(line),
    printErr: fromGame,
    setStatus: (text) => {
      if (page.state === 'loading' && text) prompt.textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
    },
    preRun: [
      () => {
        FS.mkdirTree(keptFolder);
        FS.mount(IDBFS, {}, keptFolder);
        addRunDependency('kept-files');
        FS.syncfs(true, (error) => {
          if (error) say(`this browser keeps no replays: ${error}`);
          removeRunDependency('kept-files');
        });
        const carried = sessionStorage.getItem(watchKey);
        sessionStorage.removeItem(watchKey);
        if (carried !== null) {
          FS.writeFile(watchedFile, carried);
          page.watching = true;
        }
        if (replayUrl) {
          addRunDependency('replay');
          fetch(replayUrl)
            .then((r) => (r.ok ? r.text() : Promise.reject(new Error(`${r.status} ${r.statusText}`))))
            .then((text) => {
              FS.writeFile(watchedFile, text);
              page.watching = true;
            })
            .catch((e) => console.error(`cannot fetch the replay ${replayUrl}: ${e.message}`))
            .finally(() => removeRunDependency('replay'));
        }
      },
    ],
    onRuntimeInitialized: () => {
      page.state = 'ready';
      prompt.textContent = page.watching
        ? 'Click or press a key to watch the replay (Escape stops it)'
        : 'Click or press a key to start';
      if (testMode || page.startWhenReady) start();
    },
    // The game's full-screen key, F11.
    toggleFullScreen,
    // The last frame, kept before the window goes: the game is over.
    gameFinishing: () => {
      page.lastFrame = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    },
    gameEnded: async () => {
      page.state = 'ended';
      const count = Module._kiritou_frame_cost_count();
      const at = Module._kiritou_frame_costs() >> 2;
      page.frameCosts = Array.from(Module.HEAPF32.subarray(at, at + count));
      await syncStorage();
      if (testMode) return;
      cover.hidden = false;
      prompt.textContent = 'The run has ended. Click or press a key to play again';
      const again = () => location.reload();
      document.addEventListener('keydown', again, { once: true });
      cover.addEventListener('click', again, { once: true });
    },
  };
})();
