#!/usr/bin/env bash
# The JSON of versaro-cli --json, read by other programs: every file and line
# it writes valid against docs/song.schema.json (python3-jsonschema) and the
# same through a JSON reader; on generated songs with a known melody, each
# paired note a note-on of the melody's track with that pitch and start as
# mido reads the file; hostile songs (notes never ended, a note-off before its
# note-on, words and melody on two songs of a format 2 file, no melody) give
# valid JSON too; the duets, the XF and marked songs and the backing vocals
# that the singers' tests build give valid JSON, each syllable on its
# singer's melody, a singer for each voice.
# Usage: json_test.sh PROGRAM GEN_CORPUS TESTS
set -u
cli=$(realpath "$1")
gen=$(realpath "$2")
tests=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/check.sh
source "$here/check.sh"
check_json() { "$here/json_check.py" "$here/../docs/song.schema.json" "$@"; }

"$gen" "$work/songs" 60 >/dev/null
(cd "$work/songs" && "$cli" --overwrite=all --json . >"$work/list.txt" 2>"$work/err.txt")
check "run: exit status 0" 0 $?
check "run: a .json for every song" "$(ls "$work/songs" | grep -c -i -E '\.(kar|mid)$')" \
    "$(ls "$work/songs" | grep -c '\.json$')"
