#!/usr/bin/env bash
# Songs of one voice give the same files as before the singers were found:
# every form of a folder (--utf8 --lrc=words --ass --json) by two builds of
# versaro-cli, compared file by file, the .json after the fields of one
# singer are taken out ("singers" with its one entry, each "singer":0); then
# the run with every form, pairs of the two taken in turn, timed.
#
#   bench/one_voice_check.sh OLD_CLI NEW_CLI FOLDER
#
# PAIRS (default 11) timed pairs after the comparison. The folder's .txt,
# .lrc, .ass and .json files are deleted before each run.
set -euo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
folder=$(realpath "$3")
pairs=${PAIRS:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

forms() { find "$folder" -type f \( -name '*.txt' -o -name '*.lrc' -o -name '*.ass' -o -name '*.json' \) "$@"; }
run() { forms -delete; "$1" -r --overwrite=all --utf8 --lrc=words --ass --json "$folder" >/dev/null 2>"$work/err"; }
keep() {
    mkdir "$work/$1"
    (cd "$folder" && forms -printf '%P\0' | tar -c --null -T - -f -) | tar -x -C "$work/$1"
}

run "$old" && keep old
run "$new" && keep new
/usr/bin/python3 - "$work/old" "$work/new" <<'PY'
import os, re, sys
old, new = sys.argv[1:3]
one = re.compile(rb',"singers":\[\{"name":null,"melody":(null|\{"track":\d+,"channel":\d+\})\}\]|,"singer":0(?=[,}])')
files = same = 0
for root, _, names in os.walk(old):
    for name in names:
        a = os.path.join(root, name)
        b = os.path.join(new, os.path.relpath(a, old))
        x = open(a, "rb").read()
        y = open(b, "rb").read() if os.path.exists(b) else None
        if y is not None and name.endswith(".json"):
            y = one.sub(b"", y)
        files += 1
        if x == y:
            same += 1
        else:
            print("differs:", os.path.relpath(a, old))
made = sum(len(n) for _, _, n in os.walk(new))
print("%d files, %d the same; %d made by the new build" % (files, same, made))
PY

for _ in $(seq "$pairs"); do
    for cli in "$old" "$new"; do
        forms -delete
        /usr/bin/time -f "$cli %e" -a -o "$work/times" "$cli" -r --overwrite=all --utf8 --lrc=words --ass --json \
            "$folder" >/dev/null 2>&1
    done
done
/usr/bin/python3 - "$work/times" "$old" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
old = [float(t) for c, t in rows if c == sys.argv[2]]
new = [float(t) for c, t in rows if c != sys.argv[2]]
ratios = sorted(n / o for o, n in zip(old, new))
print("every form: %.3f s against %.3f s, new/old %.3f (%.3f to %.3f), %d pairs" % (
    statistics.median(new), statistics.median(old), statistics.median(ratios), ratios[0], ratios[-1], len(ratios)))
PY
forms -delete
