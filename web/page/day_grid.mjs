// The keys of the days of one or more month tables within `container`, which take one stop of
// the tab key between them all: the day that had the focus last, or the one given to stop_at.
// The arrows move to the day beside, or to the day in the same column of the nearest row above
// or below that has one, from one table into the next; Home and End to the first and last day
// of the day's month; Page Up and Page Down call step(button, -1 or 1, 'month'), with Shift
// 'year', for the owner to show another month and focus its day. Enter and Space choose, as a
// button's keys do.
export function start_day_grid(container, step) {
    const buttons = () => [...container.querySelectorAll('td button')];

    // The button in the column of `cell` in the nearest row before (direction -1) or after (1)
    // that has one there, in any table of the container.
    function in_column(cell, direction) {
        const rows = [...container.querySelectorAll('tbody tr')];
        for (let index = rows.indexOf(cell.parentElement) + direction;
            index >= 0 && index < rows.length; index += direction) {
            const button = rows[index].cells[cell.cellIndex]?.querySelector('button');
            if (button) {
                return button;
            }
        }
        return null;
    }

    container.addEventListener('keydown', (event) => {
        const button = event.target.closest('td button');
        if (button === null || event.altKey || event.ctrlKey || event.metaKey) {
            return;
        }
        const all = buttons();
        const index = all.indexOf(button);
        const month = [...button.closest('tbody').querySelectorAll('button')];
        let target = null;
        switch (event.key) {
        case 'ArrowLeft': target = all[index - 1] ?? null; break;
        case 'ArrowRight': target = all[index + 1] ?? null; break;
        case 'ArrowUp': target = in_column(button.parentElement, -1); break;
        case 'ArrowDown': target = in_column(button.parentElement, 1); break;
        case 'Home': target = month[0]; break;
        case 'End': target = month[month.length - 1]; break;
        case 'PageUp':
        case 'PageDown':
            event.preventDefault();
            step(button, event.key === 'PageUp' ? -1 : 1, event.shiftKey ? 'year' : 'month');
            return;
        default: return;
        }
        event.preventDefault();
        target?.focus();
    });
    // The day focused, by keys, by a click or by the owner, takes the tab stop.
    container.addEventListener('focusin', (event) => {
        const button = event.target.closest('td button');
        if (button !== null) {
            stop_at(button);
        }
    });

    function stop_at(button) {
        for (const other of buttons()) {
            other.tabIndex = other === button ? 0 : -1;
        }
    }

    return {
        stop_at,
        // Whether the focus is on one of the days, as it is before a redraw that should keep it.
        has_focus: () => container.contains(document.activeElement) &&
            document.activeElement.matches('td button'),
    };
}
