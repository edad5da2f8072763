// The settings reader is the same in both builds: the browser's inih is compiled from Debian's
// source, which may be a later release than the library the native game links with. Each text
// below is read by the native program and by the browser's (run by node); they must make the
// same settings and the same complaints of it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { nativeDir, siteDir } from './harness.mjs';

const bytes = (text) => Buffer.from(text, 'latin1');
const cases = [
  // a byte-order mark before the first line, lines ended by CR LF
  '\xef\xbb\xbfmusic_volume = 50\r\nsound_volume = 30\r\n',
  // comments at the start of a line and after one; ';' right after a value is part of it
  '# hi\n; there\nmusic_volume = 40 ; loud\nsound_volume = 20;quiet\nfull_screen = yes # not a comment\n',
  // ':' as the separator, blanks and tabs around the name and value, a value holding '='
  'music_volume: 60\n\tsound_volume\t=\t70\t\nwindow_x = 5 = 6\nwindow_y =    -12   \n',
  // a line that would continue the one before it, empty values, a name alone, a section
  'music_volume = 10\n  sound_volume = 90\nwindow_width =\npause_on_focus_loss\n[video]\nfull_screen = on\n',
  // lines just under, at and over the reader's line buffer, and one far over it
  `key_shot = a${' '.repeat(184)}\nkey_bomb = x${' '.repeat(185)}\nkey_slow = c${' '.repeat(186)}\n` +
    `music_volume = ${'1'.repeat(400)}\nsound_volume = 80\n`,
  // a NUL inside a line, bytes that are not UTF-8, a name in capitals, a key given twice
  'music_volume = 2\x000\nwindow_x = \xff\xfe\nMUSIC_VOLUME = 30\nsound_volume = 40\nsound_volume = 50\n',
  // three keys for one action, a key bound twice, an unknown name, values out of range
  'key_shot = a b c\nkey_bomb = a\nkey_slow = a\nnonsense = 1\nwindow_height = 0\npad_dead_zone = 30\n',
  // a lone CR inside a line, and the last line without its end
  'full_screen = true\rwindow_width = 800\nwindow_height = 600',
  // nothing at all, and only blank lines
  '',
  '\n\n  \n\t\n',
];

test('the browser reads settings files as the native game does', (t) => {
  const nativeProbe = join(nativeDir, 'settings_probe');
  const webProbe = join(siteDir, '..', 'settings_probe.js');
  if (!existsSync(nativeProbe)) return t.skip(`no ${nativeProbe}: the native build was configured without its tests`);
  const dir = mkdtempSync(join(tmpdir(), 'kiritou-settings-'));
  try {
    const file = join(dir, 'cases.txt');
    writeFileSync(file, bytes(cases.join('\n%%\n')));
    const run = (command, args) => {
      const r = spawnSync(command, [...args, file], { encoding: 'latin1' });
      assert.equal(r.status, 0, `${command} ${args.join(' ')}: ${r.stderr}`);
      return r.stdout;
    };
    const native = run(nativeProbe, []);
    const web = run(process.execPath, [webProbe]);
    assert.equal((native.match(/^--- case /gm) ?? []).length, cases.length);
    // Lines the reader must have taken, so that equal answers are not equally empty ones.
    assert.match(native, /--- case 1\n(?:.*\n)*?music_volume = 50\n/);
    assert.equal(web, native);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
