// The numbers harness built to WebAssembly, run in the browser, prints exactly what the
// native build prints: every surface call and every number rule, line for line.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { requiredFile, withSession } from './lib/browser.mjs';

// The harness writes tens of thousands of lines.
const runTimeout = 120_000;
const summary = /^end \d+ scenes \d+ steps \d+ errors \d+ lines$/;

async function nativeLines() {
    const native = requiredFile('NUMBERS_NATIVE',
        'build the native numbers harness with `cmake --build --preset default --target numbers_harness`');
    const { stdout } = await promisify(execFile)(native, [], { maxBuffer: 256 << 20, timeout: runTimeout });
    return stdout.split('\n').slice(0, -1);
}

test('the numbers harness prints in the browser what the native one prints', { timeout: 3 * runTimeout }, async () => {
    const script = requiredFile('NUMBERS_HARNESS_JS', 'build it with `cmake --build --preset web --target numbers_harness`');
    const expected = await nativeLines();
    assert.match(expected.at(-1) ?? '', summary, 'the native harness ends with its summary');

    await withSession({}, async (session) => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pythagoras-numbers-'));
        session.temporary.push(dir);
        const host = path.join(dir, 'numbers.html');
        fs.writeFileSync(host, `<!doctype html><meta charset="utf-8"><title>numbers harness</title>
<script>
window.harnessLines = [];
var Module = { print: (line) => window.harnessLines.push(line), onExit: (status) => { window.harnessExit = status; } };
</script>
<script src="${pathToFileURL(script).href}"></script>`);
        await session.page.goto(pathToFileURL(host).href, { waitUntil: 'load' });
        await session.page.waitForFunction(() => window.harnessExit !== undefined, { timeout: runTimeout, polling: 200 });
        assert.equal(await session.page.evaluate(() => window.harnessExit), 0, 'exit status of main');
        // Kept by the page itself rather than read from the console: classic WebDriver (WebKit)
        // has no console events, and a hook in the page would come after the harness began.
        const actual = await session.page.evaluate(() => window.harnessLines);
        const first = expected.findIndex((line, i) => line !== actual[i]);
        if (first >= 0 || actual.length !== expected.length) {
            const at = first >= 0 ? first : Math.min(actual.length, expected.length);
            const differing = expected.filter((line, i) => line !== actual[i]).length;
            assert.fail(`the browser's output differs from the native one at line ${at + 1} of ${expected.length}` +
                ` (${actual.length} lines in the browser, ${differing} differing):\n` +
                `  native:  ${expected[at]}\n  browser: ${actual[at]}`);
        }
    });
});
