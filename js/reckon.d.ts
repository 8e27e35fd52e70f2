// reckon for JavaScript: the declarations of reckon.mjs.

/** The date and time of a minute count. The ranges hold for counts of 0 and above. */
export interface CalendarDate {
    readonly minutes: number;
    readonly year: number; // 404 to 4546
    readonly month: number; // 1 to 12
    readonly day: number; // 1 to 30
    readonly hour: number; // 0 to 23
    readonly minute: number; // 0 to 59
    readonly monthName: string;
    readonly dayName: string;
}

/** The fields of a date; hour and minute are 0 unless given. */
export interface CalendarFields {
    year: number;
    month: number;
    day: number;
    hour?: number;
    minute?: number;
}

export interface SheetDay {
    day: number;
    /** The index of the day's name in dayNames. */
    weekday: number;
    /** The day's count at the sheet's time of day; null past the 32-bit range. */
    minutes: number | null;
}

export interface MonthOfYear {
    year: number;
    month: number;
}

/** One month as a month view draws it. */
export interface MonthSheet {
    year: number;
    month: number;
    monthName: string;
    days: SheetDay[];
    weekdayBefore: number | null;
    weekdayAfter: number | null;
    weekRunsIn: boolean;
    weekRunsOut: boolean;
    previousMonth: MonthOfYear | null;
    nextMonth: MonthOfYear | null;
    previousYear: MonthOfYear | null;
    nextYear: MonthOfYear | null;
}

/** Converts a log fed in chunks of any size as `reckon < log` does. */
export declare class LogConverter {
    constructor();
    /** The lines of every whole line and 79-byte piece that the chunk finishes. */
    feed(chunk: Uint8Array): Uint8Array;
    /** Ends the log: the line of what is left after its last line feed, if anything is. */
    finish(): Uint8Array;
    /** Gives the converter's state back to the module. */
    free(): void;
}

export interface Reckon {
    readonly dayNames: readonly string[];
    readonly monthNames: readonly string[];
    /** The most characters of a count text that readCount reads. */
    readonly countTextLimit: number;
    /** The date and time of a count, a signed 32-bit integer (RangeError otherwise). */
    toCalendar(count: number): CalendarDate;
    /** The count from 0 up that has these fields; RangeError, naming what is wrong, if none has. */
    fromCalendar(fields: CalendarFields): number;
    /** The count of a text by the program's rule: a string as its UTF-8 bytes, or bytes. */
    readCount(text: string | Uint8Array): number;
    /** The program's line for an argument, without its line feed. */
    longForm(count: number): string;
    /** The program's line for a line of a log, without its line feed. */
    shortForm(count: number): string;
    readonly LogConverter: typeof LogConverter;
    /** The bytes that `reckon < log` writes for a whole log held in memory. */
    convertLog(log: Uint8Array): Uint8Array;
    /** A stream of a log's bytes to the program's, which never holds the log whole. */
    logStream(): TransformStream<Uint8Array, Uint8Array>;
    /** The sheet of a month, each day's count at hour:minute; null if the month has no count. */
    monthSheet(year: number, month: number, hour: number, minute: number): MonthSheet | null;
}

/**
 * The module, loaded once: from `source` on the first call (by default reckon-simd128.wasm
 * beside reckon.mjs where the engine runs SIMD128, reckon.wasm where it does not), the same on
 * every later call.
 */
export declare function load(
    source?: URL | string | Response | BufferSource,
): Promise<Reckon>;
