// The rows of a month's table: each day in its weekday's column, and a new row where the next
// day's column comes before its own. The weekdays are the module's; the table only lays them out.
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
