// Converts a log as `reckon < file` does, reading it in chunks so that a file of any size is
// never held whole: each chunk goes through the module's filter, and the lines that come out are
// gathered into parts of a Blob. No DOM here: the page's log view and the tests under node both
// use it.

// The output is gathered in blocks of this size, each of which becomes one part of the result.
export const output_block_size = 4 * 1024 * 1024;

// Gathers bytes into blocks of output_block_size, each kept as a Blob once full, so that a
// large result can leave the page's memory for the browser's store of blobs.
export class output_gatherer {
    #block = new Uint8Array(output_block_size);
    #used = 0;
    #parts = [];
    #size = 0;

    // A first part of the output, kept as text for the page to show.
    preview = '';
    #preview_limit;
    #preview_bytes = [];
    #preview_size = 0;

    constructor(preview_limit = 0) {
        this.#preview_limit = preview_limit;
    }

    take(bytes) {
        this.#size += bytes.length;
        if (this.#preview_size < this.#preview_limit) {
            const part = bytes.slice(0, this.#preview_limit - this.#preview_size);
            this.#preview_bytes.push(part);
            this.#preview_size += part.length;
        }
        while (bytes.length > 0) {
            const count = Math.min(bytes.length, this.#block.length - this.#used);
            this.#block.set(bytes.subarray(0, count), this.#used);
            this.#used += count;
            bytes = bytes.subarray(count);
            if (this.#used === this.#block.length) {
                this.#parts.push(new Blob([this.#block]));
                this.#block = new Uint8Array(output_block_size);
                this.#used = 0;
            }
        }
    }

    get size() {
        return this.#size;
    }

    // The whole output as one Blob of its parts.
    finish() {
        if (this.#used > 0) {
            this.#parts.push(new Blob([this.#block.subarray(0, this.#used)]));
        }
        this.preview = new TextDecoder().decode(concatenated(this.#preview_bytes));
        return new Blob(this.#parts, { type: 'text/plain' });
    }
}

function concatenated(arrays) {
    const whole = new Uint8Array(arrays.reduce((size, array) => size + array.length, 0));
    let offset = 0;
    for (const array of arrays) {
        whole.set(array, offset);
        offset += array.length;
    }
    return whole;
}

// Converts `blob` (a File, or a Blob of pasted text) with a log converter of `reckon`'s. Reads
// chunks of at most `chunk_size` bytes (4 MiB by default); after each, calls on_progress(bytes
// read, bytes in all) and gives the event loop its turn, so that the page stays live. Stops with
// an AbortError when `signal` is aborted. Returns the output as a Blob and its first
// preview_limit bytes as text.
export async function convert_log(reckon, blob, { chunk_size = 4 * 1024 * 1024, on_progress, signal, preview_limit = 0 } = {}) {
    const converter = new reckon.LogConverter();
    const output = new output_gatherer(preview_limit);
    try {
        let offset = 0;
        do {
            signal?.throwIfAborted();
            const end = Math.min(offset + chunk_size, blob.size);
            const chunk = new Uint8Array(await blob.slice(offset, end).arrayBuffer());
            signal?.throwIfAborted();
            output.take(converter.feed(chunk));
            offset = end;
            on_progress?.(offset, blob.size);
        } while (offset < blob.size);
        output.take(converter.finish());
    } finally {
        converter.free();
    }
    const result = output.finish();
    return { result, preview: output.preview };
}
