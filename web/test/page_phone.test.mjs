// The page on a phone in headless chromium: a touch screen 390 pixels wide, where the weekday
// headings, the file control and the help must fit what a person sees and touches.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { long_forms } from './native.mjs';
import { open_page } from './page_driver.mjs';

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };

async function open_phone_page(fragment) {
    const page = await open_page(fragment, { width: phone.width, height: phone.height });
    await page.setViewport(phone);
    return page;
}

test('on a phone the weekday headings fit their columns, each named in full for screen readers', async () => {
    const page = await open_phone_page('#583987');
    await page.tap('#year-view summary');
    await page.waitForSelector('#year-months table');
    // Each heading's shown text, cut where a box of its own or its cell hides part of it.
    const cut = await page.evaluate(() => [...document.querySelectorAll('thead th')].flatMap((heading) => {
        const shown = [...heading.querySelectorAll('span')].filter((span) =>
            getComputedStyle(span).display !== 'none' && getComputedStyle(span).clipPath === 'none');
        return shown.flatMap((span) => {
            const range = document.createRange();
            range.selectNodeContents(span);
            const text = range.getBoundingClientRect();
            return [span, heading].some((box) => text.left < box.getBoundingClientRect().left - 0.5 ||
                text.right > box.getBoundingClientRect().right + 0.5 || span.scrollWidth > span.offsetWidth)
                ? [`${span.textContent} in ${heading.getBoundingClientRect().width.toFixed(0)} px`] : [];
        });
    }));
    assert.deepEqual(cut, []);

    const weekdays = new Set(long_forms(Array.from({ length: 7 }, (_, day) => String(day * 1440)))
        .map((line) => line.split(' ')[1].replace(',', '')));
    // The names that a screen reader reads for the headings: the month's, then each of the year's.
    const names = [];
    const walk = (node) => {
        if (node.role === 'columnheader') {
            names.push(node.name);
        }
        node.children?.forEach(walk);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: false }));
    assert.equal(names.length, 13 * 7);
    for (let table = 0; table < 13; ++table) {
        assert.deepEqual(new Set(names.slice(7 * table, 7 * table + 7)), weekdays, `table ${table}`);
    }
    await page.close();
});

test('on a phone the file control is as large as the others, and the help speaks of taps', async () => {
    const page = await open_phone_page('');
    const control = await page.$eval('#log-file', (input) => ({
        height: input.getBoundingClientRect().height,
        font_size: parseFloat(getComputedStyle(input).fontSize),
    }));
    const convert = await page.$eval('#convert-text', (button) => button.getBoundingClientRect().height);
    assert.ok(control.height >= convert - 1, `the file control is ${control.height} px high, a button ${convert} px`);
    assert.ok(control.font_size >= 16, `its text is ${control.font_size} px`);
    const help = await page.$eval('#month-help', (help) => help.innerText);
    assert.match(help, /^Tap a day/);
    assert.doesNotMatch(help, /arrow|Page Up|Enter/);
    await page.close();
});
