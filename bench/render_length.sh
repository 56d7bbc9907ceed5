#!/usr/bin/env bash
# A backing track's render time and memory by the song's length: one song of
# render_songs.py with DENSE notes a second more (default 200) at each of
# LENGTHS seconds (default 30 60 120 300 600), each rendered alone by
# versaro-cli --ultrastar --jobs=1. Prints the wall time, the peak RSS (GNU
# time) and the time against the 30 s song's scaled to the length: 1.00
# where the time grows in proportion to the song.
#
#   bench/render_length.sh [BUILD_DIR]        (default: build/native)
#
# FONT the SoundFont (default Debian's timgm6mb-soundfont); KEEP=1 keeps the
# songs and folders. Needs python3-mido and a build with the renderer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build/native}
cli=$build/versaro-cli
dense=${DENSE:-200}
lengths=${LENGTHS:-30 60 120 300 600}
font=${FONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
python=/usr/bin/python3   # Debian's, which has python3-mido

"$cli" --help | grep -q -- --ultrastar || { echo "$cli has no --ultrastar (a build without FluidSynth)" >&2; exit 1; }
[ -e "$font" ] || { echo "missing $font: apt-get install timgm6mb-soundfont" >&2; exit 1; }
work=$(mktemp -d)
[ "${KEEP:-0}" = 1 ] && echo "kept in $work" || trap 'rm -rf "$work"' EXIT

echo "$dense notes a second more; SoundFont $font"
printf '%-8s %10s %10s %10s %12s\n' length events wall "peak RSS" "vs 30 s"
first=
for seconds in $lengths; do
    mkdir "$work/$seconds"
    "$python" "$here/render_songs.py" "$work/$seconds" 1 "$seconds" "$dense"
    song=$(ls "$work/$seconds"/*.kar)
    events=$("$python" -c 'import sys, mido; print(sum(len(t) for t in mido.MidiFile(sys.argv[1]).tracks))' "$song")
    /usr/bin/time -f '%e %M' -o "$work/time" \
        "$cli" --soundfont="$font" --ultrastar="$work/out$seconds" --jobs=1 "$work/$seconds" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
    read -r wall rss <"$work/time"
    [ -n "$first" ] || first="$seconds $wall"
    awk -v s="$seconds" -v e="$events" -v w="$wall" -v r="$rss" -v first="$first" \
        'BEGIN { split(first, f, " ")
                 printf "%-8s %10d %9.2fs %8.1f MB %12.2f\n", s " s", e, w, r / 1024, (w / s) / (f[2] / f[1]) }'
done
