// Which module the page runs: reckon-simd128.wasm where the browser runs SIMD128, reckon.wasm
// where it does not (a browser whose WebAssembly.validate refuses every module that uses it),
// each fetched alone and each giving the program's bytes for a count and for a log.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch_browser } from './browser.mjs';
import { make_log } from './make_log.mjs';
import { first_difference, long_forms, page_dir, run_reckon } from './native.mjs';
import { serve } from './static_server.mjs';

let server;
let chromium;
let files;

before(async () => {
    files = mkdtempSync(join(tmpdir(), 'reckon-module-choice-'));
    server = await serve(page_dir);
    chromium = await launch_browser();
});

after(async () => {
    await chromium?.close();
    await server?.close();
    rmSync(files, { recursive: true, force: true });
});

// A browser without SIMD128 refuses the glue's probe, a module with one SIMD128 instruction; the
// glue asks nothing else of validate.
function refuse_simd128() {
    WebAssembly.validate = () => false;
}

for (const { engine, stub, module } of [
    { engine: 'with SIMD128', stub: null, module: 'reckon-simd128.wasm' },
    { engine: 'without SIMD128', stub: refuse_simd128, module: 'reckon.wasm' },
]) {
    test(`a browser ${engine} runs ${module} alone`, async () => {
        const page = await chromium.browser.newPage();
        const modules = [];
        page.on('request', (request) => {
            if (request.url().endsWith('.wasm')) {
                modules.push(request.url().slice(server.url.length));
            }
        });
        if (stub) {
            await page.evaluateOnNewDocument(stub);
        }
        await page.goto(`${server.url}index.html#583987`);
        await page.waitForSelector('body[data-ready]');
        assert.deepEqual(modules, [module]);
        assert.equal(await page.$eval('#long-form', (field) => field.value), long_forms(['583987'])[0]);

        const log = make_log(256 * 1024, 27);
        const path = join(files, 'service.log');
        writeFileSync(path, log);
        await (await page.$('#log-file')).uploadFile(path);
        await page.waitForFunction(
            () => document.getElementById('log-status').textContent.startsWith('Converted'), { timeout: 60000 });
        const actual = Buffer.from(await page.evaluate(async () => {
            const response = await fetch(document.getElementById('log-download').href);
            return [...new Uint8Array(await response.arrayBuffer())];
        }));
        const expected = run_reckon({ input: log });
        assert.ok(actual.equals(expected), first_difference(actual, expected));
        await page.close();
    });
}
