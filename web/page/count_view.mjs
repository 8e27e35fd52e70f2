// The count field, the count's two forms, and the month of the count as a table of days at the
// count's time of day, which can be chosen; around them the field's tools (count_tools.mjs) and
// the address (address.mjs). Every calendar fact here comes from the module (reckon.mjs, the
// JavaScript package's module): the weekday of each day, each day's count, the count of a day at
// another time, the months before and after, where the week jumps.
import { read_fragment, write_fragment } from './address.mjs';
import { start_count_tools } from './count_tools.mjs';
import { start_day_grid } from './day_grid.mjs';
import { day_cell, month_rows, weekday_headings } from './month_table.mjs';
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
    const legend = find('month-legend');
    // The count's long form beside the month and at the top of the year too, in sight of a
    // day chosen there.
    const month_count = find('month-count');
    const year_count = find('year-count');
    const time_of_day = find('time-of-day');
    const time_note = find('time-note');
    const steps = {
        'previous-year': find('previous-year'),
        'previous-month': find('previous-month'),
        'next-month': find('next-month'),
        'next-year': find('next-year'),
    };
    field.maxLength = reckon.countTextLimit;
    const year_view = start_year_view(reckon, find('year-view'), (count) => set_count(count, true));
    const tools = start_count_tools(reckon, section, {
        field,
        count: () => minutes,
        set_count: (count) => set_count(count, false),
    });

    weekday_row.append(...weekday_headings(reckon.dayNames));
    const grid = start_day_grid(month_days, (button, direction, unit) =>
        step_month(`${direction < 0 ? 'previous' : 'next'}-${unit}`, Number(button.dataset.day)));

    let minutes = 0;  // the count of the field
    let shown = null; // the sheet of the month on show

    // The day "16 Wolf's Eye 405" as the page names it.
    const day_label = (sheet, day) => `${day} ${sheet.monthName} ${sheet.year}`;

    function show_count() {
        minutes = reckon.readCount(field.value);
        long_form.value = reckon.longForm(minutes);
        short_form.value = reckon.shortForm(minutes);
        count_read.value = String(minutes);
        month_count.value = long_form.value;
        year_count.value = long_form.value;
        tools.update();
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
        const two_digits = (value) => String(value).padStart(2, '0');
        time_of_day.value = `${two_digits(date.hour)}:${two_digits(date.minute)}`;
        time_note.textContent = '';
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
            (day) => day_cell(reckon, sheet, day, day.day === marked)));
        legend.hidden = sheet.days.every((day) => day.minutes !== null);
        year_view.show(year, date.hour, date.minute,
            { year: date.year, month: date.month, day: date.day });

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

        // One day of the table takes the tab key's stop: the one asked for, the marked one, or
        // the first.
        const buttons = [...month_days.querySelectorAll('button')];
        const stop = buttons.find((button) => Number(button.dataset.day) === (focus_day ?? marked))
            ?? buttons[0];
        grid.stop_at(stop);
        if (focus_day !== null) {
            stop.focus();
        }
    }

    function choose(button) {
        if (button.dataset.minutes === undefined) {
            return;
        }
        set_count(Number(button.dataset.minutes), true);
        month_days.querySelector(`button[data-day="${button.dataset.day}"]`)?.focus();
    }

    // The field given `count`, and the address its text, as a new entry of the history where
    // `push` is set.
    function set_count(count, push) {
        field.value = String(count);
        show_count();
        write_fragment(field.value, null, push);
    }

    // The address: the month on show, where it is not the count's own.
    function write_address(push) {
        const date = minutes < 0 ? null : reckon.toCalendar(minutes);
        const own = date === null || (shown.year === date.year && shown.month === date.month);
        write_fragment(field.value, own ? null : { year: shown.year, month: shown.month }, push);
    }

    function open_fragment() {
        const { text, month: wanted } = read_fragment(location.hash);
        if (text !== null) {
            // The field shows what is read: a longer fragment is cut, as typing would be.
            field.value = text.slice(0, reckon.countTextLimit);
        }
        show_count();
        if (wanted !== null && minutes >= 0 && reckon.monthSheet(wanted.year, wanted.month, 0, 0) !== null) {
            show_month(wanted.year, wanted.month);
        }
    }

    // A time of day chosen: the count of the count's day at that time, if it has one.
    time_of_day.addEventListener('input', () => {
        const [hour, minute] = time_of_day.value.split(':').map(Number);
        if (minutes < 0 || !Number.isInteger(hour) || !Number.isInteger(minute)) {
            return;
        }
        const date = reckon.toCalendar(minutes);
        try {
            set_count(reckon.fromCalendar({ year: date.year, month: date.month, day: date.day, hour, minute }), false);
        } catch (error) {
            if (!(error instanceof RangeError)) {
                throw error;
            }
            time_note.textContent = `${time_of_day.value} on ${date.day} ${date.monthName} ` +
                `${date.year} has no count: ${error.message}.`;
        }
    });

    // The month that the step button `id` goes to from the month on show, as {year, month};
    // null if there is none.
    function neighbour(id) {
        return {
            'previous-year': shown.previousYear, 'previous-month': shown.previousMonth,
            'next-month': shown.nextMonth, 'next-year': shown.nextYear,
        }[id];
    }

    function step_month(id, focus_day = null) {
        const target = neighbour(id);
        if (target !== null) {
            show_month(target.year, target.month, focus_day);
            write_address(true);
        }
    }

    month_days.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (button !== null) {
            choose(button);
        }
    });
    for (const [id, button] of Object.entries(steps)) {
        button.addEventListener('click', () => step_month(id));
    }
    section.querySelector('#count-form').addEventListener('submit', (event) => event.preventDefault());
    field.addEventListener('input', () => {
        show_count();
        write_fragment(field.value, null, false);
    });
    window.addEventListener('popstate', open_fragment);
    open_fragment();
}
