#!/usr/bin/env bash
# The committed icon and drive pictures are exactly what their drawing scripts make,
# so a change to a script's pixel maps cannot be forgotten in ui/res/ (or the reverse).
# Usage: art_check.sh
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

for pair in draw-icon:versaro.ico draw-drives:drives.bmp; do
    script=${pair%%:*} file=${pair#*:}
    if ! python3 "$root/scripts/$script" "$work/$file"; then
        printf 'FAIL %s: the script failed\n' "$script"
        failures=$((failures + 1))
    elif ! cmp "$work/$file" "$root/ui/res/$file"; then
        printf 'FAIL ui/res/%s differs from what scripts/%s draws; run the script and commit both\n' "$file" "$script"
        failures=$((failures + 1))
    else
        printf 'ok   ui/res/%s\n' "$file"
    fi
done
exit $((failures > 0))
