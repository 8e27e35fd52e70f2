// Loads reckon's WebAssembly module and gives its exported functions to the rest of the page as
// plain JavaScript values. Every calendar fact that the page shows is asked of the module here;
// nothing in the page's JavaScript computes one itself.

const text_decoder = new TextDecoder();
const text_encoder = new TextEncoder();

// Instantiates the module from `source`: a URL or a Response to fetch and compile as it comes
// in, or the module's bytes.
export async function load_reckon(source = new URL('reckon.wasm', import.meta.url)) {
    // Where the filter's lines go while a chunk converts: take_output, the one function that
    // the module imports, copies them there.
    let output_target = null;
    const imports = {
        reckon_page: {
            take_output(address, size) {
                output_target(new Uint8Array(memory.buffer, address, size));
            },
        },
    };
    let instance;
    if (source instanceof URL || typeof source === 'string') {
        source = fetch(source);
    }
    if (source instanceof Promise || source instanceof Response) {
        ({ instance } = await WebAssembly.instantiateStreaming(source, imports));
    } else {
        ({ instance } = await WebAssembly.instantiate(source, imports));
    }
    const module = instance.exports;
    const memory = module.memory;
    module._initialize();

    // The module never grows its memory (it allocates nothing), but a view is made for each
    // use all the same, as a grown memory would leave an old view empty.
    const bytes_at = (address, size) => new Uint8Array(memory.buffer, address, size);
    const text_at = (address, size) => text_decoder.decode(bytes_at(address, size));
    const zero_terminated_at = (address) => {
        const bytes = new Uint8Array(memory.buffer, address);
        return text_decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
    };

    const day_names = Array.from({ length: module.day_name_count() },
        (_, index) => zero_terminated_at(module.day_name(index)));
    const month_names = Array.from({ length: module.months_in_year() },
        (_, index) => zero_terminated_at(module.month_name(index + 1)));

    // The month `months` after `month` of `year`, as {year, month}; null if its first day has
    // no count.
    const shifted = (year, month, months) => {
        const shifted_year = module.shifted_year(year, month, months);
        return shifted_year === 0 ? null
            : { year: shifted_year, month: module.shifted_month(year, month, months) };
    };

    return {
        day_names,
        month_names,
        months_in_year: module.months_in_year(),

        // The most characters of a count text that the page reads; the module has room for
        // their UTF-8 bytes.
        count_text_limit: module.count_text_capacity() / 3,

        // The count of `text` by the program's count text rule.
        count_of_text(text) {
            const buffer = bytes_at(module.count_text_buffer(), module.count_text_capacity());
            const { written } = text_encoder.encodeInto(text.slice(0, this.count_text_limit), buffer);
            return module.read_count_text(written);
        },

        // The program's lines for `minutes`, each with its line feed.
        long_form: (minutes) => text_at(module.line_buffer(), module.write_long_form(minutes)),
        short_form: (minutes) => text_at(module.line_buffer(), module.write_short_form(minutes)),

        // The fields of `minutes`, and its weekday as an index into day_names.
        date_of: (minutes) => ({
            year: module.year_of(minutes),
            month: module.month_of(minutes),
            day: module.day_of(minutes),
            hour: module.hour_of(minutes),
            minute: module.minute_of(minutes),
            weekday: module.weekday_of(minutes),
        }),

        // The sheet of `month` of `year`, each day with its count at `hour`:`minute` (null
        // past the 32-bit range); null if the month's first day has no count.
        month_sheet(year, month, hour, minute) {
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
                month_name: month_names[month - 1],
                days,
                weekday_before: weekday_or_null(module.sheet_weekday_before()),
                weekday_after: weekday_or_null(module.sheet_weekday_after()),
                week_runs_in: module.sheet_week_runs_in() === 1,
                week_runs_out: module.sheet_week_runs_out() === 1,
                previous_month: shifted(year, month, -1),
                next_month: shifted(year, month, 1),
                previous_year: shifted(year, month, -module.months_in_year()),
                next_year: shifted(year, month, module.months_in_year()),
            };
        },

        // The filter, a chunk at a time, over a log of its own: each call starts a new log.
        // Each chunk of at most chunk_capacity bytes is the next of the log; `take` gets the
        // output's bytes as views into the module's memory, to copy before it returns.
        log_filter() {
            const input_address = module.log_input();
            module.start_log();
            return {
                chunk_capacity: module.log_chunk_capacity(),
                convert(chunk, last, take) {
                    bytes_at(input_address, chunk.length).set(chunk);
                    output_target = take;
                    try {
                        module.convert_log_chunk(chunk.length, last ? 1 : 0);
                    } finally {
                        output_target = null;
                    }
                },
            };
        },
    };
}
