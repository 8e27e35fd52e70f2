// What Lighthouse and axe-core hold the page to, in headless chromium: no layout shift while the
// module loads and the forms and the month fill in, and no accessibility violation that axe-core
// finds, at a desktop's width, a phone's, and in dark mode, with the whole year open.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

import { open_page, press, session } from './page_driver.mjs';

const axe_path = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// The sizes that Lighthouse gives a desktop and a phone.
const desktop = { width: 1350, height: 940 };
const phone = { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };

test('the page keeps its layout while its module loads, on a desktop and on a phone', async () => {
    for (const viewport of [desktop, phone]) {
        const page = await session.chromium.browser.newPage();
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(() => {
            window.layout_shifts = [];
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    const moved = entry.sources.map((source) => source.node?.id || source.node?.nodeName);
                    window.layout_shifts.push({ value: entry.value, text: `${entry.value.toFixed(5)} (${moved.join(', ')})` });
                }
            }).observe({ type: 'layout-shift', buffered: true });
        });
        await page.goto(`${session.server.url}index.html`);
        await page.waitForSelector('body[data-ready]');
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        // Lighthouse gives the sum to three places: what it would show as 0.000.
        const shifts = await page.evaluate(() => window.layout_shifts);
        const sum = shifts.reduce((total, shift) => total + shift.value, 0);
        assert.ok(sum < 0.0005, `${viewport.width} px wide: ${shifts.map((shift) => shift.text).join(', ')}`);
        await page.close();
    }
});

test('axe-core finds no violation on a desktop, on a phone, and in dark mode, with the year open', async () => {
    for (const [name, viewport, scheme] of [['desktop', desktop, 'light'], ['phone', phone, 'light'],
        ['dark', desktop, 'dark']]) {
        const page = await open_page('#1036799', viewport);
        await page.setViewport(viewport);
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        await page.focus('#year-view summary');
        await press(page, 'Enter');
        await page.waitForSelector('#year-months table');
        await page.addScriptTag({ path: axe_path });
        const violations = await page.evaluate(async () => (await window.axe.run()).violations
            .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(' ')}`));
        assert.deepEqual(violations, [], name);
        await page.close();
    }
});
