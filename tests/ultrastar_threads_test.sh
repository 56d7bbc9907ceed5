#!/usr/bin/env bash
# versaro-cli --ultrastar built with ThreadSanitizer, rendering eight songs on
# four workers, twice, then as MP3+G songs, packed and not, and as videos:
# every song written, and not one report of the thread check.
# Usage: ultrastar_threads_test.sh PROGRAM SOUNDFONT
# Exits 77 (skipped) where the SoundFont is missing.
set -u
cli=$(realpath "$1")
font=$2
[ -e "$font" ] || { echo "SKIP: $font is missing (timgm6mb-soundfont)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[ "${KEEP:-0}" = 1 ] || rm -rf "$work"' EXIT
# shellcheck source=tests/check.sh
source "$here/check.sh"
export LC_ALL=C
export TSAN_OPTIONS="exitcode=66 ${TSAN_OPTIONS:-}"

# Eight short karaoke songs by mido, each a title of its own: two lines of
# syllables long enough to keep, each on a note of the melody (channel 0),
# and a piano chord under them (channel 1), so that each render loads the
# SoundFont's samples of two instruments.
mkdir "$work/songs"
/usr/bin/python3 - "$work/songs" <<'PY'
import sys
import mido

for n in range(8):
    midi = mido.MidiFile(ticks_per_beat=480)
    words, tune = mido.MidiTrack(), mido.MidiTrack()
    words.append(mido.MetaMessage("set_tempo", tempo=500000))
    for text in ["@KMIDI KARAOKE FILE", "@TSong %d" % n, "@TVersaro"]:
        words.append(mido.MetaMessage("text", text=text))
    tune.append(mido.Message("program_change", channel=1, program=n))
    syllables = ["\\Can", "ta ", "la ", "can", "zo", "ne ", "/di ", "un ", "ka", "ra", "o", "ke"]
    for i, text in enumerate(s + "la" * 9 + " " if s.endswith(" ") else s for s in syllables):
        words.append(mido.MetaMessage("text", text=text, time=480 if i == 0 else 240))
        tune.append(mido.Message("note_on", note=60 + i % 5, velocity=90, time=480 if i == 0 else 0))
        tune.append(mido.Message("note_on", channel=1, note=48 + i % 3, velocity=60))
        tune.append(mido.Message("note_off", note=60 + i % 5, velocity=0, time=220))
        tune.append(mido.Message("note_off", channel=1, note=48 + i % 3, velocity=0, time=20))
    midi.tracks += [words, tune]
    midi.save("%s/Song %d.kar" % (sys.argv[1], n))
PY

for run in 1 2; do
    who="run $run: "
    "$cli" --soundfont="$font" --ultrastar="$work/out$run" --jobs=4 "$work/songs" >"$work/list" 2>"$work/err"
    check "exit status 0" 0 $?
    check "a folder for every song" 8 "$(wc -l <"$work/list")"
    check "no report of the thread check" "" "$(grep -m 3 -A 30 'ThreadSanitizer' "$work/err")"
done
for kind in pairs zips videos; do
    who="$kind: "
    case $kind in
        pairs) output=(--mp3g="$work/pairs") ;;
        zips) output=(--mp3g="$work/zips" --zip) ;;
        videos) output=(--video="$work/videos" --video-size=128x72) ;;
    esac
    "$cli" --soundfont="$font" "${output[@]}" --jobs=4 "$work/songs" >"$work/list" 2>"$work/err"
    check "exit status 0" 0 $?
    check "a song written for every song" 8 "$(wc -l <"$work/list")"
    check "no report of the thread check" "" "$(grep -m 3 -A 30 'ThreadSanitizer' "$work/err")"
done

[ "$failures" -eq 0 ]
