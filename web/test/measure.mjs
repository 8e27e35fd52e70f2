// How long the page takes to convert a log file, beside the native program: not a test, a
// measurement, run by hand on a quiet machine.
//   RECKON_PAGE_DIR=build/web RECKON_PROGRAM=build/release/reckon node web/test/measure.mjs LOG
// Prints the best of three runs of each: the page from choosing the file to its result, and
// `reckon < LOG > /dev/null`.
import { spawnSync } from 'node:child_process';
import { openSync, statSync } from 'node:fs';

import { launch_browser } from './browser.mjs';
import { page_dir, program } from './native.mjs';
import { serve } from './static_server.mjs';

const log = process.argv[2];
const runs = 3;
const server = await serve(page_dir);
const chromium = await launch_browser();
const page = await chromium.browser.newPage();
await page.goto(`${server.url}index.html`);
await page.waitForSelector('body[data-ready]');

const page_times = [];
for (let run = 0; run < runs; ++run) {
    await page.evaluate(() => {
        document.getElementById('log-status').textContent = '';
        document.getElementById('log-file').value = '';
        document.getElementById('log-file').addEventListener('change',
            () => { window.conversion_start = performance.now(); }, { once: true, capture: true });
    });
    await (await page.$('#log-file')).uploadFile(log);
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Converted'),
        { timeout: 600000, polling: 10 });
    page_times.push(await page.evaluate(() => performance.now() - window.conversion_start) / 1000);
}
await chromium.close();
await server.close();

const native_times = [];
for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    spawnSync(program, [], { stdio: [openSync(log, 'r'), 'ignore', 'inherit'] });
    native_times.push(Number(process.hrtime.bigint() - start) / 1e9);
}
const megabytes = statSync(log).size / 1e6;
const report = (name, times) => {
    const best = Math.min(...times);
    console.log(`${name}: ${best.toFixed(3)} s (${(megabytes / best).toFixed(0)} MB/s), runs ${times.map((time) => time.toFixed(3)).join(' ')}`);
};
console.log(`${megabytes.toFixed(1)} MB`);
report('page', page_times);
report('reckon < file', native_times);
