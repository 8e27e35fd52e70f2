// The count field, the count's two forms, and the month of the count as a table of days. Every
// calendar fact here comes from the module (reckon.mjs, the JavaScript package's module): the weekday of each day, each
// day's count, the months before and after, where the week jumps.
import { month_rows } from './month_table.mjs';
import { start_year_view } from './year_view.mjs';

export function start_count_view(reckon, section) {
    const find = (id) => section.querySelector(`#${id}`);
    const field = find('count');
    const long_form = find('long-form');
    const short_form = find('short-form');
    const count_read = find('count-read');
    const month = find('month');
    const caption = find('month-caption');
    const weekday_row = find('weekday-row');
    const month_days = find('month-days');
    const week_jump = find('week-jump');
    const no_month = find('no-month');
    const steps = {
        'previous-year': find('previous-year'),
        'previous-month': find('previous-month'),
        'next-month': find('next-month'),
        'next-year': find('next-year'),
    };
    field.maxLength = reckon.countTextLimit;
    const year_view = start_year_view(reckon, find('year-view'), (count) => {
        field.value = String(count);
        text_changed();
    });

    // The weekday names head the columns, in the table's order. At a phone's width only their
    // first letters show (style.css); the whole name stays for screen readers.
    for (const name of reckon.dayNames) {
        const heading = document.createElement('th');
        heading.scope = 'col';
        heading.innerHTML = '<span class="weekday"></span>';
        heading.firstChild.textContent = name;
        weekday_row.append(heading);
    }

    let minutes = 0;  // the count of the field
    let shown = null; // the sheet of the month on show

    // The day "16 Wolf's Eye 405" as the page names it.
    const day_label = (sheet, day) => `${day} ${sheet.monthName} ${sheet.year}`;

    function show_count() {
        minutes = reckon.readCount(field.value);
        long_form.value = reckon.longForm(minutes);
        short_form.value = reckon.shortForm(minutes);
        count_read.value = String(minutes);
        if (minutes < 0) {
            shown = null;
            month.hidden = true;
            no_month.hidden = false;
            no_month.textContent = 'A negative count has no month to show. Its fields come ' +
                'from division that truncates toward zero, whose remainders are negative: its ' +
                'minute and hour count down from 0, its day from 1 and its year from that of count 0, ' +
                `and its month is always the first, ${reckon.monthNames[0]}.`;
            return;
        }
        month.hidden = false;
        no_month.hidden = true;
        const date = reckon.toCalendar(minutes);
        show_month(date.year, date.month);
    }

    // Draws the table of `month` of `year`, and the year around it where that is open.
    function show_month(year, month_number, focus_day = null) {
        const date = reckon.toCalendar(minutes);
        const sheet = reckon.monthSheet(year, month_number, date.hour, date.minute);
        shown = sheet;
        caption.textContent = `${sheet.monthName} ${sheet.year}`;
        const marked = date.year === year && date.month === month_number ? date.day : null;
        month_days.replaceChildren(...month_rows(sheet, reckon.dayNames.length,
            (day) => day_cell(sheet, day, day.day === marked)));
        year_view.show(year, date.hour, date.minute,
            date.year === year ? { month: date.month, day: date.day } : null);

        week_jump.hidden = sheet.weekRunsIn && sheet.weekRunsOut;
        const names = reckon.dayNames;
        if (!sheet.weekRunsIn) {
            week_jump.textContent = `The week jumps at the turn of the year: the day before ` +
                `1 ${sheet.monthName} ${sheet.year} was a ${names[sheet.weekdayBefore]}, ` +
                `and this year begins on a ${names[sheet.days[0].weekday]}.`;
        } else if (!sheet.weekRunsOut) {
            const last = sheet.days[sheet.days.length - 1];
            week_jump.textContent = `The week jumps at the turn of the year: after ` +
                `${day_label(sheet, last.day)}, a ${names[last.weekday]}, the next year ` +
                `begins on a ${names[sheet.weekdayAfter]}.`;
        }
        for (const [id, button] of Object.entries(steps)) {
            button.disabled = neighbour(id) === null;
        }

        // One day of the table takes the tab key's stop: the marked one, or the first.
        const buttons = day_buttons();
        const stop = buttons.find((button) => Number(button.dataset.day) === (focus_day ?? marked))
            ?? buttons.find((button) => button.dataset.day === '1');
        stop.tabIndex = 0;
        if (focus_day !== null) {
            stop.focus();
        }
    }

    function day_cell(sheet, day, marked) {
        const cell = document.createElement('td');
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = String(day.day);
        button.dataset.day = String(day.day);
        button.tabIndex = -1;
        const name = reckon.dayNames[day.weekday];
        if (day.minutes === null) {
            cell.className = 'out-of-range';
            button.setAttribute('aria-disabled', 'true');
            button.setAttribute('aria-label',
                `${name}, ${day_label(sheet, day.day)}: out of range`);
            button.title = 'Past the last 32-bit count at this time of day';
        } else {
            button.setAttribute('aria-label', `${name}, ${day_label(sheet, day.day)}`);
            button.dataset.minutes = String(day.minutes);
        }
        if (marked) {
            cell.className = 'marked';
            button.setAttribute('aria-current', 'date');
        }
        cell.append(button);
        return cell;
    }

    const day_buttons = () => [...month_days.querySelectorAll('button')];

    function choose(button) {
        if (button.dataset.minutes === undefined) {
            return;
        }
        field.value = button.dataset.minutes;
        text_changed();
        const chosen = day_buttons().find((other) => other.dataset.day === button.dataset.day);
        chosen?.focus();
    }

    // The fragment of the address holds the field's text.
    function text_changed() {
        history.replaceState(null, '', `#${encodeURIComponent(field.value)}`);
        show_count();
    }

    function open_fragment() {
        if (location.hash.length > 1) {
            let text = location.hash.slice(1);
            try {
                text = decodeURIComponent(text);
            } catch {
                // not percent-encoded: the fragment's text as it is
            }
            // The field shows what is read: a longer fragment is cut, as typing would be.
            field.value = text.slice(0, reckon.countTextLimit);
        }
        show_count();
    }

    // The month that the step button `id` goes to from the month on show, as {year, month};
    // null if there is none.
    function neighbour(id) {
        return {
            'previous-year': shown.previousYear, 'previous-month': shown.previousMonth,
            'next-month': shown.nextMonth, 'next-year': shown.nextYear,
        }[id];
    }

    function step(id, focus_day = null) {
        const target = neighbour(id);
        if (target !== null) {
            show_month(target.year, target.month, focus_day);
        }
    }

    // Keys within the table: the arrows move to the day beside or the day of the same weekday
    // in the row above or below, Page Up and Page Down to the month before and after (with
    // Shift, the year), Home and End to the first and last day; Enter and Space choose, as a
    // button's keys do.
    month_days.addEventListener('keydown', (event) => {
        const button = event.target.closest('button');
        if (button === null) {
            return;
        }
        const buttons = day_buttons();
        const index = buttons.indexOf(button);
        const cell = button.parentElement;
        const in_column = (row) => row?.cells[cell.cellIndex]?.querySelector('button') ?? null;
        let target = null;
        switch (event.key) {
        case 'ArrowLeft': target = buttons[index - 1] ?? null; break;
        case 'ArrowRight': target = buttons[index + 1] ?? null; break;
        case 'ArrowUp': target = in_column(cell.parentElement.previousElementSibling); break;
        case 'ArrowDown': target = in_column(cell.parentElement.nextElementSibling); break;
        case 'Home': target = buttons[0]; break;
        case 'End': target = buttons[buttons.length - 1]; break;
        case 'PageUp':
        case 'PageDown': {
            event.preventDefault();
            const direction = event.key === 'PageUp' ? 'previous' : 'next';
            step(`${direction}-${event.shiftKey ? 'year' : 'month'}`, Number(button.dataset.day));
            return;
        }
        default: return;
        }
        event.preventDefault();
        if (target !== null) {
            button.tabIndex = -1;
            target.tabIndex = 0;
            target.focus();
        }
    });
    month_days.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (button !== null) {
            choose(button);
        }
    });
    for (const [id, button] of Object.entries(steps)) {
        button.addEventListener('click', () => step(id));
    }
    section.querySelector('#count-form').addEventListener('submit', (event) => event.preventDefault());
    field.addEventListener('input', text_changed);
    window.addEventListener('hashchange', open_fragment);
    open_fragment();
}
