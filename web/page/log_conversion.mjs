// Converts a log as `reckon < file` does, reading it in chunks so that a file of any size is
// never held whole: each chunk goes through the module's filter, and the lines that come out are
// gathered into parts of a Blob. No DOM here: the page's log view and the tests under node both
// use it.

// The output is gathered in blocks of this size, each of which becomes one part of the result.
export const output_block_size = 4 * 1024 * 1024;

// Gathers bytes into blocks of output_block_size, each kept as a Blob once full, so that a
// large result can leave the page's memory for the browser's store of blobs; the lines of a
// chunk of a quarter block or more become a part of their own.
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
        if (bytes.length >= output_block_size / 4) {
            // Lines of a whole chunk: a part of their own, with no copy into the block.
            this.#end_block();
            this.#parts.push(new Blob([bytes]));
            return;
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

    #end_block() {
        if (this.#used > 0) {
            this.#parts.push(new Blob([this.#block.subarray(0, this.#used)]));
            this.#used = 0;
        }
    }

    // The whole output as one Blob of its parts.
    finish() {
        this.#end_block();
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
// chunks of at most `chunk_size` bytes (4 MiB by default), each while the one before converts;
// after each, calls on_progress(bytes read, bytes in all) and gives the event loop its turn, so
// that the page stays live. Stops with an AbortError when `signal` is aborted. Returns the output
// as a Blob and its first preview_limit bytes as text.
export async function convert_log(reckon, blob, { chunk_size = 4 * 1024 * 1024, on_progress, signal, preview_limit = 0 } = {}) {
    const converter = new reckon.LogConverter();
    const output = new output_gatherer(preview_limit);
    // The chunk from `offset`, which the browser reads while the one before it converts.
    const read = (offset) => blob.slice(offset, Math.min(offset + chunk_size, blob.size)).arrayBuffer();
    let next = read(0);
    try {
        let offset = 0;
        do {
            signal?.throwIfAborted();
            const chunk = new Uint8Array(await next);
            signal?.throwIfAborted();
            offset += chunk.length;
            if (offset < blob.size) {
                next = read(offset);
            }
            output.take(converter.feed(chunk));
            on_progress?.(offset, blob.size);
        } while (offset < blob.size);
        output.take(converter.finish());
    } finally {
        // A read still under way when a cancel stops the loop ends unheard.
        next.catch(() => {});
        converter.free();
    }
    const result = output.finish();
    return { result, preview: output.preview };
}
