// The page's module converting a log held in memory, through its JavaScript glue's
// LogConverter in chunks of 64 KiB, as the page converts a file's chunks: the module's own time
// and the glue's copies in and out, without node's start, reads or writes. Prints the median of
// ROUNDS conversions, in seconds.
//   node bench/page_in_memory.mjs GLUE_DIR MODULE FILE [ROUNDS]
// GLUE_DIR holds reckon.mjs and the modules (the web build's page); MODULE is
// reckon-simd128.wasm or reckon.wasm.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [glue_dir, module_name, file, rounds_text] = process.argv.slice(2);
const { load } = await import(pathToFileURL(join(glue_dir, 'reckon.mjs')).href);
const reckon = await load(readFileSync(join(glue_dir, module_name)));
const log = readFileSync(file);
const chunk = 1 << 16;
const times = [];
for (let round = 0; round < Number(rounds_text ?? 7); ++round) {
    const converter = new reckon.LogConverter();
    let size = 0;
    const start = process.hrtime.bigint();
    for (let at = 0; at < log.length; at += chunk) {
        size += converter.feed(log.subarray(at, at + chunk)).length;
    }
    size += converter.finish().length;
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
    converter.free();
    if (size === 0) {
        throw new Error('no lines');
    }
}
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)].toFixed(4));
