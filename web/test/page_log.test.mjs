// The log converter in headless chromium as a person uses it: a file chosen and its conversion
// cancelled by keyboard, its progress in sight, a file dropped on the text box, and a result too
// large for the clipboard.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { make_log } from './make_log.mjs';
import { first_difference, run_reckon } from './native.mjs';
import {
    downloaded_result, focused, in_view, is_hidden, open_page, press, session, value_of,
} from './page_driver.mjs';

// Holds every read of a file's part in `page` until release_reads(page), so that a conversion
// stays under way for as long as a test needs it to.
const hold_reads = (page) => page.evaluate(() => {
    const read = Blob.prototype.arrayBuffer;
    window.reads_held = new Promise((resolve) => { window.release_reads = resolve; });
    Blob.prototype.arrayBuffer = async function held() {
        await window.reads_held;
        return read.call(this);
    };
});

test('a file chosen by keyboard: its progress in sight, cancelled by keyboard, and the last result back', async () => {
    const page = await open_page('', { width: 1366, height: 768 });
    await page.focus('#log-text');
    await page.keyboard.type('12:00:00.000 583987\n');
    await page.click('#convert-text');
    const last_result = (await downloaded_result(page)).toString('latin1');

    const path = join(session.files, 'chosen.log');
    writeFileSync(path, make_log(200000, 3));
    // As a person reaches it: scrolled to until it shows at the foot of the window.
    await page.$eval('#log-file', (input) => input.scrollIntoView({ block: 'end' }));
    await page.focus('#log-file');
    await hold_reads(page);
    await (await page.$('#log-file')).uploadFile(path);
    await page.waitForSelector('#log-progress-area:not([hidden])');
    assert.equal(await in_view(page, '#log-progress'), true, 'the progress bar is in sight');
    await press(page, 'Tab');
    assert.equal(await focused(page), 'log-cancel');
    await press(page, 'Enter');
    await page.evaluate(() => window.release_reads());
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Cancelled'));
    assert.equal(await focused(page), 'log-file', 'the focus goes back to the file control');
    assert.equal(await is_hidden(page, '#log-output'), false, 'the last result is back');
    assert.equal(await value_of(page, '#log-result'), last_result);
    await page.close();
});

// Drops a file of `bytes` called `name` on the element `id`, as a person drops it from a file
// manager.
const drop_file = (page, id, bytes, name) => page.evaluate(async (id, base64, name) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    document.getElementById('log-status').textContent = '';
    const target = document.getElementById(id);
    for (const type of ['dragenter', 'dragover', 'drop']) {
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
}, id, bytes.toString('base64'), name);

test('a file dropped on the text box converts as the program converts it', async () => {
    const page = await open_page();
    const log = make_log(50000, 9);
    await drop_file(page, 'log-text', log, 'dropped.log');
    const actual = await downloaded_result(page);
    const expected = run_reckon({ input: log });
    assert.ok(actual.equals(expected), first_difference(actual, expected));
    assert.equal(await value_of(page, '#log-text'), '', 'the file is not put into the box');
    await page.close();
});

test('a result too large for the clipboard says so in the page', async () => {
    const page = await open_page('', { width: 390, height: 844 });
    // 72 MiB of log lines, made in the page: the same 1 MiB of lines over and over.
    await page.evaluate((base64) => {
        const block = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File(Array.from({ length: 72 }, () => block), 'huge.log'));
        document.getElementById('drop-zone').dispatchEvent(
            new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, Buffer.from('12:00:00.000 583987\n'.repeat(52429)).toString('base64'));
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Converted'),
        { timeout: 120000 });
    assert.equal(await page.$eval('#log-copy', (button) => button.disabled), true);
    assert.equal(await is_hidden(page, '#log-copy-note'), false);
    assert.match(await page.$eval('#log-copy-note', (note) => note.innerText), /too large for the clipboard.*download it/s);
    await page.close();
});
