// The page offline in headless chromium: opened once, then again with its server gone; a new
// build's files taking the place of the kept ones; the page installable; and opened from a file,
// saying how to open it instead.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { page_dir, run_reckon } from './native.mjs';
import { downloaded_result, is_hidden, open_page, session, text_of, value_of } from './page_driver.mjs';
import { serve } from './static_server.mjs';

const web_dir = dirname(dirname(fileURLToPath(import.meta.url)));

// Opens the page served from `folder` and waits until its service worker controls it.
async function open_kept_page(folder, fragment = '') {
    const server = await serve(folder);
    const page = await open_page(fragment, { url: server.url });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    return { server, page };
}

test('opened once, the page opens again and converts with its server gone, and can be installed', async () => {
    const { server, page } = await open_kept_page(page_dir, '#583987');
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    await server.close();
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    assert.equal(await value_of(page, '#long-form'), '13:07 Siveth, 16 of Wolf\'s Eye, 405.');
    await page.focus('#log-text');
    await page.keyboard.type('12:00:00.000 0x7E900\n');
    await page.click('#convert-text');
    assert.equal((await downloaded_result(page)).toString('latin1'),
        run_reckon({ input: Buffer.from('12:00:00.000 0x7E900\n') }).toString('latin1'));
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('a new build of the page takes the place of the one kept', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'reckon-page-build-'));
    cpSync(page_dir, folder, { recursive: true });
    const { server, page } = await open_kept_page(folder);
    assert.equal(await text_of(page, 'h1'), 'reckon');

    // The build again, after a change to the page: its worker written as the build writes it.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>reckon</h1>', '<h1>reckon again</h1>'));
    const names = readFileSync(join(folder, 'service_worker.js'), 'utf8')
        .match(/const files = \[(.*)\];/)[1].replace(/[' ]/g, '');
    const written = spawnSync(process.env.RECKON_CMAKE ?? 'cmake', [`-DPAGE_DIR=${folder}`,
        `-DPAGE_FILES=${names}`, `-DTEMPLATE=${join(web_dir, 'page', 'service_worker.js.in')}`,
        '-P', join(web_dir, 'service_worker.cmake')], { encoding: 'utf8' });
    assert.equal(written.status, 0, written.stderr);
    const new_cache = readFileSync(join(folder, 'service_worker.js'), 'utf8').match(/'(reckon-page-\w+)'/)[1];

    // The first visit after the build finds the new worker, which keeps the new files alone;
    // the next shows them.
    await page.reload();
    await page.waitForFunction((name) => caches.keys().then((names) => names.join() === name),
        { timeout: 20000 }, new_cache);
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    assert.equal(await text_of(page, 'h1'), 'reckon again');
    await page.close();
    await server.close();
    rmSync(folder, { recursive: true, force: true });
});

test('opened from a file, the page says how to open it', async () => {
    const page = await session.chromium.browser.newPage();
    await page.goto(`file://${join(page_dir, 'index.html')}`);
    await page.waitForSelector('#page-note:not([hidden])');
    assert.match(await text_of(page, '#page-note'), /Serve its folder.*http\.server.*http:\/\/localhost:8000\//);
    assert.equal(await is_hidden(page, '#page-note'), false);
    await page.close();
});

