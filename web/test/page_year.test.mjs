// The month and the whole year in headless chromium as a person uses them by keyboard alone: one
// stop of the tab key for the year's days, the keys from month to month and year to year, the
// focus and the count in sight after a choice, and how the days are drawn.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { long_forms } from './native.mjs';
import { focused, in_view, open_page, press, text_of, value_of } from './page_driver.mjs';

async function open_year(page) {
    await page.focus('#year-view summary');
    await press(page, 'Enter');
    await page.waitForSelector('#year-months table');
}

test('the year by keyboard: one tab stop, the keys across months and years, the focus kept on a choice', async () => {
    const page = await open_page('#583987', { width: 1366, height: 768 });
    await open_year(page);
    await press(page, 'Tab');
    assert.equal(await focused(page), 'day 16 of month 2', 'the marked day takes the tab stop');
    await press(page, 'Tab');
    assert.doesNotMatch(await focused(page), /^day/, 'one Tab leaves the year');
    await press(page, 'Tab', { shift: true });
    assert.equal(await focused(page), 'day 16 of month 2');

    // [keys, the day they reach]
    const moves = [
        [['ArrowRight', 15], 'day 1 of month 3'],
        [['ArrowDown', 1], 'day 8 of month 3'],
        [['ArrowUp', 2], 'day 24 of month 2'],
        [['ArrowLeft', 24], 'day 30 of month 1'],
        [['Home', 1], 'day 1 of month 1'],
        [['ArrowLeft', 1], 'day 1 of month 1'],
        [['End', 1], 'day 30 of month 1'],
        [['PageDown', 2], 'day 30 of month 3'],
        [['PageUp', 1], 'day 30 of month 2'],
    ];
    for (const [[key, times], day] of moves) {
        await press(page, key, { times });
        assert.equal(await focused(page), day, `${key} ${times} times`);
    }
    await press(page, 'PageDown', { shift: true });
    assert.equal(await text_of(page, '#year-heading'), 'The year 406');
    assert.equal(await focused(page), 'day 30 of month 2');

    await press(page, 'Enter');
    const count = await value_of(page, '#count');
    assert.match(await value_of(page, '#long-form'), /^13:07 \w+, 30 of Wolf's Eye, 406\.$/);
    assert.deepEqual([await value_of(page, '#long-form')], long_forms([count]));
    assert.equal(await focused(page), 'day 30 of month 2', 'the chosen day keeps the focus');
    assert.equal(await page.$eval('#year-months [aria-current="date"]', (button) => button.dataset.day), '30');

    // Back a year's worth of months and one more, into 405's last.
    await press(page, 'PageUp', { times: 3 });
    assert.equal(await text_of(page, '#year-heading'), 'The year 405');
    assert.equal(await focused(page), 'day 30 of month 11');
    await page.close();
});

test('a day chosen at the end of the month or of the year shows its count where the person is looking', async () => {
    const page = await open_page('#583987', { width: 1366, height: 768 });
    await page.click('#month-days button[data-day="30"]');
    assert.deepEqual([await value_of(page, '#month-count')], long_forms([await value_of(page, '#count')]));
    assert.equal(await in_view(page, '#month-count'), true);
    assert.equal(await in_view(page, '#month-days button[data-day="30"]'), true);

    await open_year(page);
    await page.click('#year-months button[aria-label$=", 30 Silver Crown 405"]');
    const count = await value_of(page, '#count');
    assert.deepEqual([await value_of(page, '#year-count')], long_forms([count]));
    assert.equal(await in_view(page, '#year-count'), true);
    assert.equal(await in_view(page, '#year-months button[aria-label$=", 30 Silver Crown 405"]'), true);
    await page.close();
});

// The contrast of two computed colours, from 1 to 21, as WCAG reckons it.
const contrast_of_focus_ring = (page, selector) => page.$eval(selector, (button) => {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((value) => {
            const share = Number(value) / 255;
            return share <= 0.04045 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const style = getComputedStyle(button);
    const [lighter, darker] = [luminance(style.outlineColor), luminance(style.backgroundColor)]
        .sort((a, b) => b - a);
    return style.outlineStyle === 'none' ? 0 : (lighter + 0.05) / (darker + 0.05);
});

test('the days drawn: centred in their cells, rows of one height, the focus ring seen on the marked day', async () => {
    const page = await open_page('#583987', { width: 1366, height: 768 });
    await open_year(page);
    const drawn = await page.evaluate(() => {
        const off_centre = [];
        for (const button of document.querySelectorAll('#year-months td button')) {
            const range = document.createRange();
            range.selectNodeContents(button);
            const text = range.getBoundingClientRect();
            const box = button.getBoundingClientRect();
            const offset = (text.left + text.right) / 2 - (box.left + box.right) / 2;
            if (Math.abs(offset) > 1) {
                off_centre.push(`${button.getAttribute('aria-label')}: ${offset.toFixed(1)} px`);
            }
        }
        const heights = [...document.querySelectorAll('#year-months tbody tr')]
            .map((row) => row.getBoundingClientRect().height.toFixed(1));
        return { off_centre, heights: [...new Set(heights)] };
    });
    assert.deepEqual(drawn.off_centre, []);
    assert.equal(drawn.heights.length, 1, `rows of ${drawn.heights.join(', ')} px`);

    for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        for (const table of ['#month-days', '#year-months']) {
            await page.focus('#year-view summary');
            await page.focus(`${table} [aria-current="date"]`);
            // The focus of a key, which draws the ring that a click does not.
            await press(page, 'ArrowRight');
            await press(page, 'ArrowLeft');
            const ratio = await contrast_of_focus_ring(page, `${table} [aria-current="date"]`);
            assert.ok(ratio >= 3, `${table} in ${scheme}: the ring's contrast with the day is ${ratio.toFixed(2)}`);
        }
    }
    await page.close();
});

test('the hatched days past the range have a legend, in the month and in the year', async () => {
    const page = await open_page('#583987');
    await open_year(page);
    const legends = () => page.$$eval('#month-legend, #year-legend',
        (legends) => legends.map((legend) => (legend.closest('[hidden]') === null ? legend.innerText.trim() : '')));
    assert.deepEqual(await legends(), ['', ''], 'no day of 405 is past the range');
    await page.evaluate(() => { location.hash = '#2147483647'; });
    await page.waitForSelector('#month-legend:not([hidden])');
    const shown = await legends();
    assert.equal(shown.length, 2);
    for (const legend of shown) {
        assert.match(legend, /^Hatched: past the last 32-bit count at this time of day, a day with no count\.$/);
    }
    await page.close();
});
