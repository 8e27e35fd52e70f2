// What the page's tests compare it with: the native reckon program, and the built page, both
// named by the build (CTest sets RECKON_PROGRAM and RECKON_PAGE_DIR).
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';

function required(name) {
    const value = process.env[name];
    if (!value || !existsSync(value)) {
        throw new Error(`${name} must name the built ${name === 'RECKON_PROGRAM'
            ? 'reckon program' : 'page folder'} (got ${JSON.stringify(value)}); ctest sets it`);
    }
    return value;
}

export const page_dir = required('RECKON_PAGE_DIR');
export const program = required('RECKON_PROGRAM');

// The program's output, as bytes, for standard input `input` (filter mode) or for `args`.
export function run_reckon({ input = Buffer.alloc(0), args = [] } = {}) {
    const run = spawnSync(program, args, { input, maxBuffer: 1 << 30 });
    if (run.status !== 0 || run.error) {
        throw new Error(`reckon failed: ${run.error ?? run.stderr}`);
    }
    return run.stdout;
}

// The program's long-form lines of `texts`, each without its line feed.
export const long_forms = (texts) =>
    run_reckon({ args: texts }).toString('latin1').split('\n').slice(0, texts.length);

// The program's short-form lines of `texts`, each read as the count of one line of the filter.
export const short_forms = (texts) =>
    run_reckon({ input: Buffer.from(texts.map((text) => `${' '.repeat(13)}${text}\n`).join('')) })
        .toString('latin1').split('\n').slice(0, texts.length);

// Where the first difference between two outputs lies, for a failure's message.
export function first_difference(actual, expected) {
    const size = Math.min(actual.length, expected.length);
    let at = 0;
    while (at < size && actual[at] === expected[at]) {
        ++at;
    }
    const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 40).toString('latin1'));
    return `${actual.length} bytes against ${expected.length}; first difference at byte ${at}: ` +
        `${around(actual)} against ${around(expected)}`;
}
