#!/usr/bin/env bash
# A window run against the command-line run of the same files, both under
# Wine: versaro.exe driven by versaro-bench-window (tick the subfolder option,
# "E&strai testi", wait for "&Esci", close) and versaro-cli.exe -r --overwrite=all.
#
#   bench/run_window_bench.sh [NATIVE_BUILD] [WIN64_BUILD]
#       (defaults: build/native, build/win64)
#
# FILES (default 2000) in a generated tree; RUNS (default 3) timed runs per
# command after one warm-up, median kept; VERSARO_EXE names another build of
# the program; KEEP=1 keeps the tree and the prefix. Runs on a virtual display
# of its own when none is set. Every .txt, .lrc and .ass is deleted before each run.
# ALL_OUTPUTS=1 asks both for every output: the command line by its options,
# the window by its remembered options, set in the prefix's registry.
set -euo pipefail

if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
native=${1:-$repo/build/native}
win64=${2:-$repo/build/win64}
runs=${RUNS:-3}
nfiles=${FILES:-2000}
gen=$native/versaro-gen-corpus
cli=$win64/versaro-cli.exe
driver=$win64/versaro-bench-window.exe
program=${VERSARO_EXE:-$win64/versaro.exe}

for f in "$gen" "$cli" "$driver" "$program"; do
    if [[ ! -e $f ]]; then
        echo "missing $f: build the native and win64 presets (cmake --build build/native build/win64)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-winbench.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# The driver waits for the Italian captions: the window speaks the locale's
# language (see tests/make-locales).
"$repo/tests/make-locales" "$work/locales"
export LANG=it_IT.UTF-8 LC_ALL= LC_MESSAGES= LOCPATH=$work/locales
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    if [[ ${KEEP:-0} != 1 ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT

# Wine shows the Linux file system as drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

tree=$work/tree
echo "generating $nfiles files in $tree ..."
"$gen" "$tree" "$nfiles" --tree >/dev/null
n=$(find "$tree" -type f \( -iname '*.mid' -o -iname '*.kar' \) | wc -l)
folders=$(find "$tree" -type d | wc -l)

# One server for all runs, so no run pays for starting Wine's server.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1

cli_options=()
if [[ ${ALL_OUTPUTS:-0} == 1 ]]; then
    cli_options=(--utf8 --lrc=words --ass)
    key='HKCU\Software\Versaro\Opzioni'
    "$wine" reg add "$key" /v TestoUTF8 /t REG_DWORD /d 1 /f >/dev/null 2>&1
    "$wine" reg add "$key" /v TestiSincronizzati /t REG_DWORD /d 2 /f >/dev/null 2>&1
    "$wine" reg add "$key" /v SottotitoliKaraoke /t REG_DWORD /d 1 /f >/dev/null 2>&1
fi

# measure NRUNS CMD...: sets SECS to the median wall seconds of NRUNS runs after
# one warm-up, and LAST to the last run's standard output.
measure() {
    local nruns=$1 i t0 t1
    shift
    local times=()
    for ((i = 0; i <= nruns; i++)); do
        find "$tree" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' \) -delete
        t0=$(date +%s%N)
        LAST=$("$@" </dev/null 2>"$work/stderr") || {
            echo "failed: $*" >&2
            cat "$work/stderr" >&2
            exit 1
        }
        t1=$(date +%s%N)
        if ((i > 0)); then times+=($((t1 - t0))); fi
    done
    SECS=$(printf '%s\n' "${times[@]}" | sort -n |
        awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9}')
}

echo "$n files in $folders folders; median of $runs runs after a warm-up, under Wine"
measure "$runs" "$wine" "$cli" -r --overwrite=all "${cli_options[@]}" "$(winpath "$tree")"
cli_s=$SECS
cli_txt=$(find "$tree" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' \) | wc -l)

# The driver prints the run's own time, click to "&Esci", of its last run.
measure "$runs" "$wine" "$driver" "$(winpath "$program")" "$(winpath "$tree")"
win_s=$SECS
win_txt=$(find "$tree" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' \) | wc -l)
run_s=$(tr -d "\r" <<<"$LAST" | sed -n 's/.*, \([0-9.]*\) s$/\1/p')

printf '%-44s %9s\n' "" seconds
printf '%-44s %9s\n' "versaro-cli.exe -r --overwrite=all ${cli_options[*]} (process)" "$cli_s"
printf '%-44s %9s\n' "window run (driver process, start to close)" "$win_s"
printf '%-44s %9s\n' "window run (click to \"&Esci\", last run)" "$run_s"
tr -d "\r" <<<"$LAST"
echo "files written: versaro-cli $cli_txt, window $win_txt"
awk -v w="$win_s" -v r="$run_s" -v c="$cli_s" \
    'BEGIN {printf "window / cli = %.2f (whole processes), %.2f (the run alone); the goal is at most 2\n", w / c, r / c}'
