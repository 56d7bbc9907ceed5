#!/usr/bin/env bash
# Counts the system calls that versaro-cli makes per song file on Linux,
# beside those of walk_read (the floor: open, size, read whole, close).
#
#   bench/count_syscalls.sh [BUILD_DIR]        (default: build/native)
#
# Generates the mixed small-file tree of run_tree_bench.sh (FILES, default
# 3000: songs of 2 to 16 KB, most without words, among other files) and runs
# `versaro-cli -r --overwrite=all TREE >/dev/null` and walk_read under
# `strace -c -f`, every text deleted before. It prints, per song file, each
# system call that either makes at least once per hundred songs, and the
# total. VERSARO_CLI names another build of the program, to count it too;
# TREE names a tree to use instead (for the 10,000-file one, say).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build/native}
cli=${VERSARO_CLI:-$build/versaro-cli}
walk=$build/versaro-bench-walkread
gen=$build/versaro-gen-corpus
nfiles=${FILES:-3000}
for exe in "$cli" "$walk" "$gen"; do
    if [[ ! -x $exe ]]; then
        echo "missing $exe: cmake --preset native && cmake --build build/native" >&2
        exit 1
    fi
done
command -v strace >/dev/null || { echo "missing strace: apt-get install strace" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/versaro-calls.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=${TREE:-}
if [[ -z $tree ]]; then
    tree=$work/mixed
    "$gen" "$tree" "$nfiles" --tree --mixed >/dev/null
fi
songs=$(find "$tree" -type f \( -iname '*.mid' -o -iname '*.kar' \) | wc -l)
clean() { find "$tree" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' \) -delete; }

# One "name calls" line per system call of a command's run.
calls() {
    clean
    strace -f -c -o "$work/counts" "$@" </dev/null >/dev/null 2>&1 || true
    # Columns: % time, seconds, usecs/call, calls, errors (may be empty), name.
    awk '$1 ~ /^[0-9.]+$/ && NF >= 5 && $NF != "total" {print $NF, $4}' "$work/counts"
}
calls "$cli" -r --overwrite=all "$tree" >"$work/cli"
texts=$(find "$tree" -type f -name '*.txt' | wc -l)
calls "$walk" "$tree" >"$work/walk"
clean

echo "$songs song files, $texts with a text kept; system calls per song file"
awk -v n="$songs" '
    FNR == 1 {file++}
    {calls[$1, file] = $2; names[$1] = 1; total[file] += $2}
    END {
        printf "%-14s %10s %10s\n", "call", "versaro", "walk_read"
        for (name in names)
            if (calls[name, 1] >= n / 100 || calls[name, 2] >= n / 100)
                printf "%-14s %10.2f %10.2f\n", name, calls[name, 1] / n, calls[name, 2] / n
        printf "%-14s %10.2f %10.2f\n", "all calls", total[1] / n, total[2] / n
    }' "$work/cli" "$work/walk"
