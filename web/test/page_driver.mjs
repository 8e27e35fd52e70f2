// What every browser test of the page shares: one server of the built page and one headless
// chromium for the file's tests, tabs opened on the page as a person opens it, and the readings
// of what a tab shows.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';

import { launch_browser } from './browser.mjs';
import { page_dir } from './native.mjs';
import { serve } from './static_server.mjs';

export const artifacts = process.env.RECKON_WEB_ARTIFACTS ?? join(tmpdir(), 'reckon-page-artifacts');

// The server, the browser and a folder for the files that the tests write, made before the
// file's first test and gone after its last.
export const session = { server: null, chromium: null, files: null };

before(async () => {
    mkdirSync(artifacts, { recursive: true });
    session.files = mkdtempSync(join(tmpdir(), 'reckon-page-logs-'));
    session.server = await serve(page_dir);
    session.chromium = await launch_browser();
});

after(async () => {
    await session.chromium?.close();
    await session.server?.close();
    rmSync(session.files, { recursive: true, force: true });
});

// A new tab at the page with `fragment`, its module loaded; `before_scripts`, if given, runs in
// the tab before any script of the page. Every request it makes is kept, to show that it loads
// nothing from anywhere but the page's own folder.
export async function open_page(fragment = '',
    { width = 900, height = 1200, url = session.server.url, before_scripts = null } = {}) {
    const page = await session.chromium.browser.newPage();
    await page.setViewport({ width, height });
    if (before_scripts) {
        await page.evaluateOnNewDocument(before_scripts);
    }
    page.requests = [];
    page.on('request', (request) => page.requests.push(request.url()));
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(`${url}index.html${fragment}`);
    await page.waitForSelector('body[data-ready]');
    return page;
}

export const value_of = (page, selector) => page.$eval(selector, (element) => element.value);
export const text_of = (page, selector) => page.$eval(selector, (element) => element.textContent);
export const is_hidden = (page, selector) =>
    page.$eval(selector, (element) => element.closest('[hidden]') !== null);

// Whether the whole of `selector`'s box lies within the tab's viewport.
export const in_view = (page, selector) => page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
});

// The element that has the focus, as the tests name it: its id, else its day and month
// ("day 16 of month 2").
export const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    if (element.dataset.day !== undefined) {
        return `day ${element.dataset.day} of month ${element.dataset.month}`;
    }
    return element.id || element.tagName.toLowerCase();
});

// Presses `key` `times` times, with the modifiers held.
export async function press(page, key, { times = 1, shift = false } = {}) {
    if (shift) {
        await page.keyboard.down('Shift');
    }
    for (let time = 0; time < times; ++time) {
        await page.keyboard.press(key);
    }
    if (shift) {
        await page.keyboard.up('Shift');
    }
}

// Converts in `page` and waits for the result; returns its bytes, from the download's link.
export async function downloaded_result(page) {
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Converted'),
        { timeout: 60000 });
    const base64 = await page.evaluate(async () => {
        const blob = await (await fetch(document.getElementById('log-download').href)).blob();
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = '';
        for (let at = 0; at < bytes.length; at += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        }
        return btoa(text);
    });
    return Buffer.from(base64, 'base64');
}

// Records, from within the page, each value of the progress bar while it is shown; with
// `cancel_at` set, presses Cancel as soon as the bar passes that share of the file.
export const watch_progress = (page, cancel_at = null) => page.evaluate((cancel_at) => {
    window.progress_seen = [];
    const progress = document.getElementById('log-progress');
    new MutationObserver(() => {
        if (progress.closest('[hidden]') === null) {
            window.progress_seen.push(progress.value / progress.max);
            if (cancel_at !== null && progress.value / progress.max > cancel_at) {
                document.getElementById('log-cancel').click();
            }
        }
    }).observe(progress, { attributes: true });
}, cancel_at);
