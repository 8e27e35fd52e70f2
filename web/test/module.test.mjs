// The page's module (either of its two builds) and its JavaScript glue under node, against the
// native program: the count text rule and both forms, the month sheets, and the log converter
// over any cutting of a log into chunks.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { make_log } from './make_log.mjs';
import { first_difference, long_forms, page_dir, run_reckon, short_forms } from './native.mjs';

const page_module = (name) => import(pathToFileURL(join(page_dir, name)).href);
const { load } = await page_module('reckon.mjs');
const { convert_log } = await page_module('log_conversion.mjs');
// Each module, the one with SIMD128 and the one without, is tested alone: RECKON_PAGE_MODULE
// names it.
const module_bytes = await readFile(join(page_dir, process.env.RECKON_PAGE_MODULE ?? 'reckon-simd128.wasm'));
const reckon = await load(module_bytes);

test('the module needs nothing from the page but take_output', () => {
    const imports = WebAssembly.Module.imports(new WebAssembly.Module(module_bytes));
    assert.deepEqual(imports, [{ module: 'reckon_page', name: 'take_output', kind: 'function' }]);
});

test('count texts read and their forms written as the program reads and writes them', () => {
    const texts = ['583987', '0x7E900', '0X7e900', '01764400', '+518400', '518400xyz', ' \t\n1036800',
        '-1', '-0', '0999', 'abc', '', '0x', '99999999999', '-99999999999', '2147483647',
        '2147483648', '-2147483648', '-2147483649', `${'0'.repeat(1000)}583987`, '٣', '\u00a0583987',
        `${' '.repeat(1100)}583987`, `${'0'.repeat(5000)}1`];
    const counts = texts.map((text) => reckon.readCount(text));
    assert.deepEqual(counts.map((count) => reckon.longForm(count)), long_forms(texts));
    assert.deepEqual(counts.map((count) => reckon.shortForm(count)),
        short_forms(counts.map(String)));
});

test('each day of a month sheet has the count of that day at the time asked for', () => {
    const months = [[404, 1], [404, 12], [405, 1], [405, 2], [405, 12], [406, 1], [3131, 12],
        [3132, 9], [3133, 1], [4546, 6], [4546, 7]];
    for (const [year, month] of months) {
        for (const [hour, minute] of [[0, 0], [13, 7], [23, 59]]) {
            const sheet = reckon.monthSheet(year, month, hour, minute);
            const in_range = sheet.days.filter((day) => day.minutes !== null);
            const lines = long_forms(in_range.map((day) => String(day.minutes)));
            const expected = in_range.map((day) => `${String(hour).padStart(2, '0')}:` +
                `${String(minute).padStart(2, '0')} ${reckon.dayNames[day.weekday]}, ${day.day} ` +
                `of ${reckon.monthNames[month - 1]}, ${year}.`);
            assert.deepEqual(lines, expected, `${year}/${month} at ${hour}:${minute}`);
        }
    }
});

test('the last day of the range has its count up to 02:07, and the days after it none', () => {
    const days_with_count = (hour, minute) => reckon.monthSheet(4546, 7, hour, minute).days
        .filter((day) => day.minutes !== null).map((day) => day.day);
    assert.deepEqual(days_with_count(2, 7), [1, 2, 3, 4, 5, 6, 7, 8, 9]);
    assert.deepEqual(days_with_count(2, 8), [1, 2, 3, 4, 5, 6, 7, 8]);
    assert.equal(reckon.monthSheet(4546, 7, 2, 7).days[8].minutes, 2147483647);
    // The week runs on a name a day past the range, as within any month.
    const weekdays = reckon.monthSheet(4546, 7, 0, 0).days.map((day) => day.weekday);
    assert.deepEqual(weekdays.slice(1), weekdays.slice(0, -1).map((weekday) => (weekday + 1) % 7));
});

test('the months around a sheet, up to both ends of the range', () => {
    const around = (year, month) => {
        const sheet = reckon.monthSheet(year, month, 0, 0);
        return [sheet.previousYear, sheet.previousMonth, sheet.nextMonth, sheet.nextYear];
    };
    assert.deepEqual(around(405, 12), [{ year: 404, month: 12 }, { year: 405, month: 11 },
        { year: 406, month: 1 }, { year: 406, month: 12 }]);
    assert.deepEqual(around(404, 1), [null, null, { year: 404, month: 2 }, { year: 405, month: 1 }]);
    assert.deepEqual(around(4546, 7), [{ year: 4545, month: 7 }, { year: 4546, month: 6 }, null, null]);
    assert.deepEqual(around(4545, 8)[3], null);
    assert.equal(reckon.monthSheet(4546, 8, 0, 0), null);
    assert.equal(reckon.monthSheet(403, 12, 0, 0), null);
});

test('the week jumps into the first month of every year after 404, and nowhere else', () => {
    for (let year = 404; year <= 4546; ++year) {
        for (let month = 1; month <= 12 && !(year === 4546 && month > 7); ++month) {
            const sheet = reckon.monthSheet(year, month, 0, 0);
            assert.equal(sheet.weekRunsIn, month !== 1 || year === 404, `${year}/${month}`);
            assert.equal(sheet.weekRunsOut, month !== 12, `${year}/${month}`);
        }
    }
    const turn = reckon.monthSheet(406, 1, 0, 0);
    assert.deepEqual([reckon.dayNames[turn.weekdayBefore], reckon.dayNames[turn.days[0].weekday]],
        ['Voreth', 'Quoneth']);
});

// Converts `log` in chunks of `chunk_size` bytes, the result as bytes.
async function converted(log, chunk_size) {
    const { result } = await convert_log(reckon, new Blob([log]), { chunk_size });
    return Buffer.from(await result.arrayBuffer());
}

test('a log converts to the program\'s bytes however it is cut into chunks', async () => {
    for (const seed of [1, 2]) {
        const log = make_log(20000, seed);
        const expected = run_reckon({ input: log });
        for (const chunk_size of [1, 2, 12, 13, 78, 79, 80, 158, 4093]) {
            const actual = await converted(log, chunk_size);
            assert.ok(actual.equals(expected), `seed ${seed}, chunks of ${chunk_size}: ` +
                first_difference(actual, expected));
        }
    }
});

test('a log of several megabytes, its output past one block of the result', async () => {
    const log = make_log(6 * 1024 * 1024, 3);
    const expected = run_reckon({ input: log });
    const actual = await converted(log);
    assert.ok(actual.equals(expected), first_difference(actual, expected));
});

test('lines with nothing but pieces of 79 and an empty input', async () => {
    for (const log of ['', '\n', 'x'.repeat(79), `${'7'.repeat(79 * 3)}\n`, `${'1'.repeat(78)}\n1`]) {
        const expected = run_reckon({ input: Buffer.from(log) });
        for (const chunk_size of [1, 79, undefined]) {
            assert.ok((await converted(Buffer.from(log), chunk_size)).equals(expected),
                `${JSON.stringify(log.slice(0, 20))}… in chunks of ${chunk_size}`);
        }
    }
});

test('a conversion stops at its signal, and the next one starts clean', async () => {
    const log = make_log(3 * 1024 * 1024, 2);
    const controller = new AbortController();
    await assert.rejects(convert_log(reckon, new Blob([log]), {
        chunk_size: 1024 * 1024,
        signal: controller.signal,
        on_progress: () => controller.abort(),
    }), { name: 'AbortError' });
    const small = Buffer.from('ABCDEFGHIJKL 583987\n');
    assert.equal((await converted(small)).toString(), '405/02/16 13:07 Siveth\n');
});
