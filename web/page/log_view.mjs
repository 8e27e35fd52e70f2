// The log converter: pasted text, or a file opened or dropped, converted by log_conversion.mjs
// with a progress bar and a way to cancel, and the result shown, copied or downloaded.

import { convert_log } from './log_conversion.mjs';

// The result's first bytes shown in the page; the download has all of it.
const preview_limit = 256 * 1024;
// The largest result the copy button puts on the clipboard; beyond it, the download serves.
const copy_limit = 64 * 1024 * 1024;

const byte_count = (size) => `${size.toLocaleString('en')} byte${size === 1 ? '' : 's'}`;

export function start_log_view(reckon, section) {
    const find = (id) => section.querySelector(`#${id}`);
    const text = find('log-text');
    const file_input = find('log-file');
    const drop_zone = find('drop-zone');
    const progress_area = find('log-progress-area');
    const progress = find('log-progress');
    const cancel = find('log-cancel');
    const status = find('log-status');
    const output = find('log-output');
    const result_text = find('log-result');
    const copy = find('log-copy');
    const copy_note = find('log-copy-note');
    const download = find('log-download');

    let running = null;      // the AbortController of the conversion under way
    let result = null;       // the Blob of the last result
    let result_name = null;  // what it is the result of, as the page's messages name it

    async function convert(blob, name, file_name) {
        // The control that started it, which the focus goes back to from the cancel button.
        const origin = document.activeElement;
        running?.abort();
        // The module's filter converts one log at a time: wait for the last one to stop.
        await finished;
        const controller = new AbortController();
        running = controller;
        output.hidden = true;
        progress.value = 0;
        progress.max = Math.max(blob.size, 1);
        progress_area.hidden = false;
        progress_area.scrollIntoView({ block: 'nearest' });
        status.textContent = `Converting ${name}…`;
        try {
            const converted = await convert_log(reckon, blob, {
                signal: controller.signal,
                preview_limit,
                on_progress: (done) => { progress.value = done; },
            });
            show_result(converted, name, file_name, blob.size);
        } catch (error) {
            if (error.name !== 'AbortError') {
                throw error;
            }
            output.hidden = result === null;
            status.textContent = `Cancelled: ${name} was not converted.` +
                (result === null ? '' : ` The result is still that of ${result_name}.`);
        } finally {
            if (progress_area.contains(document.activeElement)) {
                (origin?.isConnected && origin !== document.body ? origin : status).focus();
            }
            progress_area.hidden = true;
            if (running === controller) {
                running = null;
            }
        }
    }

    let finished = Promise.resolve();
    // Converts `blob`, called `name` in the page's messages; a file's result is downloaded
    // under its file's name.
    const start = (blob, name, file_name = null) => {
        finished = convert(blob, name, file_name).catch((error) => {
            status.textContent = `The conversion failed: ${error.message}`;
        });
    };

    function show_result({ result: blob, preview }, name, file_name, input_size) {
        result = blob;
        result_name = name;
        if (download.href.startsWith('blob:')) {
            URL.revokeObjectURL(download.href);
        }
        download.href = URL.createObjectURL(blob);
        download.download = file_name === null ? 'reckon.txt'
            : `${file_name.replace(/\.[^.]*$/, '') || file_name}.reckon.txt`;
        result_text.value = preview;
        copy.disabled = blob.size > copy_limit;
        copy_note.hidden = !copy.disabled;
        const shown = blob.size > preview_limit
            ? ` The first ${byte_count(preview_limit)} are shown; the download has all of them.`
            : '';
        status.textContent = `Converted ${name} (${byte_count(input_size)}) into ` +
            `${byte_count(blob.size)}.${shown}`;
        output.hidden = false;
    }

    find('convert-text').addEventListener('click', () => start(new Blob([text.value]), 'the text'));
    file_input.addEventListener('change', () => {
        if (file_input.files.length > 0) {
            start(file_input.files[0], file_input.files[0].name, file_input.files[0].name);
        }
    });
    // A file dropped on the text box converts as one dropped on the zone does; text dropped
    // there goes into the box, as the browser puts it.
    for (const target of [drop_zone, text]) {
        const has_file = (event) => event.dataTransfer?.types.includes('Files') ?? false;
        target.addEventListener('dragover', (event) => {
            if (has_file(event)) {
                event.preventDefault();
                target.classList.add('dragging');
            }
        });
        target.addEventListener('dragleave', () => target.classList.remove('dragging'));
        target.addEventListener('drop', (event) => {
            target.classList.remove('dragging');
            const file = event.dataTransfer?.files[0];
            if (file !== undefined) {
                event.preventDefault();
                start(file, file.name, file.name);
            }
        });
    }
    cancel.addEventListener('click', () => running?.abort());
    copy.addEventListener('click', async () => {
        try {
            await navigator.clipboard.writeText(await result.text());
            status.textContent = `Copied ${byte_count(result.size)} to the clipboard.`;
        } catch {
            status.textContent = 'The browser did not allow the copy; select the result, or download it.';
        }
    });
}
