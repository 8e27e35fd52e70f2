// Headless chromium for the page's tests, started as the machine allows: Debian's chromium from
// CHROMIUM or the PATH, a profile of its own, nothing fetched from the network, and the sandbox
// off only where it cannot work, for root.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

function find_chromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const folder of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            try {
                accessSync(join(folder, name), constants.X_OK);
                return join(folder, name);
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error('no chromium: install Debian\'s chromium, or name one in CHROMIUM');
}

export async function launch_browser() {
    const profile = mkdtempSync(join(tmpdir(), 'reckon-page-profile-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer.launch({ executablePath: find_chromium(), headless: true, args });
    return {
        browser,
        async close() {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
