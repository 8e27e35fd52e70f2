// Which module the page runs: reckon-simd128.wasm where the browser runs SIMD128, reckon.wasm
// where it does not (a browser whose WebAssembly.validate refuses every module that uses it),
// each fetched alone and each giving the program's bytes for a count and for a log.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { make_log } from './make_log.mjs';
import { first_difference, long_forms, run_reckon } from './native.mjs';
import { downloaded_result, open_page, session, value_of } from './page_driver.mjs';

// A browser without SIMD128 refuses the glue's probe, a module with one SIMD128 instruction; the
// glue asks nothing else of validate.
function refuse_simd128() {
    WebAssembly.validate = () => false;
}

for (const { engine, stub, module } of [
    { engine: 'with SIMD128', stub: null, module: 'reckon-simd128.wasm' },
    { engine: 'without SIMD128', stub: refuse_simd128, module: 'reckon.wasm' },
]) {
    test(`a browser ${engine} runs ${module} alone`, async () => {
        const page = await open_page('#583987', { before_scripts: stub });
        const modules = page.requests.filter((url) => url.endsWith('.wasm'))
            .map((url) => url.slice(session.server.url.length));
        assert.deepEqual(modules, [module]);
        assert.equal(await value_of(page, '#long-form'), long_forms(['583987'])[0]);

        const log = make_log(256 * 1024, 27);
        const path = join(session.files, 'service.log');
        writeFileSync(path, log);
        await (await page.$('#log-file')).uploadFile(path);
        const actual = await downloaded_result(page);
        const expected = run_reckon({ input: log });
        assert.ok(actual.equals(expected), first_difference(actual, expected));
        await page.close();
    });
}
