#!/usr/bin/env bash
# A file split across jobs with GNU parallel, as the README shows, converts to the same bytes
# as one run: parallel cuts only at line feeds and keeps the order, and each line converts on
# its own. The file has lines longer than a piece, short lines and a last line without a line
# feed, and small blocks put many cuts into it.
#   parallel_test.sh WORK_DIR [EMULATOR...] RECKON
# The words before reckon's path run it, as they run every program of a cross build.
# Exits 77 (skipped) where GNU parallel is not installed.
set -euo pipefail
work=$1
shift
reckon=("$@")
if ! command -v parallel >/dev/null; then
    echo "skipped: GNU parallel is not installed (apt-get install parallel)"
    exit 77
fi
mkdir -p "$work"
input=$work/input
awk 'BEGIN {
    for (i = 0; i < 60000; ++i) {
        count = 1167974000 + int(i / 40)
        if (i % 7 == 0) count = -count
        if (i % 11 == 0) printf "%s", "12:00:00.000 " count sprintf("%70s", "") "0x7fffffff junk\n"
        else if (i % 13 == 0) printf "\n"
        else printf "12:00:00.000 %d\n", count
    }
    printf "12:00:00.000 583987"
}' > "$input"
"${reckon[@]}" < "$input" > "$work/one"
for block in 32M 100k; do
    parallel --will-cite --pipepart -a "$input" -k --block "$block" -q "${reckon[@]}" > "$work/jobs"
    if ! cmp "$work/one" "$work/jobs"; then
        echo "parallel --block $block differs from one run"
        exit 1
    fi
done
echo "parallel run identical to one run: $(wc -l < "$work/one") lines"
