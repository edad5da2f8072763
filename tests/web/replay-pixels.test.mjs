// The same game in both places: a replay played in the page on the virtual clock ends on a
// frame whose canvas is, pixel for pixel, the native headless runner's screenshot of that
// replay and frame; and a replay recorded in the page plays in the runner to the frame the
// page showed last.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  assertSameFrame,
  decodePng,
  headless,
  lastFrame,
  launch,
  maskFrameRate,
  openPage,
  outDir,
  replayText,
  savePicture,
  serve,
  waitFor,
} from './harness.mjs';

// The menus into a battle on Normal, the conversation skipped, shooting and moving.
const toBattle = ['10 z', '20 z', '30 down', '40 z', '50 right', '60 z'];
const fighting = ['62-122 lctrl', '123-5000 z', '300-340 left', '341-420 up lshift', '600-700 right', '900-960 left'];

const cases = [
  { name: 'menu', seed: 7, lines: ['10 z', '20 down'], frames: 30 },
  { name: 'conversation', seed: 11, lines: toBattle, frames: 200 },
  { name: 'busy-attack-3', seed: 424242, attack: 3, lines: [...toBattle, ...fighting], frames: 1100 },
  { name: 'busy-attack-8', seed: 99, attack: 8, lines: [...toBattle, ...fighting], frames: 1300 },
];

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch({ anySound: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function playInPage(replay, name) {
  server.add(`/fixtures/${name}.replay`, replay);
  const { page, problems } = await openPage(browser, `${server.base}/?replay=/fixtures/${name}.replay&virtual-clock`);
  await waitFor(page, () => window.kiritou.state === 'ended', `the end of the replay ${name}`, 600);
  return { page, problems, rgba: await lastFrame(page) };
}

for (const c of cases) {
  test(`the page's frame ${c.frames} of the ${c.name} replay matches the native runner's screenshot`, async (t) => {
    const replay = replayText(c);
    const replayFile = join(outDir, `${c.name}.replay`);
    const nativePng = join(outDir, `${c.name}.native.png`);
    writeFileSync(replayFile, replay);
    headless(['--replay', replayFile, '--screenshot', `${c.frames}:${nativePng}`]);
    const native = decodePng(readFileSync(nativePng));

    const { page, problems, rgba } = await playInPage(replay, c.name);
    await savePicture(page, rgba, 960, 720, join(outDir, `${c.name}.page.png`));
    await page.close();
    assert.deepEqual(problems, []);
    assert.equal(native.width, 960);
    assert.equal(native.height, 720);
    assertSameFrame(t, assert, rgba, native.rgba, `frame ${c.frames} of ${c.name}`);
  });
}

test('a replay recorded in the page plays in the native runner to the frame the page showed last', async (t) => {
  const { page, problems } = await openPage(browser, `${server.base}/`);
  await waitFor(page, () => window.kiritou.state === 'ready', 'the cover taking keys');
  await page.keyboard.press('Space');
  await waitFor(page, () => window.kiritou.state === 'running', 'the game running');
  // Into a battle and some play: keys held for a while, as a player does.
  const hold = async (key, ms) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(ms);
    await page.keyboard.up(key);
  };
  const screen = () => page.evaluate(() => Module._kiritou_screen());
  for (const [key, want] of [['z', 10], ['z', 20], ['z', 30], ['z', 99]]) {
    await hold(key, 120);
    await waitFor(page, (s) => Module._kiritou_screen() >= s, `screen ${want}`, 30).catch(() => {});
    await page.waitForTimeout(200);
  }
  assert.ok((await screen()) >= 99, `the battle never started (screen ${await screen()})`);
  await hold('Control', 1500);
  await page.keyboard.down('z');
  await hold('ArrowLeft', 500);
  await hold('ArrowUp', 400);
  await page.keyboard.up('z');
  // The run ends as when the page is left: its replay is finished and kept.
  await page.evaluate(() => Module._kiritou_end_run());
  await waitFor(page, () => window.kiritou.state === 'ended', 'the end of the run');
  const names = await page.evaluate(() => window.kiritou.replays());
  assert.equal(names.length, 1, `replays kept: ${names}`);
  const replay = await page.evaluate((name) => window.kiritou.readReplay(name), names[0]);
  const frames = Number(/# frames (\d+)/.exec(replay)[1]);
  const pageFrame = await lastFrame(page);
  assert.deepEqual(problems, []);

  const replayFile = join(outDir, 'recorded-in-page.replay');
  const nativePng = join(outDir, 'recorded-in-page.native.png');
  writeFileSync(replayFile, replay);
  headless(['--replay', replayFile, '--screenshot', `${frames}:${nativePng}`, '--trace', join(outDir, 'recorded.jsonl')]);
  const trace = readFileSync(join(outDir, 'recorded.jsonl'), 'utf8');
  assert.match(trace, /"screen":100/, 'the replayed run never reached the battle');
  const native = decodePng(readFileSync(nativePng)).rgba;
  maskFrameRate(pageFrame, 960);
  maskFrameRate(native, 960);
  await savePicture(page, pageFrame, 960, 720, join(outDir, 'recorded-in-page.page.png'));
  await page.close();
  assertSameFrame(t, assert, pageFrame, native, `frame ${frames} recorded in the page`);
});
