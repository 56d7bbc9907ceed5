#!/usr/bin/env bash
# Counts the wineserver requests that versaro-cli.exe makes per song file.
#
#   bench/count_wine_requests.sh [NATIVE_BUILD] [WIN64_BUILD]   # defaults build/native, build/win64
#
# Runs `versaro-cli.exe -r --overwrite=all` under WINEDEBUG=+server over two
# generated trees of SMALL and LARGE files (defaults 20 and 120) in a
# throw-away prefix, and prints the requests of the second run less those of
# the first, per extra file: what one more song costs, without the start-up.
# Requests that come with a song, by name, follow. VERSARO_CLI names another
# build of the program.
set -euo pipefail
native=${1:-build/native}
win64=${2:-build/win64}
cli=${VERSARO_CLI:-$win64/versaro-cli.exe}
small=${SMALL:-20}
large=${LARGE:-120}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
WINEDEBUG=-all /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w

# One run's requests by name, one "count name" line each. The run starts the
# server, which writes the trace where the run writes its errors; the second
# tree's figures less the first's leave the program's start-up out.
count() {
    local tree=$1
    find "$tree" -name '*.txt' -delete
    /usr/lib/wine/wineserver -w
    WINEDEBUG=+server /usr/lib/wine/wine64 "$cli" -r --overwrite=all "$tree" >/dev/null 2>"$work/trace" || true
    /usr/lib/wine/wineserver -w
    # Only the requests of the thread that opens the songs: the system's own
    # processes start with the server and make requests of their own.
    local tid
    tid=$(grep -m1 -E "^[0-9a-f]+: create_file\(.*\.(mid|kar)\"" "$work/trace" | cut -d: -f1)
    # A request prints as "name( arguments )", its reply as "name() = ...".
    grep -oE "^$tid: [a-z_]+\( " "$work/trace" | sed -E 's/^[0-9a-f]+: //; s/\( $//' | sort | uniq -c
}

"$native/versaro-gen-corpus" "$work/small" "$small" >/dev/null
"$native/versaro-gen-corpus" "$work/large" "$large" >/dev/null
count "$work/small" >/dev/null   # warm-up: a prefix's first run does more
count "$work/small" >"$work/small.count"
count "$work/large" >"$work/large.count"

texts=$(find "$work/large" -name '*.txt' | wc -l)
echo "files $small and $large, texts kept in the larger tree: $texts"
awk -v extra=$((large - small)) '
    FNR == NR { a[$2] = $1; next }
    { b[$2] = $1 }
    END {
        for (k in b) { d = b[k] - a[k]; total += d; if (d > 0) per[k] = d }
        for (k in a) if (!(k in b)) total -= a[k]
        printf "wineserver requests per file: %.1f\n", total / extra
        for (k in per) printf "  %-28s %6.2f\n", k, per[k] / extra
    }' "$work/small.count" "$work/large.count" | sort -k2 -rn -t$'\t'
