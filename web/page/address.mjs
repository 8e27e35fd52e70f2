// The page's address: its fragment holds the count field's text, and the month on show where
// that is not the count's own, as in "#583987&month=405-3", so that a link or a reload opens on
// both. Typing replaces the address; a step to another month or a day chosen adds one to the
// history, so that Back goes back to what was on show.

// The field's text and the month ({year, month}, or null) of `hash`; the text is null where
// the fragment is empty.
export function read_fragment(hash) {
    const [encoded, ...parameters] = hash.replace(/^#/, '').split('&');
    let text = encoded;
    try {
        text = decodeURIComponent(encoded);
    } catch {
        // not percent-encoded: the fragment's text as it is
    }
    let month = null;
    for (const parameter of parameters) {
        const match = /^month=(-?\d+)-(\d+)$/.exec(parameter);
        if (match !== null) {
            month = { year: Number(match[1]), month: Number(match[2]) };
        }
    }
    return { text: hash.length > 1 ? text : null, month };
}

// Sets the address to `text` and `month` (null for the count's own), as a new entry of the
// history where `push` is set.
export function write_fragment(text, month, push) {
    const fragment = `#${encodeURIComponent(text)}` +
        (month === null ? '' : `&month=${month.year}-${month.month}`);
    if (fragment === location.hash) {
        return;
    }
    if (push) {
        history.pushState(null, '', fragment);
    } else {
        history.replaceState(null, '', fragment);
    }
}
