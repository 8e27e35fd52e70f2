// The page's figures: not a test, a measurement, run by hand on a quiet machine.
//   RECKON_PAGE_DIR=build/web RECKON_PROGRAM=build/release/reckon node web/test/measure.mjs [LOG]
// Prints the size of each of the page's files as written and as `gzip -9` gives it; the time
// from the start of the page's load to its being ready (the module loaded and the forms and the
// month drawn), best and median of ten loads in a new profile each, with no cache and no service
// worker; Lighthouse's scores on a desktop and on a phone, with the audits that lost points; and
// with LOG, the best of three runs of the log's conversion in the page, from choosing the file to
// its result, beside `reckon < LOG > /dev/null`.
import { spawnSync } from 'node:child_process';
import { openSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

import lighthouse from 'lighthouse';
import desktop_config from 'lighthouse/core/config/desktop-config.js';

import { launch_browser } from './browser.mjs';
import { page_dir, program } from './native.mjs';
import { serve } from './static_server.mjs';

const log = process.argv[2];
const server = await serve(page_dir);
const chromium = await launch_browser();
const url = `${server.url}index.html`;
const seconds = (time) => `${time.toFixed(3)} s`;

// The sizes: the page's own files together, and each WebAssembly module on its own.
const gzipped = (file) => spawnSync('gzip', ['-9', '-c', file], { maxBuffer: 1 << 26 }).stdout.length;
const files = readdirSync(page_dir).filter((name) => statSync(join(page_dir, name)).isFile()).sort();
let page_bytes = 0;
let page_gzipped = 0;
for (const name of files) {
    const [size, packed] = [statSync(join(page_dir, name)).size, gzipped(join(page_dir, name))];
    console.log(`${name}: ${size.toLocaleString('en')} bytes, ${packed.toLocaleString('en')} with gzip -9`);
    if (!name.endsWith('.wasm')) {
        page_bytes += size;
        page_gzipped += packed;
    }
}
console.log(`the page without its WebAssembly: ${page_bytes.toLocaleString('en')} bytes, ` +
    `${page_gzipped.toLocaleString('en')} with gzip -9, file by file`);

// Ready: from the navigation's start to body[data-ready], in a profile of its own each time.
const ready_times = [];
for (let run = 0; run < 10; ++run) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(() => {
        new MutationObserver((changes, observer) => {
            if (document.body?.dataset.ready !== undefined) {
                window.ready_at = performance.now();
                observer.disconnect();
            }
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
    });
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    ready_times.push(await page.evaluate(() => window.ready_at) / 1000);
    await context.close();
}
ready_times.sort((a, b) => a - b);
console.log(`ready: best ${seconds(ready_times[0])}, median ${seconds(ready_times[5])}`);

// Lighthouse, as its command line runs it on a desktop and (by default) on a phone.
const port = new URL(chromium.browser.wsEndpoint()).port;
for (const [name, config] of [['desktop', desktop_config], ['phone', undefined]]) {
    const { lhr } = await lighthouse(url, { port, logLevel: 'error' }, config);
    const scores = Object.values(lhr.categories).map((category) => `${category.title} ${Math.round(category.score * 100)}`);
    console.log(`Lighthouse ${lhr.lighthouseVersion} on a ${name}: ${scores.join(', ')}`);
    const weighed = new Set(Object.values(lhr.categories)
        .flatMap((category) => category.auditRefs.filter((ref) => ref.weight > 0).map((ref) => ref.id)));
    for (const audit of Object.values(lhr.audits)) {
        if (weighed.has(audit.id) && audit.score !== null && audit.score < 1) {
            console.log(`  ${audit.id}: ${audit.score} ${audit.displayValue ?? ''}`);
        }
    }
}

if (log !== undefined) {
    const runs = 3;
    const page = await chromium.browser.newPage();
    await page.goto(url);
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
    const native_times = [];
    for (let run = 0; run < runs; ++run) {
        const start = process.hrtime.bigint();
        spawnSync(program, [], { stdio: [openSync(log, 'r'), 'ignore', 'inherit'] });
        native_times.push(Number(process.hrtime.bigint() - start) / 1e9);
    }
    const megabytes = statSync(log).size / 1e6;
    const report = (name, times) => {
        const best = Math.min(...times);
        console.log(`${name}: ${seconds(best)} (${(megabytes / best).toFixed(0)} MB/s), runs ${times.map(seconds).join(' ')}`);
        return best;
    };
    console.log(`${megabytes.toFixed(1)} MB`);
    const in_page = report('page', page_times);
    const native = report('reckon < file', native_times);
    console.log(`the page takes ${(in_page / native).toFixed(1)} times as long`);
}
await chromium.close();
await server.close();
