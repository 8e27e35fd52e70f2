// A month as a table: its weekday headings, its days each in its weekday's column, a new row
// where the next day's column comes before its own, and each day a button. The weekdays and the
// counts are the module's; the table only lays them out.

// The shortest length, two letters at the least, that read as a name's beginning, at which
// the names' beginnings tell them all apart.
function distinct_length(names) {
    let length = 2;
    while (new Set(names.map((name) => name.slice(0, length))).size < names.length) {
        ++length;
    }
    return length;
}

// The headings of the weekday columns. Each holds the whole name, which screen readers read and a
// wide table shows, and its first letters, enough to tell the seven apart, which a narrow table
// shows instead (style.css).
export function weekday_headings(names) {
    const length = distinct_length(names);
    return names.map((name) => {
        const heading = document.createElement('th');
        heading.scope = 'col';
        const whole = document.createElement('span');
        whole.className = 'weekday';
        whole.textContent = name;
        const short = document.createElement('span');
        short.className = 'weekday-short';
        short.ariaHidden = 'true';
        short.textContent = name.slice(0, length);
        heading.append(whole, short);
        return heading;
    });
}

// The cell of `day` of `sheet`: a button named by the day's weekday and date, holding the day's
// count (none past the 32-bit range), marked when it is the day of the count.
export function day_cell(reckon, sheet, day, marked) {
    const cell = document.createElement('td');
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.textContent = String(day.day);
    button.dataset.day = String(day.day);
    button.dataset.month = String(sheet.month);
    const label = `${reckon.dayNames[day.weekday]}, ${day.day} ${sheet.monthName} ${sheet.year}`;
    if (day.minutes === null) {
        cell.className = 'out-of-range';
        button.setAttribute('aria-disabled', 'true');
        button.setAttribute('aria-label', `${label}: out of range`);
    } else {
        button.setAttribute('aria-label', label);
        button.dataset.minutes = String(day.minutes);
    }
    if (marked) {
        cell.className = 'marked';
        button.setAttribute('aria-current', 'date');
    }
    cell.append(button);
    return cell;
}

// The rows of `sheet`'s table, each day's cell made by make_cell(day).
export function month_rows(sheet, column_count, make_cell) {
    const rows = [];
    let row = null;
    let column = 0;  // the column after the last cell of `row`
    for (const day of sheet.days) {
        if (row === null || day.weekday < column) {
            row = document.createElement('tr');
            rows.push(row);
            column = 0;
        }
        for (; column < day.weekday; ++column) {
            row.append(document.createElement('td'));
        }
        row.append(make_cell(day));
        column = day.weekday + 1;
    }
    for (; column < column_count; ++column) {
        row.append(document.createElement('td'));
    }
    return rows;
}
