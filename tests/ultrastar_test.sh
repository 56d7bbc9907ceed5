#!/usr/bin/env bash
# versaro-cli --ultrastar on generated songs: a song folder with its .txt and
# .ogg for each song with a melody, distinct names for two songs of one title,
# a notice for a song without a melody; a second run skips the complete
# folders and --overwrite=all redoes them; one worker or two write the same
# .txt; Ctrl-C during a run leaves only whole song folders, each listed, and
# no temporary folder.
# Usage: ultrastar_test.sh PROGRAM GEN_CORPUS SOUNDFONT
# Exits 77 (skipped) where the SoundFont is missing.
set -u
cli=$(realpath "$1")
gen=$(realpath "$2")
font=$3
[ -e "$font" ] || { echo "SKIP: $font is missing (timgm6mb-soundfont)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
run_pid=
cleanup() {
    [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/check.sh
source "$here/check.sh"
export LC_ALL=C

ultrastar() { "$cli" --soundfont="$font" "$@"; }
# The entries of a folder, one a line.
entries() { ls -A "$1"; }
# The folders that are whole: the .txt closed by "E" and the .ogg not empty.
whole() {
    local d
    for d in "$1"/*/; do
        d=${d%/}
        local n=${d##*/}
        [ "$(tail -n 1 "$d/$n.txt" 2>/dev/null)" = E ] && [ -s "$d/$n.ogg" ] && echo "$n"
    done
}

"$gen" "$work/songs" 4 >/dev/null
# A second file of the first song: the same title, so another folder name.
first=$(ls "$work/songs" | sort | head -n 1)
cp "$work/songs/$first" "$work/songs/zz-copy.${first##*.}"
# Words on no notes at all.
/usr/bin/python3 - "$work/songs/No Tune.kar" <<'PY'
import sys
import mido
midi = mido.MidiFile(ticks_per_beat=96)
track = mido.MidiTrack()
for i, s in enumerate(["Vo", "la ", "re\r", "oh ", "oh\r"] * 8):
    track.append(mido.MetaMessage("lyrics", text=s, time=0 if i == 0 else 48))
midi.tracks.append(track)
midi.save(sys.argv[1])
PY

ultrastar --ultrastar="$work/out" --jobs=2 "$work/songs" >"$work/list.txt" 2>"$work/err.txt"
check "run: exit status 0" 0 $?
check "run: a notice for the song without a melody" \
      "NOTICE: no melody in the file $work/songs/No Tune.kar, so no song folder" \
      "$(grep -F 'No Tune' "$work/err.txt")"
check "run: a folder for every song with a melody" 5 "$(wc -l <"$work/list.txt")"
check "run: the folders listed, no other entry" "$(sed "s|^$work/out/||" "$work/list.txt" | sort)" \
      "$(entries "$work/out" | sort)"
check "run: every folder whole" "$(entries "$work/out" | sort)" "$(whole "$work/out" | sort)"
check "run: two songs of one title, two folders" 1 "$(entries "$work/out" | grep -c ' (2)$')"
check "run: the audio named in the .txt" 5 "$(cat "$work/out"/*/*.txt | grep -c '^#AUDIO:.*\.ogg$')"
check "run: the folders named after artist and title" 5 \
      "$(entries "$work/out" | grep -c '^Cantante sconosciuto - ')"

# A second run: nothing to do, the folders stay as they were.
stamps() { find "$work/out" -type f -printf '%p %T@\n' | sort; }
before=$(stamps)
ultrastar --ultrastar="$work/out" "$work/songs" >"$work/list2.txt" 2>/dev/null </dev/null
check "second run: exit status 0" 0 $?
check "second run: nothing listed" "" "$(cat "$work/list2.txt")"
check "second run: the folders untouched" "$before" "$(stamps)"
ultrastar --ultrastar="$work/out" --overwrite=all "$work/songs" >"$work/list3.txt" 2>/dev/null
check "--overwrite=all: every folder again" "$(sort "$work/list.txt")" "$(sort "$work/list3.txt")"
check "--overwrite=all: still whole" "$(entries "$work/out" | sort)" "$(whole "$work/out" | sort)"

# One worker or two: the same songs.
ultrastar --ultrastar="$work/one" --jobs=1 "$work/songs" >/dev/null 2>&1
check "--jobs=1 and --jobs=2: the same .txt" "" \
      "$(diff -r -x '*.ogg' "$work/one" "$work/out")"

# Ctrl-C as the first song is listed: the run stops as any run does, its list
# names only whole folders, and no temporary folder is left.
"$gen" "$work/many" 12 >/dev/null
"$cli" --soundfont="$font" --ultrastar="$work/stopped" --jobs=1 "$work/many" >"$work/list4.txt" 2>"$work/err4.txt" &
run_pid=$!
while kill -0 "$run_pid" 2>/dev/null && [ ! -s "$work/list4.txt" ]; do sleep 0.1; done
kill -INT "$run_pid"
wait "$run_pid"
status=$?
run_pid=
check "Ctrl-C: exits as a stopped run" 130 "$status"
check "Ctrl-C: the folders listed, no other entry" "$(sed "s|^$work/stopped/||" "$work/list4.txt" | sort)" \
      "$(entries "$work/stopped" | sort)"
check "Ctrl-C: every folder whole" "$(entries "$work/stopped" | sort)" "$(whole "$work/stopped" | sort)"
check "Ctrl-C: stopped before the last song" yes \
      "$([ "$(wc -l <"$work/list4.txt")" -lt 12 ] && echo yes)"

[ $failures -eq 0 ] && echo "all ultrastar checks passed"
exit $failures
