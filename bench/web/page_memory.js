// What a page of the game holds in memory, read from outside and inside the
// page: the WebAssembly heap (it only grows, so its size is also its most),
// the JavaScript heap, the game's files in memory, and the resident memory of
// the renderer process that runs the page (now and its most) and of the
// graphics process that draws for it (software WebGL: its pictures and
// frame buffers are there).
'use strict';
const fs = require('node:fs');

function status(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  } catch {
    return '';
  }
}

// Bytes of a "VmRSS:   1234 kB" line; 0 when absent.
function statusBytes(text, key) {
  const m = new RegExp(`^${key}:\\s+(\\d+) kB$`, 'm').exec(text);
  return m ? Number(m[1]) * 1024 : 0;
}

// Every process under `root` (chromium's own), with its command line.
function descendants(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const m = /^PPid:\s+(\d+)$/m.exec(status(name));
    if (!m) continue;
    if (!children.has(m[1])) children.set(m[1], []);
    children.get(m[1]).push(name);
  }
  const found = [];
  const queue = [String(root)];
  while (queue.length) {
    const pid = queue.shift();
    for (const child of children.get(pid) || []) {
      let cmdline = '';
      try {
        cmdline = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8').replace(/\0/g, ' ');
      } catch {}
      found.push({pid: child, cmdline});
      queue.push(child);
    }
  }
  return found;
}

// Resident, its most, and its own part: the pages not backed by a file (the
// program's code is shared with every other chromium process).
function processMemory(pid) {
  const text = status(pid);
  return {pid, resident: statusBytes(text, 'VmRSS'), most: statusBytes(text, 'VmHWM'), own: statusBytes(text, 'RssAnon')};
}

// The resident bytes of the file-less, writable mapping exactly `size` bytes
// long, or -1: the WebAssembly heap's pages the game has touched (the rest of
// its heap costs nothing yet).
function residentOfMapping(pid, size) {
  let text = '';
  try {
    text = fs.readFileSync(`/proc/${pid}/smaps`, 'utf8');
  } catch {
    return -1;
  }
  let inside = false, found = -1;
  for (const line of text.split('\n')) {
    const range = /^([0-9a-f]+)-([0-9a-f]+) rw-p [0-9a-f]+ 00:00 0\s*$/.exec(line);
    if (range || /^[0-9a-f]+-[0-9a-f]+ /.test(line)) {
      inside = !!range && parseInt(range[2], 16) - parseInt(range[1], 16) === size;
    } else if (inside) {
      const m = /^Rss:\s+(\d+) kB$/.exec(line);
      if (m) found = Math.max(found, Number(m[1]) * 1024);
    }
  }
  return found;
}

// The renderer of the game's page: the one whose memory has a mapping the
// size of the game's heap (chromium keeps more renderers than tabs, and may
// give the page one started before it).
function rendererOf(browser, heapBytes) {
  const renderers = descendants(browser.child.pid).filter((p) => p.cmdline.includes('--type=renderer'));
  for (const p of renderers) {
    const touched = heapBytes > 0 ? residentOfMapping(p.pid, heapBytes) : -1;
    if (touched >= 0) return {...processMemory(p.pid), wasmTouched: touched};
  }
  return {pid: 0, resident: 0, most: 0, own: 0, wasmTouched: 0};
}

function gpuOf(browser) {
  const gpu = descendants(browser.child.pid).find((p) => p.cmdline.includes('--type=gpu-process'));
  return gpu ? processMemory(gpu.pid) : {pid: 0, resident: 0, most: 0, own: 0};
}

async function pageMemory(browser, page) {
  // Garbage the page has let go of is not what it holds.
  await page.send('HeapProfiler.collectGarbage').catch(() => {});
  await page.send('Performance.enable');
  const {metrics} = await page.send('Performance.getMetrics');
  const metric = (name) => (metrics.find((m) => m.name === name) || {value: 0}).value;
  const inside = await page.evaluate(`(() => {
    let files = 0;
    const walk = (node) => {
      if (!node) return;
      if (node.contents && node.contents.byteLength !== undefined) files += node.usedBytes || node.contents.byteLength;
      else if (node.contents && typeof node.contents === 'object') for (const k in node.contents) walk(node.contents[k]);
    };
    try { walk(Module.FS.root); } catch (e) {}
    return {wasmHeap: Module.HEAP8 ? Module.HEAP8.length : 0, files};
  })()`);
  const renderer = rendererOf(browser, inside.wasmHeap);
  return {
    wasmHeap: inside.wasmHeap,
    wasmTouched: renderer.wasmTouched,
    files: inside.files,
    jsHeapUsed: metric('JSHeapUsedSize'),
    jsHeapTotal: metric('JSHeapTotalSize'),
    renderer,
    gpu: gpuOf(browser),
  };
}

const mib = (n) => (n / (1024 * 1024)).toFixed(1) + ' MiB';

function memoryLine(what, m) {
  return `${what}: wasm heap ${mib(m.wasmHeap)} (${mib(m.wasmTouched)} of it touched), ` +
         `files in memory ${mib(m.files)}, JS heap ${mib(m.jsHeapUsed)} used of ${mib(m.jsHeapTotal)}; ` +
         `renderer ${mib(m.renderer.resident)} resident, ${mib(m.renderer.own)} its own, most ${mib(m.renderer.most)}; ` +
         `graphics process ${mib(m.gpu.resident)}, ${mib(m.gpu.own)} its own, most ${mib(m.gpu.most)}`;
}

module.exports = {pageMemory, memoryLine, mib};
