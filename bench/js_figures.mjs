// The JavaScript package's figures under node, each beside what it is measured against, in one
// run, medians: a log through the package against `reckon < log`, node's start (the same
// script on an empty input) taken off; and one toCalendar call against a plain function that
// returns an object of eight fields.
//   node bench/js_figures.mjs PROGRAM LOG PACKAGE_DIR [ROUNDS]
// PACKAGE_DIR holds the package's files (the web build's npm/reckon).
import { spawnSync } from 'node:child_process';
import { openSync, closeSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [program, log, package_dir, rounds_text] = process.argv.slice(2);
const rounds = Number(rounds_text ?? 11);
const glue = pathToFileURL(join(package_dir, 'reckon.mjs')).href;

// The log through the package as a program of someone else's reads a file.
const filter = [fileURLToPath(new URL('page_filter.mjs', import.meta.url)), package_dir];

function timed(command, args, input) {
    const stdin = openSync(input, 'r');
    const stdout = openSync('/dev/null', 'w');
    const start = process.hrtime.bigint();
    const run = spawnSync(command, args, { stdio: [stdin, stdout, 'inherit'] });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    closeSync(stdin);
    closeSync(stdout);
    if (run.status !== 0) {
        throw new Error(`${command} failed`);
    }
    return seconds;
}

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const times = { program: [], node: [], start: [] };
for (let round = 0; round < rounds; ++round) {
    const turns = [
        () => times.program.push(timed(program, [], log)),
        () => times.node.push(timed(process.execPath, filter, log)),
        () => times.start.push(timed(process.execPath, filter, '/dev/null')),
    ];
    (round % 2 === 0 ? turns : turns.reverse()).forEach((turn) => turn());
}
const [t_program, t_node, t_start] = [median(times.program), median(times.node), median(times.start)];

const { load } = await import(glue);
const reckon = await load();
const plain = (count) => ({ minutes: count, year: 405, month: 2, day: 16, hour: 13, minute: 7,
    monthName: "Wolf's Eye", dayName: 'Siveth' });
const calls = 1_000_000;
// Each loop a function of its own, so that neither call site sees the other's function.
// The objects are kept, a thousand at a time, so that the compiler makes each one.
const loop = (f) => new Function('f', 'calls', `
    const kept = new Array(1024);
    const start = process.hrtime.bigint();
    for (let i = 0; i < calls; ++i) {
        kept[i & 1023] = f(583987 + (i & 1023));
    }
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (kept[5].minutes !== 583992) {
        throw new Error('not the count asked for');
    }
    return seconds / calls;`).bind(null, f, calls);
const plain_loop = loop(plain);
const to_calendar_loop = loop(reckon.toCalendar);
const call_times = { plain: [], to_calendar: [] };
for (let round = 0; round < rounds; ++round) {
    call_times.plain.push(plain_loop());
    call_times.to_calendar.push(to_calendar_loop());
}
const [t_plain, t_call] = [median(call_times.plain), median(call_times.to_calendar)];

console.log(`node ${process.version}, ${rounds} rounds, medians`);
console.log('| figure | reckon for JavaScript | against | ratio | goal |');
console.log('|---|---|---|---|---|');
console.log(`| the log, LogConverter from stdin to stdout | ${t_node.toFixed(3)} s, ${(t_node - t_start).toFixed(3)} s ` +
    `without node's start (${t_start.toFixed(3)} s) | \`reckon < log\` ${t_program.toFixed(3)} s | ` +
    `${((t_node - t_start) / t_program).toFixed(2)}x | <= 5x |`);
console.log(`| one toCalendar call | ${(t_call * 1e9).toFixed(0)} ns | a plain function's object of eight fields ` +
    `${(t_plain * 1e9).toFixed(0)} ns | ${(t_call / t_plain).toFixed(2)}x | <= 3x |`);
