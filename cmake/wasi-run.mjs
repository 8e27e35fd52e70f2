// Runs a WASI program under node: `node wasi-run.mjs program.wasm [argument...]`. Standard
// input, output and error are the program's; its exit status is this process's. Node's own
// warning that WASI is experimental is kept off standard error, which belongs to the program.
import { readFile } from 'node:fs/promises';
import process from 'node:process';

process.removeAllListeners('warning');
process.on('warning', (warning) => {
    if (warning.name !== 'ExperimentalWarning') {
        process.stderr.write(`${warning.name}: ${warning.message}\n`);
    }
});

const { WASI } = await import('node:wasi');
const [program, ...args] = process.argv.slice(2);
if (program === undefined) {
    process.stderr.write('usage: node wasi-run.mjs PROGRAM.wasm [ARGUMENT...]\n');
    process.exit(2);
}
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
// wasiImport, not getImportObject(), which node 18 (Debian 12's) does not have.
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
