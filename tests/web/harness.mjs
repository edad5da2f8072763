// What the browser tests share: the site served on 127.0.0.1 only, Debian's Chromium driven
// over the DevTools protocol (nothing downloads a browser), the native headless runner, and
// pictures compared pixel by pixel.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '../..');
export const siteDir = process.env.KIRITOU_SITE ?? join(sourceDir, 'build-web/site');
export const nativeDir = process.env.KIRITOU_NATIVE ?? join(sourceDir, 'build');
export const outDir = process.env.KIRITOU_WEB_OUT ?? join(sourceDir, 'build-web/test-out');
mkdirSync(outDir, { recursive: true });

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.replay': 'text/plain; charset=utf-8',
};

// The site, and files the tests add under /fixtures/, on a free port of 127.0.0.1.
export async function serve() {
  const fixtures = new Map();
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    let body = fixtures.get(path);
    if (body === undefined) {
      const file = normalize(join(siteDir, path.endsWith('/') ? path + 'index.html' : path));
      if (file.startsWith(siteDir) && existsSync(file)) body = readFileSync(file);
    }
    if (body === undefined) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] ?? 'text/html; charset=utf-8' }).end(body);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    base,
    add: (path, body) => fixtures.set(path, body),
    close: () => new Promise((ok) => server.close(ok)),
  };
}

// Sound only after a gesture, as a player's browser has it, unless `anySound`.
export function launch({ anySound = false } = {}) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: anySound ? ['--autoplay-policy=no-user-gesture-required'] : [],
  });
}

// The live page's frame-rate figure, top left, is measured on the real clock; the runner's is
// on its virtual one. Comparisons of a live run leave that corner out.
export function maskFrameRate(rgba, width) {
  for (let y = 0; y < 20; ++y) rgba.fill(0, y * width * 4, (y * width + 100) * 4);
}

// A page whose console errors and uncaught errors are kept for the test to assert on.
export async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await page.goto(url);
  return { page, problems };
}

export function gameVersion() {
  const run = spawnSync(join(nativeDir, 'kiritou'), ['--version'], { encoding: 'utf8' });
  const version = /(\d+\.\d+\.\d+)/.exec(run.stdout ?? '');
  if (!version) throw new Error(`kiritou --version said ${run.stdout} ${run.stderr}`);
  return version[1];
}

// A replay as the game writes it, one run of equal frames a line ("FIRST[-LAST] KEYS"), from
// lines of keys held over frames that may overlap, cut at `frames`.
export function replayText({ seed, attack = 0, lines, frames }) {
  const held = Array.from({ length: frames + 1 }, () => new Set());
  for (const line of lines) {
    const [range, ...keys] = line.split(' ');
    const [first, last = first] = range.split('-').map(Number);
    for (let f = first; f <= Math.min(last, frames); ++f) for (const k of keys) held[f].add(k);
  }
  const out = [`# kiritou replay: version ${gameVersion()}, seed ${seed}, attack ${attack}`];
  for (let f = 1; f <= frames; ) {
    const keys = [...held[f]].sort().join(' ');
    let last = f;
    while (last + 1 <= frames && [...held[last + 1]].sort().join(' ') === keys) ++last;
    if (keys) out.push(`${f === last ? f : `${f}-${last}`} ${keys}`);
    f = last + 1;
  }
  out.push(`# frames ${frames}`, '');
  return out.join('\n');
}

export function headless(args) {
  const run = spawnSync(join(nativeDir, 'kiritou-headless'), [...args, '--dat', nativeDir], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  });
  if (run.status !== 0) throw new Error(`kiritou-headless ${args.join(' ')}: ${run.stderr}`);
  return run;
}

// 8-bit RGB or RGBA PNGs, as the runner writes them: width, height and RGBA bytes.
export function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let type = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const name = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      type = data[9];
    } else if (name === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`PNG colour type ${type}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let p = line[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c;
        const pa = Math.abs(q - a);
        const pb = Math.abs(q - b);
        const pc = Math.abs(q - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = p & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[i * 4] = rows[i * channels];
    rgba[i * 4 + 1] = rows[i * channels + 1];
    rgba[i * 4 + 2] = rows[i * channels + 2];
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, rgba };
}

// RGBA bytes written as a PNG with the page's help, to look at when a comparison fails.
export async function savePicture(page, rgba, width, height, path) {
  const base64 = await page.evaluate(
    ({ data, w, h }) => {
      const bytes = Uint8ClampedArray.from(atob(data), (c) => c.charCodeAt(0));
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      canvas.getContext('2d').putImageData(new ImageData(bytes, w, h), 0, 0);
      return canvas.toDataURL('image/png').split(',')[1];
    },
    { data: Buffer.from(rgba).toString('base64'), w: width, h: height },
  );
  writeFileSync(path, Buffer.from(base64, 'base64'));
}

// The RGB of two pictures: the number of pixels that differ, the largest difference of a
// channel, and the first such pixel.
export function compareRgb(a, b, width, height) {
  let differing = 0;
  let largest = 0;
  let first = null;
  for (let i = 0; i < width * height; ++i) {
    const o = i * 4;
    for (let c = 0; c < 3; ++c) largest = Math.max(largest, Math.abs(a[o + c] - b[o + c]));
    if (a[o] !== b[o] || a[o + 1] !== b[o + 1] || a[o + 2] !== b[o + 2]) {
      if (!first) first = { x: i % width, y: Math.floor(i / width), page: [...a.subarray(o, o + 3)], native: [...b.subarray(o, o + 3)] };
      ++differing;
    }
  }
  return { differing, largest, first };
}

// Frames are the same game's when every pixel is the same.
export function assertSameFrame(t, assert, pageRgba, nativeRgba, what) {
  const { differing, largest, first } = compareRgb(pageRgba, nativeRgba, 960, 720);
  t.diagnostic(`${what}: ${differing} pixels differ${differing ? `, by at most ${largest}, the first ${JSON.stringify(first)}` : ''}`);
  assert.equal(differing, 0, `${what}: ${differing} pixels differ by up to ${largest}, the first ${JSON.stringify(first)}`);
}

// The page's state, polled until `predicate` holds of it or the time is up; the time is a
// bound on a hung page, never what a test measures.
export async function waitFor(page, predicate, what, seconds = 120) {
  const handle = await page.waitForFunction(predicate, null, { timeout: seconds * 1000, polling: 100 }).catch(() => null);
  if (!handle) throw new Error(`the page never got to: ${what}`);
  return handle;
}

// The last frame of a finished run, RGBA bytes.
export async function lastFrame(page) {
  const base64 = await page.evaluate(() => {
    const data = window.kiritou.lastFrame.data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}
