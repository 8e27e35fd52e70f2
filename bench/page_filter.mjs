// The filter through the JavaScript glue and the page's module under node, as a program of
// someone else's uses the package: standard input read in chunks of 64 KiB, fed to a
// LogConverter, its lines written to standard output.
//   node bench/page_filter.mjs GLUE_DIR [MODULE]
// GLUE_DIR holds reckon.mjs and its modules (the web build's page or npm/reckon); MODULE names
// the module to load there, reckon-simd128.wasm or reckon.wasm, instead of the one that the glue
// chooses.
import { readFile } from 'node:fs/promises';
import { readSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [glue_dir, module_name] = process.argv.slice(2);
const { load } = await import(pathToFileURL(join(glue_dir, 'reckon.mjs')).href);
const reckon = await load(module_name && await readFile(join(glue_dir, module_name)));
const converter = new reckon.LogConverter();
const chunk = new Uint8Array(1 << 16);
const write = (bytes) => {
    for (let at = 0; at < bytes.length;) {
        at += writeSync(1, bytes, at);
    }
};
for (let size; (size = readSync(0, chunk)) > 0;) {
    write(converter.feed(chunk.subarray(0, size)));
}
write(converter.finish());
