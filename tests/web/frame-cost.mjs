// The cost of each game frame (Game::Update, drawing included) over a whole battle on Hard, in
// the page and in the native runner: the same replay (an invincible ship that holds no key
// after the menus, about 33100 frames), p50 / p99 / max in milliseconds.
//
//   node tests/web/frame-cost.mjs [FRAMES]        after scripts/build-web.sh
//
// The page runs on the virtual clock as fast as it can, as the runner does; both leave out
// showing the frame (the page's canvas, the runner has none) and the time between frames.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { headless, launch, openPage, outDir, replayText, serve, sourceDir, waitFor } from './harness.mjs';

const frames = Number(process.argv[2] ?? 33200);
const inputs = join(sourceDir, 'tests/e2e/inputs');
const lines = ['to-battle.txt', 'read-conversation.txt', 'hard.txt']
  .flatMap((name) => readFileSync(join(inputs, name), 'utf8').split('\n'))
  .map((line) => line.replace(/#.*/, '').trim().replace(/\s+/g, ' '))
  .filter((line) => line)
  .sort((a, b) => parseInt(a) - parseInt(b));
const replay = replayText({ seed: 1, lines, frames });
const replayFile = join(outDir, 'whole-battle.replay');
writeFileSync(replayFile, replay);

function summary(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `${sorted.length} frames: p50 ${at(0.5).toFixed(3)} ms, p99 ${at(0.99).toFixed(3)} ms, max ${sorted[sorted.length - 1].toFixed(3)} ms`;
}

for (const plain of [false, true]) {
  const times = join(outDir, 'whole-battle.native.times');
  headless(['--replay', replayFile, '--invincible', '--frame-times', times, ...(plain ? ['--plain-drawing'] : [])]);
  const ms = readFileSync(times, 'utf8')
    .trim()
    .split('\n')
    .map((line) => Number(line.split(' ')[1]) / 1000);
  console.log(`native${plain ? ' (one thread)' : ''}: ${summary(ms)}`);
}

const server = await serve();
const browser = await launch({ anySound: true });
server.add('/fixtures/whole-battle.replay', replay);
const { page, problems } = await openPage(browser, `${server.base}/?replay=/fixtures/whole-battle.replay&virtual-clock&invincible`);
await waitFor(page, () => window.kiritou.state === 'ended', 'the end of the battle', 3600);
const costs = await page.evaluate(() => window.kiritou.frameCosts);
console.log(`page: ${summary(costs)}`);
if (problems.length) console.log(problems.join('\n'));
await browser.close();
await server.close();
