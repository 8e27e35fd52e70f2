// The count's tools in headless chromium as a person uses them: its steps by buttons and by the
// field's keys, a time of day for a chosen day, copies of its forms and of a link to it, and the
// month on show kept in the address, for a reload and for Back.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { long_forms } from './native.mjs';
import { open_page, press, session, text_of, value_of } from './page_driver.mjs';

const caption = (page) => text_of(page, '#month-caption');

test('the count stepped by its buttons and by the field\'s keys, and refused past the range', async () => {
    const page = await open_page('#583987');
    // [what is done, the long form after it]
    const steps = [
        ['+1 minute', '13:08 Siveth, 16 of Wolf\'s Eye, 405.'],
        ['+1 hour', '14:08 Siveth, 16 of Wolf\'s Eye, 405.'],
        ['+1 day', '14:08 Noleth, 17 of Wolf\'s Eye, 405.'],
        ['−1 minute', '14:07 Noleth, 17 of Wolf\'s Eye, 405.'],
        ['−1 hour', '13:07 Noleth, 17 of Wolf\'s Eye, 405.'],
        ['−1 day', '13:07 Siveth, 16 of Wolf\'s Eye, 405.'],
        [['ArrowUp'], '13:08 Siveth, 16 of Wolf\'s Eye, 405.'],
        [['ArrowDown', { shift: true }], '12:08 Siveth, 16 of Wolf\'s Eye, 405.'],
        [['PageUp'], '12:08 Noleth, 17 of Wolf\'s Eye, 405.'],
        [['ArrowDown', { control: true }], '12:08 Siveth, 16 of Wolf\'s Eye, 405.'],
    ];
    for (const [step, expected] of steps) {
        if (typeof step === 'string') {
            await page.click(`xpath/.//button[normalize-space()="${step}"]`);
        } else {
            await page.focus('#count');
            const [key, { shift = false, control = false } = {}] = step;
            if (control) {
                await page.keyboard.down('Control');
            }
            await press(page, key, { shift });
            if (control) {
                await page.keyboard.up('Control');
            }
        }
        assert.equal(await value_of(page, '#long-form'), expected, String(step));
        assert.deepEqual(long_forms([await value_of(page, '#count')]), [expected], String(step));
    }
    assert.equal(await page.evaluate(() => location.hash), `#${await value_of(page, '#count')}`);

    // At the range's ends, the step past them is refused, by button and by key.
    for (const [end, sign, key] of [['2147483647', '1', 'ArrowUp'], ['-2147483648', '-1', 'ArrowDown']]) {
        await page.evaluate((end) => { location.hash = `#${end}`; }, end);
        await page.waitForFunction((end) => document.getElementById('count').value === end, {}, end);
        const refused = await page.$$eval(`button[data-sign="${sign}"]`, (buttons) => buttons.map((button) => button.disabled));
        assert.deepEqual(refused, [true, true, true], end);
        await page.focus('#count');
        await press(page, key);
        assert.equal(await value_of(page, '#count-read'), end);
    }
    await page.close();
});

// Sets the time field as its picker does.
const choose_time = (page, time) => page.$eval('#time-of-day', (input, time) => {
    input.value = time;
    input.dispatchEvent(new Event('input', { bubbles: true }));
}, time);

test('a day chosen, then its time of day; past the last count the page says there is none', async () => {
    const page = await open_page('#583987');
    await page.click('#month-days button[data-day="20"]');
    await choose_time(page, '23:59');
    const count = await value_of(page, '#count');
    assert.deepEqual([await value_of(page, '#long-form')], long_forms([count]));
    assert.match(await value_of(page, '#long-form'), /^23:59 \w+, 20 of Wolf's Eye, 405\.$/);
    const days = await page.$$eval('#month-days button', (buttons) => buttons.map((button) => button.dataset.minutes));
    assert.deepEqual(long_forms(days.slice(0, 2)).map((line) => line.slice(0, 6)), ['23:59 ', '23:59 '],
        'the days of the table are at the time chosen');

    await page.evaluate(() => { location.hash = '#2147483647'; });
    await page.waitForFunction(() => document.getElementById('count').value === '2147483647');
    assert.equal(await value_of(page, '#time-of-day'), '02:07');
    await choose_time(page, '02:08');
    assert.equal(await value_of(page, '#count-read'), '2147483647');
    assert.match(await text_of(page, '#time-note'), /^02:08 on 9 Gold Harvest 4546 has no count/);
    await choose_time(page, '00:00');
    assert.equal(await value_of(page, '#long-form'), long_forms([String(2147483647 - 127)])[0]);
    await page.close();
});

test('the long form, the short form and a link to the count, copied', async () => {
    const page = await open_page('#0x7E900');
    await page.browserContext().overridePermissions(session.server.url,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    await page.click('button[aria-label="Copy the long form"]');
    assert.equal(await clipboard(), long_forms(['0x7E900'])[0]);
    assert.equal(await text_of(page, '#count-status'), 'Copied the long form.');
    await page.click('button[aria-label="Copy the short form"]');
    assert.equal(await clipboard(), '405/01/01 00:00 Brameth');
    await page.click('#month-days button[data-day="3"]');
    await page.click('xpath/.//button[normalize-space()="Copy a link to this count"]');
    const link = await clipboard();
    const other = await session.chromium.browser.newPage();
    await other.goto(link);
    await other.waitForSelector('body[data-ready]');
    assert.equal(await value_of(other, '#long-form'), long_forms([String(0x7E900 + 2 * 1440)])[0]);
    await other.close();
    await page.close();
});

test('the month on show is kept in the address: a reload keeps it, and Back goes back', async () => {
    const page = await open_page('#583987');
    await page.click('#next-month');
    await page.click('#next-month');
    assert.equal(await caption(page), 'Heron\'s Bed 405');
    assert.equal(await page.evaluate(() => location.hash), '#583987&month=405-4');
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    assert.equal(await caption(page), 'Heron\'s Bed 405');
    assert.equal(await value_of(page, '#count'), '583987');

    await page.goBack();
    assert.equal(await caption(page), 'Thawbright 405');
    await page.goBack();
    assert.equal(await caption(page), 'Wolf\'s Eye 405');
    await page.goForward();
    assert.equal(await caption(page), 'Thawbright 405');

    // A day chosen is the count's, whose month is its own; Back goes to the month before it.
    await page.click('#month-days button[data-day="1"]');
    const count = await value_of(page, '#count');
    assert.equal(await page.evaluate(() => location.hash), `#${count}`);
    await page.goBack();
    assert.equal(await value_of(page, '#count'), '583987');
    assert.equal(await caption(page), 'Thawbright 405');
    await page.close();
});
