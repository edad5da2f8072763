// Playing the page as a player does, in real time: the cover over the title picture, the first
// key starting the game and its sound, the title, the menus walked into a battle, the ship
// moving and shooting, the pause; and no console error on the way. Screenshots of each step go
// to build-web/test-out/ for a person to look at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launch, openPage, outDir, serve, waitFor } from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('a player starts the page with a key and plays into a battle', async () => {
  const { page, problems } = await openPage(browser, `${server.base}/`);
  assert.equal(await page.title(), '霧灯綺譚');
  assert.match(await page.getAttribute('link[rel=icon]', 'href'), /icon\.png$/);
  await waitFor(page, () => window.kiritou.state === 'ready', 'the cover taking keys');
  assert.equal(await page.textContent('#prompt'), 'Click or press a key to start');
  assert.ok(await page.isVisible('#cover img'), 'the cover shows the title picture');
  await page.screenshot({ path: join(outDir, 'play-1-cover.png') });

  const screen = () => page.evaluate(() => Module._kiritou_screen());
  const audio = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.keyboard.press('Space');
  await waitFor(page, () => window.kiritou.state === 'running', 'the game running');
  assert.ok(await page.isHidden('#cover'), 'the cover goes with the first key');
  await waitFor(page, () => Module._kiritou_screen() === 1, 'the title');
  await waitFor(page, () => Module.SDL2?.audioContext?.state === 'running', 'the sound started by the first key', 10)
    .catch(async () => assert.fail(`the sound did not start: ${await audio()}`));
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(outDir, 'play-2-title.png') });

  const tap = async (key) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(80);
    await page.keyboard.up(key);
    await page.waitForTimeout(150);
  };
  await tap('z');
  await waitFor(page, () => Module._kiritou_screen() === 10, 'the main menu');
  await page.waitForTimeout(200);
  await page.screenshot({ path: join(outDir, 'play-3-menu.png') });
  await tap('z'); // Play
  await waitFor(page, () => Module._kiritou_screen() === 20, 'the shot types');
  await tap('z');
  await waitFor(page, () => Module._kiritou_screen() === 30, 'the difficulties');
  await tap('z');
  await waitFor(page, () => Module._kiritou_screen() === 100, 'the battle');
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(outDir, 'play-4-conversation.png') });
  // Left Control skips the conversation.
  await page.keyboard.down('Control');
  await page.waitForTimeout(1500);
  await page.keyboard.up('Control');

  const ship = () => page.evaluate(() => [Module._kiritou_ship_x(), Module._kiritou_ship_y()]);
  const [x0, y0] = await ship();
  await page.keyboard.down('z');
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(400);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.down('ArrowUp');
  await page.waitForTimeout(300);
  await page.keyboard.up('ArrowUp');
  const flying = await page.evaluate(() => Module._kiritou_shots_flying());
  await page.screenshot({ path: join(outDir, 'play-5-battle.png') });
  await page.keyboard.up('z');
  const [x1, y1] = await ship();
  assert.ok(x1 < x0, `the ship moved left: ${x0} -> ${x1}`);
  assert.ok(y1 < y0, `the ship moved up: ${y0} -> ${y1}`);
  assert.ok(flying > 0, 'the ship shoots');

  // P pauses: no frame runs while paused, and the next P goes on.
  await tap('p');
  const pausedAt = await page.evaluate(() => Module._kiritou_frame_cost_count());
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => Module._kiritou_frame_cost_count()), pausedAt, 'frames ran while paused');
  await page.screenshot({ path: join(outDir, 'play-6-paused.png') });
  await tap('p');
  await waitFor(page, (n) => Module._kiritou_frame_cost_count() > n, 'the game going on after the pause', 10);
  assert.equal(await screen(), 100);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the picture keeps its shape at any window size, with sharp whole multiples', async () => {
  const { page, problems } = await openPage(browser, `${server.base}/`);
  await waitFor(page, () => window.kiritou.state === 'ready', 'the cover');
  for (const [w, h, scale, sharp] of [
    [960, 720, 1, true],
    [1280, 800, 800 / 720, false],
    [2000, 1500, 2, true],
    [3000, 1500, 2, true],
    [700, 900, 700 / 960, false],
  ]) {
    await page.setViewportSize({ width: w, height: h });
    // The page fits the picture on the resize event, which comes with the next frame; size
    // and place may land in different frames on a busy machine, so wait for both.
    await page
      .waitForFunction(([want, vw, vh]) => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return Math.abs(r.width - want) < 0.5 && Math.abs(r.x - (vw - r.width) / 2) <= 1 &&
          Math.abs(r.y - (vh - r.height) / 2) <= 1;
      }, [960 * scale, w, h], { timeout: 10000 })
      .catch(() => {});
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, sharp: document.getElementById('stage').classList.contains('sharp') };
    });
    assert.ok(Math.abs(box.w - 960 * scale) < 0.5 && Math.abs(box.h - 720 * scale) < 0.5, `${w}x${h}: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.x - (w - box.w) / 2) <= 1 && Math.abs(box.y - (h - box.h) / 2) <= 1, `${w}x${h}: centred ${JSON.stringify(box)}`);
    assert.equal(box.sharp, sharp, `${w}x${h}: sharp pixels`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
