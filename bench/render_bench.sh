#!/usr/bin/env bash
# Backing tracks at a collection's scale: versaro-cli --ultrastar over songs
# of render_songs.py (a pop song's length, about ten voices at once).
#
#   bench/render_bench.sh [BUILD_DIR]        (default: build/native)
#
# - the throughput on one processor: SAMPLE songs (default 20) with --jobs=1,
#   in seconds of song rendered per second;
# - the same SAMPLE with --jobs=2, for how the workers share the machine;
# - the whole collection, FILES songs (default 1000), with the default
#   --jobs (every processor), unless FILES=0.
# SONG_SECONDS (default 210) sets each song's length; FONT the SoundFont
# (default Debian's timgm6mb-soundfont); KEEP=1 keeps the songs and folders.
# Needs python3-mido and a build with the renderer (VERSARO_ULTRASTAR).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build/native}
cli=$build/versaro-cli
sample=${SAMPLE:-20}
files=${FILES:-1000}
seconds=${SONG_SECONDS:-210}
font=${FONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}
python=/usr/bin/python3   # Debian's, which has python3-mido

"$cli" --help | grep -q -- --ultrastar || { echo "$cli has no --ultrastar (a build without FluidSynth)" >&2; exit 1; }
[ -e "$font" ] || { echo "missing $font: apt-get install timgm6mb-soundfont" >&2; exit 1; }
work=$(mktemp -d)
[ "${KEEP:-0}" = 1 ] && echo "kept in $work" || trap 'rm -rf "$work"' EXIT

# run NAME FOLDER JOBS...: renders FOLDER's songs, prints the wall time and
# the throughput over the .ogg files' total length.
run() {
    local name=$1 songs=$2
    shift 2
    rm -rf "$work/out"
    local start end
    start=$(date +%s.%N)
    "$cli" --soundfont="$font" --ultrastar="$work/out" "$@" "$songs" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
    end=$(date +%s.%N)
    local total
    total=$(find "$work/out" -name '*.ogg' -exec ffprobe -v error -show_entries format=duration -of csv=p=0 {} \; |
            awk '{ s += $1 } END { printf "%.0f", s }')
    awk -v name="$name" -v start="$start" -v end="$end" -v total="$total" -v n="$(ls "$work/out" | wc -l)" \
        'BEGIN { wall = end - start
                 printf "%-34s %5d songs %8d s of song %8.1f s %6.1f s of song/s\n", name, n, total, wall, total / wall }'
}

mkdir "$work/sample"
"$python" "$here/render_songs.py" "$work/sample" "$sample" "$seconds"
echo "$(nproc) processors; songs of $seconds s; SoundFont $font"
run "one processor (--jobs=1)" "$work/sample" --jobs=1
run "two workers (--jobs=2)" "$work/sample" --jobs=2
if [ "$files" -gt 0 ]; then
    mkdir "$work/collection"
    "$python" "$here/render_songs.py" "$work/collection" "$files" "$seconds"
    run "the collection (every processor)" "$work/collection"
fi
