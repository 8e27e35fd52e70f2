// The npm package as its users take it: the tarball that `npm pack` made, installed into a
// project of someone else's, where a node program uses it and is held to the native program's
// bytes, TypeScript checks a program against its declarations, and Vite builds a page from it,
// with no configuration, that chromium then opens.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch_browser } from './browser.mjs';
import { long_forms, run_reckon } from './native.mjs';
import { serve } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const tarball = process.env.RECKON_NPM_TARBALL;
if (!tarball || !existsSync(tarball)) {
    throw new Error(`RECKON_NPM_TARBALL must name the package's tarball (got ${tarball}); ctest sets it`);
}
const tool = (name) => {
    const path = join(here, 'node_modules', '.bin', name);
    if (!existsSync(path)) {
        throw new Error(`no ${name} in web/test/node_modules: run npm ci --prefix web/test`);
    }
    return path;
};

let project;

function run(command, args, options = {}) {
    const result = spawnSync(command, args, { cwd: project, encoding: 'utf8', ...options });
    assert.equal(result.status, 0, `${command} ${args.join(' ')}:\n${result.stdout}\n${result.stderr}`);
    return result.stdout;
}

before(() => {
    project = mkdtempSync(join(tmpdir(), 'reckon-npm-user-'));
    writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'a-user', private: true, type: 'module' }));
    run('npm', ['install', '--no-audit', '--no-fund', '--offline', tarball]);
});

after(() => rmSync(project, { recursive: true, force: true }));

const counts = [0, 1, -1, 583987, 518400, 1036799, 1036800, 1414195199, 2147483647, -2147483648, -43200];

test('a node program of its own gets the program\'s bytes', () => {
    writeFileSync(join(project, 'use.mjs'), `
import { load } from 'reckon';
import { readFileSync } from 'node:fs';
const reckon = await load();
if (await load() !== reckon) throw new Error('loaded twice');
const counts = ${JSON.stringify(counts)};
const log = readFileSync(0);
const streamed = [];
const stream = new Blob([log]).stream().pipeThrough(reckon.logStream());
for await (const part of stream) streamed.push(...part);
process.stdout.write(JSON.stringify({
    long: counts.map((count) => reckon.longForm(count)),
    short: counts.map((count) => reckon.shortForm(count)),
    texts: ['0x8E933', ' -99999999999', '0999', ''].map((text) => reckon.readCount(text)),
    back: counts.filter((count) => count >= 0).map((count) => reckon.fromCalendar(reckon.toCalendar(count))),
    date: reckon.toCalendar(583987),
    refused: (() => { try { reckon.fromCalendar({ year: 405, month: 13, day: 1 }); } catch (e) { return [e.name, e.message]; } })(),
    log: Buffer.from(reckon.convertLog(log)).toString('latin1'),
    streamed: Buffer.from(streamed).toString('latin1'),
}));
`);
    const log = Buffer.from(counts.map((count) => `ABCDEFGHIJKL ${count}\n`).join('') +
        `${'x'.repeat(79 * 2)}\nABCDEFGHIJKL \r583987\r\nABCDEFGHIJKL 1036800`);
    const result = JSON.parse(run(process.execPath, ['use.mjs'], { input: log }));
    assert.deepEqual(result.long, long_forms(counts.map(String)));
    assert.deepEqual(result.short, run_reckon({ input: log }).toString('latin1').split('\n').slice(0, counts.length));
    assert.deepEqual(result.texts, [583987, -2147483648, 0, 0]);
    assert.deepEqual(result.back, counts.filter((count) => count >= 0));
    assert.deepEqual(result.date, { minutes: 583987, year: 405, month: 2, day: 16, hour: 13, minute: 7,
        monthName: "Wolf's Eye", dayName: 'Siveth' });
    assert.deepEqual(result.refused, ['RangeError', 'the month is not from 1 to 12: month 13']);
    assert.equal(result.log, run_reckon({ input: log }).toString('latin1'));
    assert.equal(result.streamed, result.log);
});

test('TypeScript checks a program against the declarations', () => {
    writeFileSync(join(project, 'use.ts'), `
import { load, type CalendarDate, type Reckon } from 'reckon';
const reckon: Reckon = await load();
const date: CalendarDate = reckon.toCalendar(583987);
const count: number = reckon.fromCalendar({ year: date.year, month: date.month, day: date.day });
const line: string = reckon.longForm(count) + reckon.shortForm(reckon.readCount(new Uint8Array([49])));
const converter = new reckon.LogConverter();
const bytes: Uint8Array = converter.feed(new Uint8Array(0));
converter.free();
const stream: TransformStream<Uint8Array, Uint8Array> = reckon.logStream();
console.log(line, bytes, stream, reckon.monthSheet(405, 2, 0, 0)?.days[0]?.weekday);
// @ts-expect-error: a count is a number
reckon.toCalendar('583987');
`);
    writeFileSync(join(project, 'tsconfig.json'), JSON.stringify({
        compilerOptions: { target: 'es2022', module: 'nodenext', moduleResolution: 'nodenext', strict: true,
            noEmit: true, lib: ['es2022', 'dom'], skipLibCheck: false },
        files: ['use.ts'],
    }));
    run(tool('tsc'), ['-p', 'tsconfig.json']);
});

test('Vite builds a page of the package with no configuration, and it runs in chromium', async () => {
    writeFileSync(join(project, 'index.html'), `<!doctype html><html><head><meta charset="utf-8">
<script type="module" src="./main.js"></script></head><body><output id="line"></output></body></html>`);
    writeFileSync(join(project, 'main.js'), `import { load } from 'reckon';
const reckon = await load();
document.getElementById('line').textContent = reckon.longForm(reckon.readCount('583987'));
document.body.dataset.ready = '';
`);
    run(process.execPath, [join(here, 'node_modules', 'vite', 'bin', 'vite.js'), 'build', '--logLevel', 'warn']);
    const server = await serve(join(project, 'dist'));
    const { browser, close } = await launch_browser();
    try {
        const page = await browser.newPage();
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready]');
        assert.equal(await page.$eval('#line', (line) => line.textContent), long_forms(['583987'])[0]);
    } finally {
        await close();
        await server.close();
    }
});
