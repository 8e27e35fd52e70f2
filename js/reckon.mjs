// reckon for JavaScript: the reckon program's own C++ code as WebAssembly (reckon-simd128.wasm
// and reckon.wasm, beside this file), loaded once and asynchronously, and its functions as
// plain JavaScript values. Every calendar fact comes from the module; nothing here computes one
// itself. The page uses this module too.

const text_decoder = new TextDecoder();
const text_encoder = new TextEncoder();

// The fields of a record, by the order in which the module writes them and names its faults.
const field_names = ['year', 'month', 'day', 'hour', 'minute'];

let loading = null;

// The smallest module that uses SIMD128: one function that returns i8x16.splat(0). An engine
// that validates it runs reckon-simd128.wasm, whose readers take vectors of 16 bytes; any other
// runs reckon.wasm, the same code with words of eight bytes.
const simd128_probe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2,
    1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);

// The module, loaded once: from `source` (a URL, a Response, or the module's bytes) on the
// first call, by default from reckon-simd128.wasm or reckon.wasm beside this file, as the engine
// allows, and the same on every later call.
export function load(source) {
    // Each URL written whole, as a bundler finds the files that a module loads.
    loading ??= instantiate(source ?? (WebAssembly.validate(simd128_probe)
        ? new URL('reckon-simd128.wasm', import.meta.url)
        : new URL('reckon.wasm', import.meta.url)));
    return loading;
}

async function fetched(source) {
    if (source instanceof URL && source.protocol === 'file:') {
        // Under node, whose fetch takes no file: URL.
        const { readFile } = await import('node:fs/promises');
        return readFile(source);
    }
    return fetch(source);
}

