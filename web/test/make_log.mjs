// Logs for the page's tests, the same bytes on every run: mostly lines as a log has them (a
// clock time of 13 characters, then a rising count), mixed with the shapes that the filter's
// pieces must survive: long lines cut into pieces of 79, lines too short to reach a count, empty
// lines, CR LF, counts in hexadecimal and octal, negative and past the 32-bit range, text with
// no count, and bytes that are no UTF-8.

// xorshift32 from a fixed seed.
function random_from(seed) {
    let state = seed >>> 0 || 1;
    return (limit) => {
        state ^= state << 13;
        state >>>= 0;
        state ^= state >>> 17;
        state ^= state << 5;
        state >>>= 0;
        return state % limit;
    };
}

const clock = (second) => {
    const two = (value) => String(value).padStart(2, '0');
    return `${two(Math.floor(second / 3600) % 24)}:${two(Math.floor(second / 60) % 60)}:` +
        `${two(second % 60)}.${String(second * 7 % 1000).padStart(3, '0')} `;
};

// A log of about `size` bytes (a little more: it ends after a whole line, or, when `seed` is
// odd, in the middle of one without its line feed).
export function make_log(size, seed = 1) {
    const random = random_from(seed);
    const parts = [];
    let length = 0;
    let second = 0;
    const add = (text) => {
        const bytes = typeof text === 'string' ? Buffer.from(text, 'latin1') : text;
        parts.push(bytes);
        length += bytes.length;
    };
    const count = () => 1167974000 + Math.floor(second / 60);
    while (length < size) {
        second += random(3);
        const shape = random(100);
        if (shape < 80) {
            add(`${clock(second)}${count()}\n`);
        } else if (shape < 84) {
            // A line of 60 to 300 characters, each of its pieces with a count of its own.
            let line = clock(second);
            const target = 60 + random(241);
            while (line.length < target) {
                line += `${random(10) === 0 ? '-' : ''}${random(2147483647)} `;
            }
            add(`${line.slice(0, target)}\n`);
        } else if (shape < 86) {
            add(`${'x'.repeat(random(14))}\n`);  // short of the count, or just reaching it
        } else if (shape < 88) {
            add('\n');
        } else if (shape < 90) {
            add(`${clock(second)}${count()}\r\n`);
        } else if (shape < 92) {
            add(`${clock(second)}0x${count().toString(16)}\n`);
        } else if (shape < 94) {
            add(`${clock(second)}0${count().toString(8)}\n`);
        } else if (shape < 96) {
            add(`${clock(second)}${['-', '+', ' \t', ''][random(4)]}${random(10) ? '' : '999999'}` +
                `${random(2147483647)}\n`);
        } else if (shape < 98) {
            add(`${clock(second)}no count here\n`);
        } else {
            const bytes = Buffer.from(`${clock(second)}\xff\xfe${count()}\xc3\n`, 'latin1');
            add(bytes);
        }
    }
    if (seed % 2 === 1) {
        add(`${clock(second)}${count()}`);
    }
    return Buffer.concat(parts);
}