check "run: the .json listed" "$(ls "$work/songs" | grep -c '\.json$')" "$(grep -c '\.json$' "$work/list.txt")"
(cd "$work/songs" && check_json --melody ./*.json) >"$work/check.txt"
check "run: every .json valid, its notes those of the melody" 0 $?
tail -n 1 "$work/check.txt"
check "run: songs on notes found" yes "$(grep -q -E ' [1-9][0-9]* syllables on notes' "$work/check.txt" && echo yes)"

# JSON Lines of the whole folder, each line the song's .json.
(cd "$work/songs" && find . -iname '*.kar' -print0 -o -iname '*.mid' -print0 | sort -z \
    | xargs -0 "$cli" --print --json >"$work/songs.jsonl")
check "print: one line a song" "$(ls "$work/songs" | grep -c '\.json$')" "$(wc -l <"$work/songs.jsonl")"
(cd "$work/songs" && check_json --melody "$work/songs.jsonl") >/dev/null
check "print: every line valid" 0 $?
first=$(cd "$work/songs" && find . -iname '*.kar' -o -iname '*.mid' | sort | head -n 1)
check "print: the line as the .json, but for the name" \
    "$(sed 's/^{"file":"[^"]*"/{"file":""/' "$work/songs/$(basename "${first%.*}").json")" \
    "$(head -n 1 "$work/songs.jsonl" | sed 's/^{"file":"[^"]*"/{"file":""/')"

# Hostile songs, made by mido.
mkdir "$work/hostile"
/usr/bin/python3 - "$work/hostile" <<'PY'
import sys
import mido

def words(track, syllables, step):
    for i, s in enumerate(syllables):
        track.append(mido.MetaMessage("lyrics", text=s, time=0 if i == 0 else step))

def song(name, kind):
    midi = mido.MidiFile(type=2 if kind == "format2" else 1, ticks_per_beat=96)
    lyrics = mido.MidiTrack()
    syllables = ["Vo", "la", "re\r", "oh ", "oh\r"] * 8
    if kind == "format2":
        words(lyrics, syllables, 48)
        midi.tracks.append(lyrics)
        melody = mido.MidiTrack()
        for _ in syllables:
            melody.append(mido.Message("note_on", note=67, velocity=90, time=0))
            melody.append(mido.Message("note_off", note=67, time=48))
        midi.tracks.append(melody)
    else:
        for i, s in enumerate(syllables):
            lyrics.append(mido.MetaMessage("lyrics", text=s, time=0 if i == 0 else 48))
            if kind == "never ended":
                lyrics.append(mido.Message("note_on", note=60 + i % 5, velocity=80, time=0))
            elif kind == "off before on":
                lyrics.append(mido.Message("note_off", note=64, time=0))
                lyrics.append(mido.Message("note_on", note=64, velocity=80, time=0))
        midi.tracks.append(lyrics)
        if kind == "no melody":
            other = mido.MidiTrack()
            for _ in range(20):
                other.append(mido.Message("note_on", note=40, velocity=80, time=17))
                other.append(mido.Message("note_off", note=40, time=101))
            midi.tracks.append(other)
    midi.save("%s/%s.kar" % (sys.argv[1], name))

for name in ["never ended", "off before on", "format2", "no melody"]:
    song(name.replace(" ", "-"), name)
PY
for song in never-ended off-before-on format2 no-melody; do
    (cd "$work/hostile" && "$cli" --print --json "$song.kar" >"$song.jsonl" 2>"$song.err")
    check "$song: exit status 0" 0 $?
    (cd "$work/hostile" && check_json --melody "$song.jsonl") >/dev/null
    check "$song: valid JSON" 0 $?
done
melody() { /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["melody"])' <"$work/hostile/$1.jsonl"; }
check "never ended: the melody found" "{'track': 0, 'channel': 0}" "$(melody never-ended)"
check "format 2: no melody on another song" None "$(melody format2)"
check "no melody: null" None "$(melody no-melody)"

# The singers' songs, written by their tests and read by mido.
mkdir "$work/singers"
VERSARO_SINGER_SONGS="$work/singers" "$tests" --gtest_filter='Songs/Singers.*' >"$work/singers.log" 2>&1
check "singers: the tests that write the songs pass" 0 $?
check "singers: five songs" 5 "$(ls "$work/singers" | grep -c '\.kar$')"
(cd "$work/singers" && "$cli" --print --json ./*.kar >singers.jsonl 2>singers.err)
check "singers: exit status 0" 0 $?
(cd "$work/singers" && check_json --melody singers.jsonl) >"$work/check.txt"
check "singers: valid JSON, every syllable on its singer's melody" 0 $?
count() { /usr/bin/python3 -c 'import json,sys; print(*[len(json.loads(l)["singers"]) for l in sys.stdin])' <"$work/singers/singers.jsonl"; }
check "singers: two singers in each song" "2 2 2 2 2" "$(count)"

# Their karaoke subtitles as a second reader, ass-compiler from npm, reads
# them: each line in its singer's style, or in Together for a line that
# several sing, as the JSON says of the same line. Skipped, and said so,
# without npm or where the package cannot be installed.
modules="$(dirname "$tests")/ass-compiler"
if command -v npm >/dev/null && { [ -d "$modules/node_modules/ass-compiler" ] ||
    npm install --prefix "$modules" --no-audit --no-fund ass-compiler@0.1 >"$work/npm.txt" 2>&1; }; then
    for song in "$work/singers"/*.kar; do
        name=$(basename "$song" .kar)
        "$cli" --print --ass "$song" >"$work/singers/$name.ass" 2>/dev/null
        "$cli" --print --json "$song" 2>/dev/null | /usr/bin/python3 -c '
import json, sys
lines = json.loads(sys.stdin.readline())["lines"]
used = {}
for line in lines:
    if line["syllables"]:
        singer = line["singer"]
        style = "Together" if isinstance(singer, list) else "Singer%d" % (singer + 1)
        used[style] = used.get(style, 0) + 1
print(json.dumps(used, sort_keys=True, separators=(",", ":")))' >"$work/singers/$name.styles"
        check "singers, $name: ass-compiler reads each line in its singer's style" \
              "$(cat "$work/singers/$name.styles")" \
              "$(node "$here/ass_styles.mjs" "$modules/node_modules" "$work/singers/$name.ass")"
    done
else
    echo "SKIP: ass-compiler (no npm, or it would not install)"
fi

[ $failures -eq 0 ] && echo "all JSON checks passed"
exit $failures