async function instantiate(source) {
    // Where each converter's lines go while it converts: take_output, the one function that
    // the module imports, copies them there.
    const takers = new Map();
    const imports = {
        reckon_page: {
            take_output(number, address, size) {
                takers.get(number)(new Uint8Array(memory.buffer, address, size));
            },
        },
    };
    if (source instanceof URL || typeof source === 'string') {
        source = await fetched(source instanceof URL ? source : new URL(source, import.meta.url));
    }
    let instance;
    if (typeof Response !== 'undefined' && source instanceof Response) {
        ({ instance } = await WebAssembly.instantiateStreaming(source, imports));
    } else {
        ({ instance } = await WebAssembly.instantiate(source, imports));
    }
    const module = instance.exports;
    const memory = module.memory;
    module._initialize();

    // A view is made for each use, as a memory that grows (a converter's allocation) leaves
    // an old view empty.
    const bytes_at = (address, size) => new Uint8Array(memory.buffer, address, size);
    const text_at = (address, size) => text_decoder.decode(bytes_at(address, size));
    const zero_terminated_at = (address) => {
        const bytes = new Uint8Array(memory.buffer, address);
        return text_decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
    };
    // The record's view, made again only when the memory has grown (and the old view is empty).
    const record_address = module.record_fields();
    let record_view = new Int32Array(memory.buffer, record_address, 8);
    const record = () => {
        if (record_view.length === 0) {
            record_view = new Int32Array(memory.buffer, record_address, 8);
        }
        return record_view;
    };

    const dayNames = Object.freeze(Array.from({ length: module.day_name_count() },
        (_, index) => zero_terminated_at(module.day_name(index))));
    const monthNames = Object.freeze(Array.from({ length: module.months_in_year() },
        (_, index) => zero_terminated_at(module.month_name(index + 1))));

    // A count as the module takes it: an integer of the 32-bit range.
    const count_of = (count) => {
        if (!Number.isInteger(count) || count < -2147483648 || count > 2147483647) {
            throw new RangeError(`a count is a signed 32-bit integer, from -2147483648 to ` +
                `2147483647: ${count}`);
        }
        return count;
    };
    const date_of_record = () => {
        const fields = record();
        return {
            minutes: fields[0], year: fields[1], month: fields[2], day: fields[3],
            hour: fields[4], minute: fields[5], monthName: monthNames[fields[6]],
            dayName: dayNames[fields[7]],
        };
    };

    // The most characters of a count text that readCount reads; the module has room for
    // their UTF-8 bytes.
    const countTextLimit = module.count_text_capacity() / 3;
    const line_without_line_feed = (size) => text_at(module.line_buffer(), size - 1);

    // The month `months` after `month` of `year`, as {year, month}; null if its first day has
    // no count.
    const shifted = (year, month, months) => {
        const shifted_year = module.shifted_year(year, month, months);
        return shifted_year === 0 ? null
            : { year: shifted_year, month: module.shifted_month(year, month, months) };
    };

    // Converts a log fed in chunks of any size as `reckon < log` does. Each converter holds
    // its state in the module until free() (or until it is collected).
    const release = new FinalizationRegistry((converter) => module.log_converter_free(converter));
    let converters = 0;
    class LogConverter {
        #converter;
        #number;
        // The lines of the call in hand, gathered into an array of their own, which the caller
        // keeps. It is made for each call at the size that the last call's lines had beside
        // its chunk, a little more, so that it is seldom grown and never copied whole again.
        // Made at 1.125 times the chunk and 64 KiB more, or copied out of one array kept from
        // call to call, a log's chunks took longer, by up to a half, in runs side by side.
        #lines = new Uint8Array(0);
        #used = 0;
        #lines_per_byte = 1.125;

        constructor() {
            this.#number = ++converters;
            this.#converter = module.log_converter_new(this.#number);
            if (this.#converter === 0) {
                throw new RangeError('no memory for a log converter');
            }
            takers.set(this.#number, (bytes) => this.#take(bytes));
            release.register(this, this.#converter, this);
        }

        // The lines of every whole line and 79-byte piece that `chunk` (a Uint8Array) finishes.
        feed(chunk) {
            this.#start(Math.ceil(chunk.length * this.#lines_per_byte) + 4096);
            const input = module.log_input();
            const capacity = module.log_chunk_capacity();
            for (let at = 0; at < chunk.length; at += capacity) {
                const part = chunk.subarray(at, at + capacity);
                bytes_at(input, part.length).set(part);
                module.log_feed(this.#live(), part.length);
            }
            this.#lines_per_byte = Math.max(1, this.#used / Math.max(chunk.length, 1)) * 1.0625;
            return this.#lines.subarray(0, this.#used);
        }

        // Ends the log: the line of what is left after its last line feed, if anything is.
        // The converter then takes a new log.
        finish() {
            this.#start(64);
            module.log_finish(this.#live());
            return this.#lines.subarray(0, this.#used);
        }

        // Gives the converter's state back to the module; it converts nothing after.
        free() {
            if (this.#converter !== 0) {
                release.unregister(this);
                module.log_converter_free(this.#converter);
                takers.delete(this.#number);
                this.#converter = 0;
            }
        }

        #live() {
            if (this.#converter === 0) {
                throw new TypeError('the log converter was freed');
            }
            return this.#converter;
        }

        #start(size) {
            this.#lines = new Uint8Array(size);
            this.#used = 0;
        }

        #take(bytes) {
            if (this.#lines.length - this.#used < bytes.length) {
                const grown = new Uint8Array(Math.max(2 * this.#lines.length, this.#used + bytes.length));
                grown.set(this.#lines.subarray(0, this.#used));
                this.#lines = grown;
            }
            this.#lines.set(bytes, this.#used);
            this.#used += bytes.length;
        }
    }

    return Object.freeze({
        dayNames,
        monthNames,
        countTextLimit,

        // The date and time of a minute count: {minutes, year, month, day, hour, minute,
        // monthName, dayName}.
        toCalendar(count) {
            module.convert(count_of(count));
            return date_of_record();
        },

        // The count from 0 up that has these fields; a RangeError that names what is wrong if
        // none has.
        fromCalendar({ year, month, day, hour = 0, minute = 0 }) {
            const fields = [year, month, day, hour, minute];
            fields.forEach((value, index) => {
                if (!Number.isInteger(value)) {
                    throw new TypeError(`${field_names[index]} must be an integer: ${value}`);
                }
            });
            // Held at the ends of the 32-bit range, beyond every field's range, as the module's
            // parameters are 32-bit.
            const held = fields.map((value) => Math.min(Math.max(value, -2147483648), 2147483647));
            const fault = module.convert_fields(...held);
            if (fault !== 0) {
                const text = zero_terminated_at(module.fault_text(fault));
                const named = fault <= field_names.length
                    ? `: ${field_names[fault - 1]} ${fields[fault - 1]}` : '';
                throw new RangeError(`${text}${named}`);
            }
            return record()[0];
        },

        // The count of `text` by the program's count text rule: a string as its UTF-8 bytes
        // (as an argument reaches the program), or the bytes of a Uint8Array; at most
        // countTextLimit characters of it are read.
        readCount(text) {
            const buffer = bytes_at(module.count_text_buffer(), module.count_text_capacity());
            if (typeof text === 'string') {
                const { written } = text_encoder.encodeInto(text.slice(0, countTextLimit), buffer);
                return module.read_count_text(written);
            }
            const bytes = text.subarray(0, buffer.length);
            buffer.set(bytes);
            return module.read_count_text(bytes.length);
        },

        // The program's lines for a count, each without its line feed.
        longForm: (count) => line_without_line_feed(module.write_long_form(count_of(count))),
        shortForm: (count) => line_without_line_feed(module.write_short_form(count_of(count))),

        LogConverter,

        // The bytes that `reckon < log` writes for a whole log held in memory.
        convertLog(log) {
            const converter = new LogConverter();
            try {
                const lines = converter.feed(log);
                const last = converter.finish();
                if (last.length === 0) {
                    return lines;
                }
                const whole = new Uint8Array(lines.length + last.length);
                whole.set(lines);
                whole.set(last, lines.length);
                return whole;
            } finally {
                converter.free();
            }
        },

        // A TransformStream of a log's bytes to the program's: `file.stream().pipeThrough(
        // reckon.logStream())`, which never holds the log whole.
        logStream() {
            const converter = new LogConverter();
            return new TransformStream({
                transform(chunk, controller) {
                    const lines = converter.feed(chunk);
                    if (lines.length > 0) {
                        controller.enqueue(lines);
                    }
                },
                flush(controller) {
                    const last = converter.finish();
                    converter.free();
                    if (last.length > 0) {
                        controller.enqueue(last);
                    }
                },
                cancel() {
                    converter.free();
                },
            });
        },

        // The sheet of `month` of `year` as a month view draws it, each day with its weekday
        // and its count at `hour`:`minute` (null past the 32-bit range), and the months around
        // it; null if the month's first day has no count.
        monthSheet(year, month, hour, minute) {
            if (module.open_sheet(year, month, hour, minute) === 0) {
                return null;
            }
            const days = [];
            for (let day = 1; day <= module.sheet_day_count(); ++day) {
                days.push({
                    day,
                    weekday: module.sheet_weekday(day),
                    minutes: module.sheet_has_count(day) ? module.sheet_count(day) : null,
                });
            }
            const weekday_or_null = (index) => (index < 0 ? null : index);
            return {
                year,
                month,
                monthName: monthNames[month - 1],
                days,
                weekdayBefore: weekday_or_null(module.sheet_weekday_before()),
                weekdayAfter: weekday_or_null(module.sheet_weekday_after()),
                weekRunsIn: module.sheet_week_runs_in() === 1,
                weekRunsOut: module.sheet_week_runs_out() === 1,
                previousMonth: shifted(year, month, -1),
                nextMonth: shifted(year, month, 1),
                previousYear: shifted(year, month, -monthNames.length),
                nextYear: shifted(year, month, monthNames.length),
            };
        },
    });
}
