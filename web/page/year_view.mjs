// The twelve months of a year side by side, each a small table of its days under the weekdays,
// where the week's jump at the turn of the year shows as the first month's first day three
// columns on from where the last year's last day stood. A day chosen becomes that day's count.
import { month_rows } from './month_table.mjs';

export function start_year_view(reckon, details, choose_count) {
    const heading = details.querySelector('#year-heading');
    const months = details.querySelector('#year-months');
    let wanted = null;  // what show() was last asked for, drawn when the view is open

    function month_table(sheet, marked_day) {
        const table = document.createElement('table');
        table.className = 'year-month';
        const caption = table.createCaption();
        caption.textContent = sheet.monthName;
        const head = table.createTHead().insertRow();
        for (const name of reckon.dayNames) {
            const cell = document.createElement('th');
            cell.scope = 'col';
            cell.abbr = name;
            cell.textContent = name.slice(0, 2);
            head.append(cell);
        }
        const body = table.createTBody();
        body.append(...month_rows(sheet, reckon.dayNames.length, (day) => {
            const cell = document.createElement('td');
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = String(day.day);
            const label = `${reckon.dayNames[day.weekday]}, ${day.day} ${sheet.monthName} ${sheet.year}`;
            if (day.minutes === null) {
                cell.className = 'out-of-range';
                button.setAttribute('aria-disabled', 'true');
                button.setAttribute('aria-label', `${label}: out of range`);
            } else {
                button.setAttribute('aria-label', label);
                button.addEventListener('click', () => choose_count(day.minutes));
            }
            if (day.day === marked_day) {
                cell.className = 'marked';
                button.setAttribute('aria-current', 'date');
            }
            cell.append(button);
            return cell;
        }));
        return table;
    }

    function draw() {
        if (!details.open || wanted === null) {
            return;
        }
        const { year, hour, minute, marked } = wanted;
        heading.textContent = `The year ${year}`;
        const tables = [];
        for (let month = 1; month <= reckon.monthNames.length; ++month) {
            const sheet = reckon.monthSheet(year, month, hour, minute);
            if (sheet === null) {
                const note = document.createElement('p');
                note.className = 'year-month out-of-range-month';
                note.textContent = `${reckon.monthNames[month - 1]} ${year}: past the 32-bit range`;
                tables.push(note);
                continue;
            }
            tables.push(month_table(sheet, marked?.month === month ? marked.day : null));
        }
        months.replaceChildren(...tables);
    }

    details.addEventListener('toggle', draw);
    return {
        // The year to show, its days' counts at `hour`:`minute`, and the day of the count
        // ({month, day}) marked, if it falls in that year.
        show(year, hour, minute, marked) {
            if (wanted?.year === year && wanted.hour === hour && wanted.minute === minute &&
                wanted.marked?.month === marked?.month && wanted.marked?.day === marked?.day) {
                return;
            }
            wanted = { year, hour, minute, marked };
            draw();
        },
    };
}
