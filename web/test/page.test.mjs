// The page in headless chromium, used as a person uses it: typing counts, following a link to
// one, reading and choosing days of the month, converting logs by pasting, opening and dropping
// them, all by mouse and by keyboard; every output held to the native program's.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { make_log } from './make_log.mjs';
import { first_difference, long_forms, run_reckon, short_forms } from './native.mjs';
import {
    artifacts, downloaded_result, is_hidden, open_page, session, text_of, value_of, watch_progress,
} from './page_driver.mjs';

// Replaces the count field's text by typing `text`, a key at a time.
async function type_count(page, text) {
    await page.click('#count', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
}

// The table on show: its caption, and for each day its number, the weekday heading its column,
// whether it is marked, and its count (null when out of range).
const month_on_show = (page) => page.evaluate(() => {
    const table = document.getElementById('month-table');
    const headings = [...table.tHead.rows[0].cells].map((cell) => cell.querySelector('.weekday').textContent);
    const days = [...table.tBodies[0].querySelectorAll('button')].map((button) => ({
        day: Number(button.textContent),
        weekday: headings[button.parentElement.cellIndex],
        marked: button.getAttribute('aria-current') === 'date',
        minutes: button.dataset.minutes === undefined ? null : Number(button.dataset.minutes),
    }));
    return { caption: table.caption.textContent, days };
});

// The lines the program prints for each day of the table, by the count the page gives the day,
// and the lines that day's place in the table says (at the time of day `time`).
function program_and_table_lines(month, time) {
    const [month_name, year] = [month.caption.replace(/ \d+$/, ''), month.caption.match(/\d+$/)[0]];
    const days = month.days.filter((day) => day.minutes !== null);
    return {
        program: long_forms(days.map((day) => String(day.minutes))),
        table: days.map((day) => `${time} ${day.weekday}, ${day.day} of ${month_name}, ${year}.`),
    };
}

test('the link to 583987 opens on its forms and on Wolf\'s Eye 405 with Siveth the 16th marked', async () => {
    const page = await open_page('#583987');
    assert.equal(await value_of(page, '#long-form'), '13:07 Siveth, 16 of Wolf\'s Eye, 405.');
    assert.equal(await value_of(page, '#short-form'), '405/02/16 13:07 Siveth');
    const month = await month_on_show(page);
    assert.equal(month.caption, 'Wolf\'s Eye 405');
    assert.deepEqual(month.days.filter((day) => day.marked), [
        { day: 16, weekday: 'Siveth', marked: true, minutes: 583987 }]);
    assert.equal(month.days[0].weekday, 'Voreth', 'the weekday of day 1');
    const lines = program_and_table_lines(month, '13:07');
    assert.deepEqual(lines.table, lines.program);

    await page.screenshot({ path: join(artifacts, 'page.png'), fullPage: true });
    // (The browser's own icons, such as the time field's clock, come as data: URLs.)
    assert.deepEqual(page.requests.filter((url) => !url.startsWith(session.server.url) &&
        !url.startsWith('data:')), []);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('counts typed, and their forms as the program writes them, at every key', async () => {
    const page = await open_page();
    const texts = ['583987', '0x7E900', '-1', '99999999999', '2147483647', '-2147483648', '01764400',
        '-99999999999', 'abc'];
    const expected_long = long_forms(texts);
    for (const [index, text] of texts.entries()) {
        await type_count(page, text);
        const count = await value_of(page, '#count-read');
        assert.equal(await value_of(page, '#long-form'), expected_long[index], text);
        assert.deepEqual([await value_of(page, '#short-form')], short_forms([count]), text);
        assert.equal(await page.evaluate(() => location.hash), `#${text}`, 'the fragment follows');
    }
    assert.equal(await value_of(page, '#count-read'), '0');

    // As it is typed: each prefix of a count shows its own forms.
    await type_count(page, '');
    const prefixes = [];
    for (const key of '1036800') {
        await page.keyboard.type(key);
        prefixes.push(await value_of(page, '#long-form'));
    }
    assert.deepEqual(prefixes, long_forms(['1', '10', '103', '1036', '10368', '103680', '1036800']));
    await page.close();
});

test('a count past the range saturates, and the days after the last count are out of range', async () => {
    const page = await open_page('#99999999999');
    assert.equal(await value_of(page, '#count-read'), '2147483647');
    const month = await month_on_show(page);
    assert.equal(month.caption, 'Gold Harvest 4546');
    assert.deepEqual(month.days.filter((day) => day.marked).map((day) => day.day), [9]);
    assert.deepEqual(month.days.filter((day) => day.minutes === null).map((day) => day.day),
        Array.from({ length: 21 }, (_, index) => 10 + index));
    assert.equal(await page.$eval('#next-month', (button) => button.disabled), true);
    assert.equal(await page.$eval('#next-year', (button) => button.disabled), true);
    await page.click('#month-days button[data-day="12"]');
    assert.equal(await value_of(page, '#count-read'), '2147483647', 'a day out of range is not chosen');
    await page.close();
});

test('a negative count has both forms and a sentence in place of the month', async () => {
    const page = await open_page('#-2147483648');
    assert.equal(await value_of(page, '#long-form'), long_forms(['-2147483648'])[0]);
    assert.equal(await is_hidden(page, '#month-table'), true);
    assert.equal(await is_hidden(page, '#no-month'), false);
    assert.match(await text_of(page, '#no-month'), /truncates toward zero.*always the first, Amber Candle/);
    await type_count(page, '1');
    assert.equal(await is_hidden(page, '#month-table'), false);
    assert.equal(await is_hidden(page, '#no-month'), true);
    await page.close();
});

test('both sides of a year\'s turn, and the jump of the week between them', async () => {
    const page = await open_page('#1036799');
    let month = await month_on_show(page);
    assert.equal(month.caption, 'Silver Crown 405');
    assert.deepEqual(month.days.at(-1), { day: 30, weekday: 'Voreth', marked: true, minutes: 1036799 });
    assert.match(await text_of(page, '#week-jump'), /after 30 Silver Crown 405, a Voreth, the next year begins on a Quoneth/);

    await page.click('#next-month');
    month = await month_on_show(page);
    assert.equal(month.caption, 'Amber Candle 406');
    assert.deepEqual(month.days[0], { day: 1, weekday: 'Quoneth', marked: false, minutes: 1036799 + 1440 });
    assert.match(await text_of(page, '#week-jump'), /day before 1 Amber Candle 406 was a Voreth, and this year begins on a Quoneth/);
    const lines = program_and_table_lines(month, '23:59');
    assert.deepEqual(lines.table, lines.program);

    // Within a year the week runs on, and no jump is shown.
    await page.click('#next-month');
    assert.equal((await month_on_show(page)).caption, 'Wolf\'s Eye 406');
    assert.equal(await is_hidden(page, '#week-jump'), true);
    await page.click('#previous-year');
    await page.click('#previous-year');
    assert.equal((await month_on_show(page)).caption, 'Wolf\'s Eye 404');
    assert.equal(await page.$eval('#previous-year', (button) => button.disabled), true);
    await page.close();
});

// The year on show in the year view: each month's caption, and for each day its number, the
// weekday heading its column and whether it is marked.
const year_on_show = (page) => page.evaluate(() => [...document.querySelectorAll('#year-months table')]
    .map((table) => {
        const headings = [...table.tHead.rows[0].cells].map((cell) => cell.querySelector('.weekday').textContent);
        return {
            caption: table.caption.textContent,
            days: [...table.tBodies[0].querySelectorAll('button')].map((button) => ({
                day: Number(button.textContent),
                weekday: headings[button.parentElement.cellIndex],
                marked: button.getAttribute('aria-current') === 'date',
            })),
        };
    }));

test('the year view: twelve months, the week run on between them and its jump into the next year', async () => {
    const page = await open_page('#1036799');
    await page.click('#year-view summary');
    await page.waitForSelector('#year-months table');
    let year = await year_on_show(page);
    assert.equal(await text_of(page, '#year-heading'), 'The year 405');
    assert.deepEqual(year.map((month) => month.caption), ['Amber Candle', 'Wolf\'s Eye',
        'Thawbright', 'Heron\'s Bed', 'Green Ember', 'Highsong', 'Gold Harvest', 'Applemoon',
        'Kindlewood', 'Sleetmark', 'Owl\'s Hush', 'Silver Crown']);
    assert.deepEqual(year[0].days[0], { day: 1, weekday: 'Brameth', marked: false });
    assert.deepEqual(year[11].days[29], { day: 30, weekday: 'Voreth', marked: true });
    // Each month's first day follows the last day of the month before.
    const names = await page.evaluate(() => [...document.querySelectorAll('#weekday-row th')]
        .map((cell) => cell.querySelector('.weekday').textContent));
    for (let month = 1; month < 12; ++month) {
        const before = names.indexOf(year[month - 1].days[29].weekday);
        assert.equal(year[month].days[0].weekday, names[(before + 1) % 7], year[month].caption);
    }

    // The next year, by the month's buttons: it begins three names on, on a Quoneth.
    await page.click('#next-month');
    year = await year_on_show(page);
    assert.equal(await text_of(page, '#year-heading'), 'The year 406');
    assert.deepEqual(year[0].days[0], { day: 1, weekday: 'Quoneth', marked: false });
    assert.equal(year.flatMap((month) => month.days).some((day) => day.marked), false);

    // A day chosen in the year view becomes its count at the count's time of day.
    const fifth = year[2].days[4];
    await page.click(`#year-months button[aria-label="${fifth.weekday}, 5 Thawbright 406"]`);
    const count = await value_of(page, '#count');
    assert.deepEqual([await value_of(page, '#long-form')], long_forms([count]));
    assert.match(await value_of(page, '#long-form'), /^23:59 \w+, 5 of Thawbright, 406\.$/);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('a day clicked becomes its count at the same time of day', async () => {
    const page = await open_page('#583987');
    await page.click('#month-days button[data-day="20"]');
    assert.equal(await value_of(page, '#long-form'), '13:07 Brameth, 20 of Wolf\'s Eye, 405.');
    const count = await value_of(page, '#count');
    assert.deepEqual([await value_of(page, '#long-form')], long_forms([count]));
    assert.equal(await page.evaluate(() => location.hash), `#${count}`);
    assert.deepEqual((await month_on_show(page)).days.filter((day) => day.marked).map((day) => day.day), [20]);

    // A day of another month, reached by its buttons.
    await page.click('#previous-month');
    await page.click('#month-days button[data-day="1"]');
    assert.equal(await value_of(page, '#long-form'), long_forms([String(583987 - 45 * 1440)])[0]);
    await page.close();
});

test('the fragment changed in the address opens its count', async () => {
    const page = await open_page('#583987');
    await page.evaluate(() => { location.hash = '#0x7E900'; });
    await page.waitForFunction(() => document.getElementById('count').value === '0x7E900');
    assert.equal(await value_of(page, '#long-form'), '00:00 Brameth, 1 of Amber Candle, 405.');
    // A link's text is not bounded by typing: spaces before the count, as many as no field
    // would take a keystroke at a time, still read as the program reads them.
    await page.evaluate(() => { location.hash = `#${'%20'.repeat(1100)}583987`; });
    await page.waitForFunction(() => document.getElementById('count').value.endsWith('583987'));
    assert.equal(await value_of(page, '#long-form'), '13:07 Siveth, 16 of Wolf\'s Eye, 405.');
    await page.close();
});

// The keys that take the focus from the count field to the table: Tab, past the buttons and
// the time of day, to the one day of the table in the tab order.
async function tab_into_table(page) {
    await page.focus('#count');
    for (let step = 0; step < 30 && !await page.evaluate(() => document.activeElement.matches('#month-days button')); ++step) {
        await page.keyboard.press('Tab');
    }
}
const focused_day = (page) => page.evaluate(() => document.activeElement.dataset.day);

test('the month by keyboard alone', async () => {
    const page = await open_page('#583987');
    await tab_into_table(page);
    assert.equal(await focused_day(page), '16', 'the marked day takes the tab stop');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused_day(page), '24');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await focused_day(page), '15');
    await page.keyboard.press('Enter');
    assert.equal(await value_of(page, '#long-form'), long_forms([String(583987 - 1440)])[0]);
    assert.equal(await focused_day(page), '15', 'the chosen day keeps the focus');

    await page.keyboard.press('PageDown');
    assert.equal((await month_on_show(page)).caption, 'Thawbright 405');
    assert.equal(await focused_day(page), '15');
    await page.keyboard.down('Shift');
    await page.keyboard.press('PageDown');
    await page.keyboard.up('Shift');
    assert.equal((await month_on_show(page)).caption, 'Thawbright 406');
    await page.keyboard.press('End');
    await page.keyboard.press(' ');
    assert.equal(await value_of(page, '#long-form'), long_forms([String(583987 + (360 + 44) * 1440)])[0]);

    // The buttons of the months by Tab and Enter: back from the table to the year after.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    assert.equal((await month_on_show(page)).caption, 'Thawbright 407');
    await page.close();
});

test('a log file of several megabytes, opened, converts to the program\'s bytes', async () => {
    const log = make_log(5 * 1024 * 1024, 5);
    const path = join(session.files, 'service.log');
    writeFileSync(path, log);
    const page = await open_page();
    const input = await page.$('#log-file');
    await input.uploadFile(path);
    const actual = await downloaded_result(page);
    const expected = run_reckon({ input: log });
    assert.ok(actual.equals(expected), first_difference(actual, expected));
    assert.equal(await page.$eval('#log-download', (link) => link.download), 'service.reckon.txt');
    assert.equal(await value_of(page, '#log-result'),
        expected.subarray(0, 256 * 1024).toString('latin1'));
    await page.close();
});

test('pasted text, typed by keyboard, and a dropped file, converted and copied', async () => {
    const page = await open_page();
    const context = page.browserContext();
    await context.overridePermissions(session.server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const text = 'ABCDEFGHIJKL 583987\n12:00:00.000 0x7E900\nshort\n' + `${'9'.repeat(100)}\n` + '-1';
    const expected = run_reckon({ input: Buffer.from(text) }).toString('latin1');

    await page.focus('#log-text');
    await page.keyboard.type(text);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.equal((await downloaded_result(page)).toString('latin1'), expected);
    assert.equal(await value_of(page, '#log-result'), expected);
    await page.click('#log-copy');
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Copied'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected);

    const dropped = make_log(100000, 7);
    await page.evaluate(async (bytes) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'dropped.log'));
        document.getElementById('log-status').textContent = '';
        document.getElementById('drop-zone').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, dropped.toString('base64'));
    const actual = await downloaded_result(page);
    const expected_dropped = run_reckon({ input: dropped });
    assert.ok(actual.equals(expected_dropped), first_difference(actual, expected_dropped));
    await page.close();
});

test('a large file shows its progress, and can be cancelled', async () => {
    const block = make_log(1024 * 1024, 2);
    const path = join(session.files, 'large.log');
    writeFileSync(path, Buffer.concat(Array.from({ length: 24 }, () => block)));
    const page = await open_page();
    await watch_progress(page);
    await (await page.$('#log-file')).uploadFile(path);
    await downloaded_result(page);
    const seen = await page.evaluate(() => window.progress_seen);
    assert.ok(seen.filter((share) => share > 0 && share < 1).length >= 3, `progress seen: ${seen}`);
    assert.equal(await is_hidden(page, '#log-progress'), true, 'the bar goes when the work is done');

    await page.evaluate(() => { document.getElementById('log-file').value = ''; });
    await watch_progress(page, 0.25);
    await (await page.$('#log-file')).uploadFile(path);
    await page.waitForFunction(() => document.getElementById('log-status').textContent.startsWith('Cancelled'));
    assert.ok(Math.max(...await page.evaluate(() => window.progress_seen)) < 0.5);
    // The result shown is still the last one, of the same file converted whole before.
    assert.equal(await is_hidden(page, '#log-output'), false);
    assert.match(await text_of(page, '#log-status'), /The result is still that of large\.log\.$/);
    await page.close();
});

test('at a phone\'s width the page fits, and every control has its label', async () => {
    const page = await open_page('#1036800', { width: 360, height: 800 });
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    const unlabelled = await page.evaluate(() => [...document.querySelectorAll('input, textarea, button, progress')]
        .filter((control) => !(control.labels?.length > 0) && control.textContent.trim() === ''
            && !control.getAttribute('aria-label'))
        .map((control) => control.outerHTML));
    assert.deepEqual(unlabelled, []);
    await page.screenshot({ path: join(artifacts, 'page-phone.png'), fullPage: true });
    await page.close();
});
