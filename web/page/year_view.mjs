// The twelve months of a year side by side, each a small table of its days under the weekdays,
// where the week's jump at the turn of the year shows as the first month's first day three
// columns on from where the last year's last day stood. The year's days take one stop of the
// tab key and move by the keys of day_grid.mjs, from month to month and into the years around;
// a day chosen becomes that day's count, and the count's long form stays in sight above them.
import { start_day_grid } from './day_grid.mjs';
import { day_cell, month_rows, weekday_headings } from './month_table.mjs';

export function start_year_view(reckon, details, choose_count) {
    const heading = details.querySelector('#year-heading');
    const months = details.querySelector('#year-months');
    const legend = details.querySelector('#year-legend');
    let wanted = null;  // what show() was last asked for, drawn when the view is open
    let sheets = [];    // the sheets drawn, by month number less one; null where none is

    const button_of = (stop) => (stop === null ? null : months.querySelector(
        `td button[data-month="${stop.month}"][data-day="${stop.day}"]`));
    const stop_of = (button) => (button === null ? null
        : { month: Number(button.dataset.month), day: Number(button.dataset.day) });

    const grid = start_day_grid(months, (button, direction, unit) => {
        const sheet = sheets[Number(button.dataset.month) - 1];
        const target = {
            'month': direction < 0 ? sheet.previousMonth : sheet.nextMonth,
            'year': direction < 0 ? sheet.previousYear : sheet.nextYear,
        }[unit];
        if (target === null) {
            return;
        }
        const stop = { month: target.month, day: Number(button.dataset.day) };
        if (target.year === wanted.year) {
            button_of(stop).focus();
        } else {
            wanted = { ...wanted, year: target.year };
            draw(stop);
        }
    });

    // A month's table, in a box of its own whose width the weekday headings follow (style.css).
    function month_table(sheet, marked_day) {
        const table = document.createElement('table');
        table.createCaption().textContent = sheet.monthName;
        table.createTHead().insertRow().append(...weekday_headings(reckon.dayNames));
        table.createTBody().append(...month_rows(sheet, reckon.dayNames.length,
            (day) => day_cell(reckon, sheet, day, day.day === marked_day)));
        const box = document.createElement('div');
        box.className = 'year-month';
        box.append(table);
        return box;
    }

    // Draws the year wanted, the tab stop on the day `stop` ({month, day}) where it has one,
    // else on the marked day or the first; the focus stays on the days if it was there.
    function draw(stop) {
        if (!details.open || wanted === null) {
            return;
        }
        const keep_focus = grid.has_focus();
        const { year, hour, minute, marked } = wanted;
        heading.textContent = `The year ${year}`;
        const tables = [];
        sheets = [];
        for (let month = 1; month <= reckon.monthNames.length; ++month) {
            const sheet = reckon.monthSheet(year, month, hour, minute);
            sheets.push(sheet);
            if (sheet === null) {
                const note = document.createElement('p');
                note.className = 'year-month out-of-range-month';
                note.textContent = `${reckon.monthNames[month - 1]} ${year}: past the 32-bit range`;
                tables.push(note);
                continue;
            }
            tables.push(month_table(sheet, marked?.year === year && marked.month === month
                ? marked.day : null));
        }
        months.replaceChildren(...tables);
        legend.hidden = months.querySelector('.out-of-range') === null;
        const button = button_of(stop) ?? button_of(marked?.year === year ? marked : null)
            ?? months.querySelector('td button');
        grid.stop_at(button);
        if (keep_focus) {
            button.focus();
        }
    }

    months.addEventListener('click', (event) => {
        const minutes = event.target.closest('td button')?.dataset.minutes;
        if (minutes !== undefined) {
            choose_count(Number(minutes));
        }
    });
    details.addEventListener('toggle', () => draw(null));
    return {
        // The year to show, its days' counts at `hour`:`minute`, and the day of the count
        // ({year, month, day}) marked where it falls in that year.
        show(year, hour, minute, marked) {
            if (wanted?.year === year && wanted.hour === hour && wanted.minute === minute &&
                wanted.marked?.year === marked.year && wanted.marked.month === marked.month &&
                wanted.marked.day === marked.day) {
                return;
            }
            const stop = grid.has_focus()
                ? stop_of(months.querySelector('td button[tabindex="0"]')) : null;
            wanted = { year, hour, minute, marked };
            draw(stop);
        },
    };
}
