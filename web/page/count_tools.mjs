// The tools around the count: steps of a minute, an hour or a day, by the buttons and by the
// keys of the count field, and copies of its two forms and of a link to it. A step is the
// count's own arithmetic, refused past the 32-bit range; an hour's and a day's minutes are the
// module's.

const count_range = { lowest: -2147483648, highest: 2147483647 };

export function start_count_tools(reckon, section, { field, count, set_count }) {
    const status = section.querySelector('#count-status');
    const step_buttons = [...section.querySelectorAll('button[data-unit]')];
    // The counts of count 0's date an hour and a day on.
    const start = reckon.toCalendar(0);
    const minutes_in = {
        minute: 1,
        hour: reckon.fromCalendar({ ...start, hour: start.hour + 1 }),
        day: reckon.fromCalendar({ ...start, day: start.day + 1 }),
    };

    // The count `sign` (1 or -1) units on from the field's; null past the 32-bit range.
    const stepped = (sign, unit) => {
        const next = count() + sign * minutes_in[unit];
        return next < count_range.lowest || next > count_range.highest ? null : next;
    };
    const take_step = (sign, unit) => {
        const next = stepped(sign, unit);
        if (next !== null) {
            set_count(next);
        }
    };

    for (const button of step_buttons) {
        button.addEventListener('click', () => take_step(Number(button.dataset.sign), button.dataset.unit));
    }
    // In the field: the up and down arrows step a minute, with Shift an hour, with Ctrl, Alt or
    // Meta a day; Page Up and Page Down a day.
    field.addEventListener('keydown', (event) => {
        const sign = { ArrowUp: 1, ArrowDown: -1, PageUp: 1, PageDown: -1 }[event.key];
        if (sign === undefined) {
            return;
        }
        event.preventDefault();
        const unit = event.key.startsWith('Page') || event.ctrlKey || event.altKey || event.metaKey
            ? 'day' : event.shiftKey ? 'hour' : 'minute';
        take_step(sign, unit);
    });

    const copied = {
        'long-form': ['the long form', () => section.querySelector('#long-form').value],
        'short-form': ['the short form', () => section.querySelector('#short-form').value],
        'link': ['a link to the count', () => location.href],
    };
    for (const button of section.querySelectorAll('button[data-copy]')) {
        const [name, text] = copied[button.dataset.copy];
        button.addEventListener('click', async () => {
            try {
                await navigator.clipboard.writeText(text());
                status.textContent = `Copied ${name}.`;
            } catch {
                status.textContent = 'The browser did not allow the copy: select the text instead.';
            }
        });
    }

    return {
        // The steps that would pass the 32-bit range from the field's count, refused.
        update() {
            status.textContent = '';
            for (const button of step_buttons) {
                const refused = stepped(Number(button.dataset.sign), button.dataset.unit) === null;
                if (refused && document.activeElement === button) {
                    field.focus();  // where the count is, rather than nowhere
                }
                button.disabled = refused;
            }
        },
    };
}
