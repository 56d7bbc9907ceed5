#!/usr/bin/env bash
# The CD+G graphics read back by two real decoders: Debian's ffmpeg and the
# cdgraphics package from npm (the renderer of the Karaoke Eternal host),
# installed into the build folder. For each of the songs that
# versaro-cdg-write makes (an ordinary one of two singers, two singers at
# once, nine singers and their chorus, lines wider than the screen, one
# faster than the packets allow, 10,000 syllables, none), cdg_check.py checks
# each decoder's frames at the pixels: every syllable changes to its
# singer's colour in the frame of its time and no tile changes at any other
# time (a song faster than the packets: late, never early), and both
# decoders draw the same frames. Skipped, and said so, without node and npm
# or where the package cannot be installed.
# Usage: cdg_test.sh CDG_WRITE BUILD_DIR
set -u
write=$(realpath "$1")
modules="$2/cdgraphics"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/check.sh
source "$here/check.sh"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "SKIP: no node or npm (Debian's npm)"
    exit 77
fi
renderer="$modules/node_modules/cdgraphics/dist/cdgraphics.js"
if [ ! -f "$renderer" ] && ! npm install --prefix "$modules" --no-audit --no-fund cdgraphics@7 >"$work/npm.txt" 2>&1; then
    cat "$work/npm.txt"
    echo "SKIP: cdgraphics would not install from npm"
    exit 77
fi

"$write" "$work" >"$work/written.txt"
check "the songs written" 0 $?
for song in ordinary duet singers wide fast many empty; do
    # Every frame, but every twelfth (25 a second) of the long song.
    step=1
    [ "$song" = many ] && step=12
    ffmpeg -nostdin -hide_banner -loglevel error -i "$work/$song.cdg" -vf "fps=300,select=not(mod(n\\,$step))" \
        -fps_mode passthrough -f rawvideo -pix_fmt rgb24 - | "$here/cdg_check.py" "$work/$song.json" $step \
        >"$work/$song.ffmpeg.txt"
    check "$song: ffmpeg's frames" 0 $?
    tail -n 1 "$work/$song.ffmpeg.txt"
    node "$here/cdg_frames.mjs" "$renderer" "$work/$song.cdg" $step \
        | "$here/cdg_check.py" "$work/$song.json" $step >"$work/$song.cdgraphics.txt"
    check "$song: cdgraphics' frames" 0 $?
    check "$song: both decoders draw the same frames" "$(tail -n 1 "$work/$song.ffmpeg.txt")" \
        "$(tail -n 1 "$work/$song.cdgraphics.txt")"
done
check "fast: late syllables, as the encoder counts them" yes \
    "$(grep -q '^fast: [0-9]* packets, [1-9][0-9]* late' "$work/written.txt" && echo yes)"
check "fast: seen late by the decoders too" yes \
    "$(grep -q ' [1-9][0-9]* late, 0 failures' "$work/fast.ffmpeg.txt" && echo yes)"
check "ordinary: none late" yes "$(grep -q '^ordinary: [0-9]* packets, 0 late' "$work/written.txt" && echo yes)"

[ $failures -eq 0 ] && echo "all CD+G checks passed"
exit $failures
