#!/usr/bin/env bash
# versaro-cli --ultrastar on generated songs: the synthesizer loaded only for
# a run that renders; a SoundFont cut in half refused before the first song;
# the signals left to the main thread by the workers; a song folder with its
# .txt and .ogg for each song with a melody, the .ogg read by ffprobe from
# the song's start to its last note and the notes' release, also where its
# tracks go on for 20 minutes more;
# distinct names for two songs of one title; a notice for a song without a
# melody, for one whose words are too few to keep, and for a FIFO and a song
# cut after its header; an error and no folder for a song that breaks before
# its last sung note; a song changed before its render rendered as read; a
# notice for folders another run wrote meanwhile; a file for DIR refused at
# the start; a folder link back up walked once; the status line on a
# terminal, and the notices summed up after it; a second run skips
# the complete folders and --overwrite=all redoes them; one worker or two
# write the same .txt; a run's memory does not grow with the collection;
# Ctrl-C during a run leaves only whole song folders, each listed, and no
# temporary folder; names too long for the disk cut to what it holds, and a
# name cut to one of the program's own temporary folders kept from being one;
# a temporary folder swapped for a link while its song renders gets nothing
# written where the link leads, and an error.
# Usage: ultrastar_test.sh PROGRAM SOUNDFONT
# Exits 77 (skipped) where the SoundFont is missing.
set -u
cli=$(realpath "$1")
font=$2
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
# asked ERR: waits (half a minute at most) until the run's standard error,
# ERR, holds its question.
asked() {
    for _ in $(seq 300); do
        grep -qF '[y/a/n/s]' "$1" && return
        sleep 0.1
    done
}
# The folders that are whole: the .txt closed by "E" and the .ogg not empty.
whole() {
    local d
    for d in "$1"/*/; do
        d=${d%/}
        local n=${d##*/}
        [ "$(tail -n 1 "$d/$n.txt" 2>/dev/null)" = E ] && [ -s "$d/$n.ogg" ] && echo "$n"
    done
}

# Short karaoke songs made by mido: "@T" title and artist, two lines of
# syllables on a melody (channel 0) with a melisma, enough words to keep a
# text, a bass note under each line (channel 1); the first SAME titles share
# one title. "No Tune.kar" has its words on no notes, "Few Words.kar" its
# melody under too few words to keep a text. With TAIL, each track goes on
# for that many seconds after the last note.
songs() {
    /usr/bin/python3 - "$@" <<'PY'
import os
import sys
import mido

def song(path, title, melody=True, few=False):
    midi = mido.MidiFile(ticks_per_beat=480)
    words, tune, bass = mido.MidiTrack(), mido.MidiTrack(), mido.MidiTrack()
    words.append(mido.MetaMessage("set_tempo", tempo=500000))
    for text in ["@KMIDI KARAOKE FILE", "@T" + title, "@TVersaro"]:
        words.append(mido.MetaMessage("text", text=text))
    syllables = ["\\Can", "ta ", "la ", "can", "zo", "ne ", "/di ", "un ", "ka", "ra", "o", "ke"]
    if not few:   # a word more after each word: a text long enough to keep
        syllables = [s + "la" * 9 + " " if s.endswith(" ") else s for s in syllables]
    at = 480
    for i, text in enumerate(syllables):
        words.append(mido.MetaMessage("text", text=text, time=at if i == 0 else 480))
    for i, _ in enumerate(syllables):
        pitch = 60 + i % 5
        start = at if i == 0 else 0
        if i == 4:   # a melisma: two notes on one syllable
            tune.append(mido.Message("note_on", note=pitch, velocity=90, time=start))
            tune.append(mido.Message("note_off", note=pitch, velocity=0, time=240))
            tune.append(mido.Message("note_on", note=pitch + 2, velocity=90, time=0))
            tune.append(mido.Message("note_off", note=pitch + 2, velocity=0, time=220))
        else:
            tune.append(mido.Message("note_on", note=pitch, velocity=90, time=start))
            tune.append(mido.Message("note_off", note=pitch, velocity=0, time=460))
        tune.append(mido.Message("note_off", note=0, velocity=0, time=20))
    for line in range(2):   # a long note under each line
        bass.append(mido.Message("note_on", channel=1, note=36, velocity=70, time=at if line == 0 else 0))
        bass.append(mido.Message("note_off", channel=1, note=36, velocity=0, time=2880))
    midi.tracks += [words, tune, bass] if melody else [words]
    tail = int(os.environ.get("TAIL", "0")) * 960   # ticks a second at 120 beats a minute
    for track in midi.tracks:
        track.append(mido.MetaMessage("end_of_track", time=tail))
    midi.save(path)

folder, count, same = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(count):
    song("%s/Song %02d.kar" % (folder, i), "Same" if i < same else "Title %02d" % i)
if same:
    song(folder + "/No Tune.kar", "No Tune", melody=False)
    song(folder + "/Few Words.kar", "Few Words", few=True)
PY
}
# The time of a song's last note event, by mido.
last_note() {
    /usr/bin/python3 -c '
import sys, mido
t = last = 0
for message in mido.MidiFile(sys.argv[1]):
    t += message.time
    if message.type in ("note_on", "note_off"):
        last = t
print(last)' "$1"
}
mkdir "$work/songs" "$work/many"
songs "$work/songs" 5 2

# The synthesizer is loaded when a run renders: a run of texts alone does not
# load its sixty libraries, and a run that cannot load it says so.
check "the program does not link FluidSynth or libsndfile" "" \
      "$(readelf -d "$cli" | grep -E 'NEEDED.*(fluidsynth|sndfile)')"
mkdir "$work/broken"
: >"$work/broken/libfluidsynth.so.3"
LD_LIBRARY_PATH="$work/broken" ultrastar --ultrastar="$work/none" "$work/songs" >/dev/null 2>"$work/err0.txt"
check "without the synthesizer: exit status 2" 2 $?
check "without the synthesizer: said" "versaro-cli: cannot load the synthesizer: " \
      "$(grep -o '^versaro-cli: cannot load the synthesizer: ' "$work/err0.txt")"
check "without the synthesizer: no folder" no "$([ -e "$work/none" ] && echo yes || echo no)"

# A SoundFont cut in half, its header intact, refuses the run before its
# first song, in one line of the program's own.
head -c "$(($(stat -L -c %s "$font") / 2))" "$font" >"$work/cut.sf2"
"$cli" --soundfont="$work/cut.sf2" --ultrastar="$work/cut-out" "$work/songs" >/dev/null 2>"$work/err0.txt"
check "a SoundFont cut in half: exit status 2" 2 $?
check "a SoundFont cut in half: said" "versaro-cli: not a SoundFont: $work/cut.sf2" "$(cat "$work/err0.txt")"

# A folder that cannot be made: why, from the system.
ultrastar --ultrastar=/proc/nope "$work/songs" >/dev/null 2>"$work/err0.txt"
check "folder not made: exit status 2" 2 $?
check "folder not made: why" "versaro-cli: cannot create the folder /proc/nope (no such file or folder)" \
      "$(cat "$work/err0.txt")"

# A file for the folder: refused at the start, in one message, as a folder
# that cannot be made.
: >"$work/a-file"
ultrastar --ultrastar="$work/a-file" "$work/songs" >/dev/null 2>"$work/err0.txt"
check "a file for the folder: exit status 2" 2 $?
check "a file for the folder: why, once" "versaro-cli: cannot create the folder $work/a-file (not a folder)" \
      "$(cat "$work/err0.txt")"

ultrastar --ultrastar="$work/out" --jobs=2 "$work/songs" >"$work/list.txt" 2>"$work/err.txt"
check "run: exit status 0" 0 $?
check "run: a notice for the song without a melody" \
      "NOTICE: no melody in the file $work/songs/No Tune.kar, so no song folder" \
      "$(grep -F 'No Tune' "$work/err.txt")"
check "run: a notice for the song whose words are too few to keep" \
      "NOTICE: no words in the file $work/songs/Few Words.kar, so no song folder" \
      "$(grep -F 'Few Words' "$work/err.txt")"
check "run: a folder for every song with a melody" 5 "$(wc -l <"$work/list.txt")"
check "run: the folders listed, no other entry" "$(sed "s|^$work/out/||" "$work/list.txt" | sort)" \
      "$(entries "$work/out" | sort)"
check "run: every folder whole" "$(entries "$work/out" | sort)" "$(whole "$work/out" | sort)"
check "run: two songs of one title, two folders" 1 "$(entries "$work/out" | grep -c ' (2)$')"
check "run: the audio named in the .txt" 5 "$(cat "$work/out"/*/*.txt | grep -c '^#AUDIO:.*\.ogg$')"
check "run: the folders named after artist and title" 5 \
      "$(entries "$work/out" | grep -c '^Versaro - \(Same\|Title\)')"

# The audio as another program reads it: ffprobe finds Ogg Vorbis from the
# song's time 0 to its last note (every song here is as the first), and at
# most the notes' release of 3 s after it; so too for songs whose tracks go
# on for 20 minutes after their last note.
mkdir "$work/tails"
TAIL=1200 songs "$work/tails" 2 0
ultrastar --ultrastar="$work/tails-out" "$work/tails" >/dev/null 2>&1
check "tracks 20 minutes past the last note: a folder for each song" 2 "$(whole "$work/tails-out" | wc -l)"
last=$(last_note "$work/songs/Song 00.kar")
check "the tracks of the songs with a tail go on for 20 minutes" yes \
      "$(/usr/bin/python3 -c 'import mido, sys; print("yes" if mido.MidiFile(sys.argv[1]).length > 1200 else "no")' \
                         "$work/tails/Song 00.kar")"
for ogg in "$work/out"/*/*.ogg "$work/tails-out"/*/*.ogg; do
    who="${ogg##*/}: "
    check "ffprobe reads Vorbis" vorbis \
          "$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$ogg")"
    duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$ogg")
    check "from the start to the last note ($last s) and at most 3 s more: $duration s" yes \
          "$(awk -v a="$duration" -v b="$last" 'BEGIN { print (a >= b && a <= b + 3.1) ? "yes" : "no" }')"
done
who=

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

# Files that are no songs: a FIFO is not waited on but named as unreadable, a
# song cut after its header has no words; neither gets a folder.
mkdir "$work/odd"
mkfifo "$work/odd/pipe.kar"
printf 'MThd\0\0\0\6\0\1\0\1\1\340' >"$work/odd/cut.kar"
timeout 60 "$cli" --soundfont="$font" --ultrastar="$work/odd-out" "$work/odd" >"$work/list5.txt" 2>"$work/err5.txt"
check "odd files: exit status 1" 1 $?
check "odd files: the FIFO cannot be read" "ERROR: cannot read the file $work/odd/pipe.kar" \
      "$(grep -F pipe "$work/err5.txt")"
check "odd files: the cut song has no words" "NOTICE: no words in the file $work/odd/cut.kar, so no song folder" \
      "$(grep -F cut "$work/err5.txt")"
check "odd files: no folder" "" "$(cat "$work/list5.txt"; ls -A "$work/odd-out" 2>/dev/null)"

# A song that breaks before its last sung note: its bass track ends inside
# its first note, which FluidSynth does not read past, while the words and
# the melody before it are whole. Its backing track would stop before the
# words do: it gets no folder, and an error that says so.
mkdir "$work/broken-song"
songs "$work/broken-song" 1 0
/usr/bin/python3 - "$work/broken-song/Song 00.kar" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
bass = data.rindex(b"MTrk")
note = data.index(b"\x91\x24", bass)   # the bass's first note-on, channel 1, key 36
open(path, "wb").write(data[:note + 2])
PY
ultrastar --ultrastar="$work/broken-out" "$work/broken-song" >"$work/list8.txt" 2>"$work/err8.txt"
check "a song broken before its last sung note: exit status 1" 1 $?
check "a song broken before its last sung note: said" \
      "ERROR: the backing track of the file $work/broken-song/Song 00.kar ends at 0:00, before its last word at 0:06, so no song folder" \
      "$(grep -F 'Song 00' "$work/err8.txt")"
check "a song broken before its last sung note: no folder" "" "$(cat "$work/list8.txt"; ls -A "$work/broken-out")"

# A folder link back up: its songs are walked once, as the run of texts walks
# them, not once for each way round the loop.
mkdir -p "$work/loop/below"
songs "$work/loop/below" 1 0
ln -s .. "$work/loop/below/up"
ultrastar --ultrastar="$work/loop-out" -r "$work/loop" >"$work/list7.txt" 2>/dev/null
check "a link back up: exit status 0" 0 $?
check "a link back up: one folder for its one song" "Versaro - Title 00" "$(entries "$work/loop-out")"

# A song read, then changed before its render: while the run asks about a
# later song's folder, the earlier song's file gets other words and another
# bass. Its folder holds the song as it was read, its words and its audio, as
# a run before the change wrote them.
mkdir "$work/again"
songs "$work/again" 2 0
ultrastar --ultrastar="$work/again-before" "$work/again" >/dev/null 2>&1
mv "$work/again/Song 00.kar" "$work/Song 00.kar"
ultrastar --ultrastar="$work/again-out" "$work/again" >/dev/null 2>&1
mv "$work/Song 00.kar" "$work/again/Song 00.kar"
mkfifo "$work/answers"
ultrastar --ultrastar="$work/again-out" --overwrite=ask "$work/again" <"$work/answers" >"$work/list6.txt" \
    2>"$work/err6.txt" &
run_pid=$!
exec 7>"$work/answers"
asked "$work/err6.txt"
/usr/bin/python3 - "$work/again/Song 00.kar" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
open(path, "wb").write(data.replace(b"\\Can", b"\\Xan").replace(b"\x91\x24", b"\x91\x30"))
PY
echo n >&7
exec 7>&-
wait "$run_pid"
check "changed before its render: exit status 0" 0 $?
run_pid=
audio() { ffmpeg -v error -i "$1" -f md5 - 2>&1; }
changed="Versaro - Title 00"
check "changed before its render: the song as read listed" "$work/again-out/$changed" "$(cat "$work/list6.txt")"
check "changed before its render: the words and notes as read" "" \
      "$(diff "$work/again-before/$changed/$changed.txt" "$work/again-out/$changed/$changed.txt")"
check "changed before its render: the audio as read" "$(audio "$work/again-before/$changed/$changed.ogg")" \
      "$(audio "$work/again-out/$changed/$changed.ogg")"
check "changed before its render: the change is another song" yes \
      "$(ultrastar --ultrastar="$work/again-after" "$work/again" >/dev/null 2>&1
         [ "$(audio "$work/again-after/$changed/$changed.ogg")" != "$(audio "$work/again-out/$changed/$changed.ogg")" ] &&
         grep -q Xan "$work/again-after/$changed/$changed.txt" && echo yes)"

# Two runs at once into one folder: while one run asks about its last song's
# folder, another writes the folders of all. The first finds them whole when
# it renders: written meanwhile, which it says in a notice, not an error.
mkdir "$work/twice" "$work/twice-last"
songs "$work/twice" 3 0
cp "$work/twice/Song 02.kar" "$work/twice-last/"
ultrastar --ultrastar="$work/twice-out" "$work/twice-last" >/dev/null 2>&1
ultrastar --ultrastar="$work/twice-out" --overwrite=ask "$work/twice" <"$work/answers" >"$work/list9.txt" \
    2>"$work/err9.txt" &
run_pid=$!
exec 7>"$work/answers"
asked "$work/err9.txt"
ultrastar --ultrastar="$work/twice-out" "$work/twice" >"$work/list10.txt" 2>/dev/null
check "two runs at once: the second writes the folders" 2 "$(wc -l <"$work/list10.txt")"
echo n >&7
exec 7>&-
wait "$run_pid"
check "two runs at once: the first ends with exit status 0" 0 $?
run_pid=
check "two runs at once: the first lists none" "" "$(cat "$work/list9.txt")"
check "two runs at once: the first says what happened" \
      "NOTICE: the song folder $work/twice-out/Versaro - Title 00 was written meanwhile by another run, and stays as it is
NOTICE: the song folder $work/twice-out/Versaro - Title 01 was written meanwhile by another run, and stays as it is" \
      "$(grep -o 'NOTICE: .*\|ERROR: .*' "$work/err9.txt" | sort)"
check "two runs at once: every folder whole" 3 "$(whole "$work/twice-out" | wc -l)"

# One worker or two: the same songs.
ultrastar --ultrastar="$work/one" --jobs=1 "$work/songs" >/dev/null 2>&1
check "--jobs=1 and --jobs=2: the same .txt" "" \
      "$(diff -r -x '*.ogg' "$work/one" "$work/out")"

# Ctrl-C as the first song is listed: the run stops as any run does, its list
# names only whole folders, and no temporary folder is left.
songs "$work/many" 12 0

# On a terminal the status line counts the songs done of the total and the
# time left, and is cleared before each folder is listed.
script -qec "'$cli' --soundfont='$font' --ultrastar='$work/shown' --jobs=2 '$work/many'" /dev/null </dev/null \
    | tr '\r' '\n' >"$work/terminal.txt"
check "status line: from none done" yes "$(grep -q '^songs: 0 of 12  time left: ?$' "$work/terminal.txt" && echo yes)"
check "status line: to all done" yes "$(grep -q '^songs: 12 of 12  time left: 0:00$' "$work/terminal.txt" && echo yes)"
check "status line: the time left, once a song is done" yes \
      "$(grep -Eq '^songs: [1-9][0-9]* of 12  time left: [0-9]+:[0-5][0-9]$' "$work/terminal.txt" && echo yes)"
check "status line: every folder listed on a line of its own" 12 \
      "$(grep -c "^$work/shown/Versaro - Title [0-9]*\$" "$work/terminal.txt")"

# On a terminal the notices do not scroll past the status line: each kind is
# one line at the end, with the count and the first three names.
mkdir "$work/noticed"
songs "$work/noticed" 1 1
for i in 1 2 3; do cp "$work/noticed/No Tune.kar" "$work/noticed/No Tune $i.kar"; done
script -qec "'$cli' --soundfont='$font' --ultrastar='$work/noticed-out' '$work/noticed'" /dev/null </dev/null \
    | tr '\r' '\n' >"$work/terminal2.txt"
check "terminal: no notice of its own for a song" "" "$(grep -F 'in the file' "$work/terminal2.txt")"
check "terminal: the notices summed up" \
      "NOTICE: no song folder for the songs without words: 1 (Few Words.kar)
NOTICE: no song folder for the songs without a melody: 4 (No Tune 1.kar, No Tune 2.kar, No Tune 3.kar, ...)" \
      "$(grep -F 'NOTICE' "$work/terminal2.txt")"

# A run holds the bytes of one song a worker, not the collection's: twelve
# songs in 400 MB of address space (read into room for the largest song at
# once, each song took 64 MB, and the run ran out).
(ulimit -v 400000 && ultrastar --ultrastar="$work/held" --jobs=2 "$work/many" >/dev/null 2>"$work/err-held.txt")
check "twelve songs in 400 MB: exit status 0" 0 $?
check "twelve songs in 400 MB: every folder whole" 12 "$(whole "$work/held" | wc -l)"
# Each song waits for its render with the bytes read, but the songs waiting
# hold 64 MB or so, not the collection: six songs of 48 MB each (a chunk
# after their tracks that no player reads) in 400 MB of address space, where
# all of them held at once would need 600 MB.
mkdir "$work/big"
songs "$work/big" 6 0
for song in "$work/big"/*.kar; do
    /usr/bin/python3 -c '
import sys
pad = 48 << 20
with open(sys.argv[1], "ab") as f:
    f.write(b"XXXX" + pad.to_bytes(4, "big"))
    f.truncate(f.tell() + pad)' "$song"
done
(ulimit -v 400000 && ultrastar --ultrastar="$work/big-out" --jobs=2 "$work/big" >/dev/null 2>"$work/err-big.txt")
check "six songs of 48 MB in 400 MB: exit status 0, no error" "0 " "$? $(grep -v '^Total' "$work/err-big.txt")"
check "six songs of 48 MB in 400 MB: every folder whole" 6 "$(whole "$work/big-out" | wc -l)"
"$cli" --soundfont="$font" --ultrastar="$work/stopped" --jobs=1 "$work/many" >"$work/list4.txt" 2>"$work/err4.txt" &
run_pid=$!
while kill -0 "$run_pid" 2>/dev/null && [ ! -s "$work/list4.txt" ]; do sleep 0.1; done
# The signals are the main thread's: every other thread of the run blocks
# SIGINT (bit 2 of its mask).
threads=$(for task in /proc/"$run_pid"/task/*; do
              [ "${task##*/}" = "$run_pid" ] || awk '/^SigBlk/ { print $2 }' "$task/status" 2>/dev/null
          done)
check "Ctrl-C: a worker under way" yes "$([ -n "$threads" ] && echo yes)"
check "Ctrl-C: every thread but the main one blocks SIGINT" "" \
      "$(for mask in $threads; do [ $((0x$mask & 2)) -ne 0 ] || echo "$mask"; done)"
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

# Ctrl-C while MP3+G songs and videos render: only whole ones, each listed, and
# no temporary folder left.
for kind in mp3g video; do
    "$cli" --soundfont="$font" --$kind="$work/stopped-$kind" --video-size=160x90 --jobs=1 "$work/many" \
        >"$work/list-$kind.txt" 2>/dev/null &
    run_pid=$!
    while kill -0 "$run_pid" 2>/dev/null && [ ! -s "$work/list-$kind.txt" ]; do sleep 0.1; done
    kill -INT "$run_pid"
    wait "$run_pid"
    status=$?
    run_pid=
    listed=$(sed "s|^$work/stopped-$kind/||; s|\.mp[34]\$||" "$work/list-$kind.txt" | sort)
    check "Ctrl-C, --$kind: exits as a stopped run, before the last song" "130 yes" \
          "$status $([ "$(wc -l <"$work/list-$kind.txt")" -lt 12 ] && echo yes)"
    files=$([ $kind = mp3g ] && echo 2 || echo 1)
    check "Ctrl-C, --$kind: the songs listed, each whole, nothing else" \
          "$listed $(($(wc -l <"$work/list-$kind.txt") * files))" \
          "$(entries "$work/stopped-$kind" | sed 's/\.\(mp3\|cdg\|mp4\)$//' | sort -u) $(entries "$work/stopped-$kind" | wc -l)"
done

# Names: an artist of 45 katakana and a title of 40 hiragana, 258 bytes, cut
# between characters so that the folder's files, with ".txt" and ".ogg", hold
# the 255 bytes that Linux allows; an artist that, once cut to 100 units and
# rid of its trailing dots and spaces (and of a DEL before it), is the name
# of a temporary folder gets a '_' before it, so that a later run into DIR,
# a day on, leaves it.
mkdir "$work/names"
ka=$(printf '\xE3\x82\xAB%.0s' $(seq 45))
a=$(printf '\xE3\x81\x82%.0s' $(seq 40))
/usr/bin/python3 "$here/named_songs.py" "$work/names" "$a" "$ka" \
    Victim $'\x7F'".versaro-TAG-999999999-0.tmp$(printf ' .%.0s' $(seq 60))x"
ultrastar --ultrastar="$work/names-out" "$work/names" >"$work/list9.txt" 2>"$work/err9.txt"
check "long names: exit status 0, no error" "0 " "$? $(grep -v '^Total' "$work/err9.txt")"
long="$ka - ${a%$(printf '\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82')}"
check "long names: cut to 249 bytes between characters, listed" "$work/names-out/$long" \
      "$(grep -F "$ka" "$work/list9.txt")"
check "long names: the folder whole" "$long" "$(whole "$work/names-out" | grep -F "$ka")"
check "a temporary folder's name: kept from being one" "_.versaro-TAG-999999999-0.tmp" \
      "$(entries "$work/names-out" | grep -F versaro)"
touch -d '2 days ago' "$work/names-out/_.versaro-TAG-999999999-0.tmp"
ultrastar --ultrastar="$work/names-out" --overwrite=none "$work/songs" >/dev/null 2>&1
check "a temporary folder's name: left by a later run" "_.versaro-TAG-999999999-0.tmp" \
      "$(whole "$work/names-out" | grep -F versaro)"

# Someone who may write in DIR moves the temporary folder away as soon as it
# is made (inotify tells when) and puts a link to another folder, which holds
# a song folder's audio, under its name. The watcher gives up after a minute,
# so that a run that makes no folder leaves none waiting.
mkdir "$work/swap" "$work/swap-out" "$work/outside"
/usr/bin/python3 "$here/named_songs.py" "$work/swap" Victim Band
printf victim >"$work/outside/Band - Victim.ogg"
exec {watcher}< <(timeout 60 /usr/bin/python3 - "$work/swap-out" "$work/outside" "$work/moved" <<'PY'
import ctypes, os, struct, sys
IN_CREATE, IN_ISDIR = 0x100, 0x40000000
folder, outside, moved = sys.argv[1:4]
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init1(0)
libc.inotify_add_watch(fd, folder.encode(), IN_CREATE)
print("watching", flush=True)
while True:
    events = os.read(fd, 4096)
    at = 0
    while at < len(events):
        _, mask, _, n = struct.unpack_from("iIII", events, at)
        name = events[at + 16:at + 16 + n].rstrip(b"\0").decode()
        at += 16 + n
        if mask & IN_ISDIR and name.startswith(".versaro-"):
            os.rename(os.path.join(folder, name), moved)
            os.symlink(outside, os.path.join(folder, name))
            sys.exit(0)
PY
)
read -r -u "$watcher" _
ultrastar --ultrastar="$work/swap-out" "$work/swap" >"$work/list10.txt" 2>"$work/err10.txt"
check "a folder swapped for a link: exit status 1" 1 $?
exec {watcher}<&-
check "a folder swapped for a link: said" \
      "ERROR: the song folder $work/swap-out/Band - Victim is not written: its temporary folder was moved or replaced meanwhile" \
      "$(grep '^ERROR' "$work/err10.txt")"
check "a folder swapped for a link: nothing written where it leads" "Band - Victim.ogg kept" \
      "$(entries "$work/outside") $(printf victim | cmp -s - "$work/outside/Band - Victim.ogg" && echo kept)"
check "a folder swapped for a link: nothing listed, the song's files gone from the folder moved" "" \
      "$(cat "$work/list10.txt"; entries "$work/moved")"

# MP3+G songs for karaoke hosts: a pair in DIR for each song with a melody,
# listed by its .mp3, the .mp3 an MP3 of the song's length and the .cdg
# whole packets for as long, which FFmpeg decodes and whose words are drawn
# once the song sings; the song without a melody gets a notice and no file; a
# second run leaves the pairs, --overwrite=all writes them again; no run
# writes both kinds.
ultrastar --mp3g="$work/pairs" "$work/songs" >"$work/list-pairs.txt" 2>"$work/err-pairs.txt"
check "MP3+G: exit status 0" 0 $?
check "MP3+G: each song's pair, listed by its .mp3" \
      "$(for n in "Versaro - Same" "Versaro - Same (2)" "Versaro - Title 02" "Versaro - Title 03" "Versaro - Title 04"; do
             echo "$work/pairs/$n.mp3"; done | sort)" "$(sort "$work/list-pairs.txt")"
check "MP3+G: the pairs alone in DIR" 10 "$(entries "$work/pairs" | grep -c '\.\(mp3\|cdg\)$')$(entries "$work/pairs" | grep -v '\.\(mp3\|cdg\)$')"
check "MP3+G: the song without a melody told, and given nothing" \
      "NOTICE: no melody in the file $work/songs/No Tune.kar, so no MP3+G song" "$(grep -F 'No Tune' "$work/err-pairs.txt")"
pair="$work/pairs/Versaro - Title 02"
check "MP3+G: the audio an MP3" mp3 "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$pair.mp3")"
# The graphics go on for the last line's clearing, two seconds at most.
check "MP3+G: the graphics whole packets, as long as the audio" yes \
      "$(/usr/bin/python3 -c '
import sys
size, audio = int(sys.argv[1]), float(sys.argv[2])
cdg = size / 24 / 300
print("yes" if size % 24 == 0 and audio - 0.1 < cdg < audio + 2.5 else "no: %.2f s, %.2f s" % (cdg, audio))' \
         "$(stat -c %s "$pair.cdg")" "$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$pair.mp3")")"
check "MP3+G: FFmpeg decodes the graphics" "" "$(ffmpeg -v error -i "$pair.cdg" -f null - 2>&1)"
frame() { ffmpeg -v error -ss "$2" -i "$1" -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null | md5sum; }
check "MP3+G: the words drawn once the song sings" yes \
      "$([ "$(frame "$pair.cdg" 0.1)" != "$(frame "$pair.cdg" 3)" ] && echo yes)"
before=$(stat -c %Y%N "$work/pairs"/*)
ultrastar --mp3g="$work/pairs" --overwrite=none "$work/songs" >/dev/null 2>"$work/err-pairs2.txt"
check "MP3+G again: the pairs left as they are" "Total MP3+G songs written: 0 same" \
      "$(grep Total "$work/err-pairs2.txt") $([ "$before" = "$(stat -c %Y%N "$work/pairs"/*)" ] && echo same)"
ultrastar --mp3g="$work/pairs" --overwrite=all "$work/songs" >/dev/null 2>"$work/err-pairs3.txt"
check "MP3+G again, --overwrite=all: written again, nothing else left" "Total MP3+G songs written: 5 10" \
      "$(grep Total "$work/err-pairs3.txt") $(entries "$work/pairs" | wc -l)"
ultrastar --mp3g="$work/zips" --zip "$work/songs" >"$work/list-zips.txt" 2>/dev/null
check "MP3+G --zip: one .zip a song, listed, nothing else" "5 5 5" \
      "$(wc -l <"$work/list-zips.txt") $(grep -c '\.zip$' "$work/list-zips.txt") $(entries "$work/zips" | grep -c '\.zip$')"
check "MP3+G --zip: the pair's two files in it, whole, as a pair gets them" "ok" \
      "$(unzip -tq "$work/zips/Versaro - Title 02.zip" >/dev/null &&
         unzip -p "$work/zips/Versaro - Title 02.zip" "Versaro - Title 02.cdg" | cmp -s - "$pair.cdg" &&
         [ "$(unzip -Z1 "$work/zips/Versaro - Title 02.zip" | tr '\n' ' ')" = "Versaro - Title 02.mp3 Versaro - Title 02.cdg " ] &&
         echo ok)"
ultrastar --mp3g="$work/zips" --zip --overwrite=none "$work/songs" 2>&1 >/dev/null | grep -q "Total MP3+G songs written: 0"
check "MP3+G --zip again: the .zip files whole, left as they are" 0 $?
ultrastar --mp3g="$work/pairs" --ultrastar="$work/both" "$work/songs" >/dev/null 2>"$work/err-both.txt"
check "MP3+G and song folders in one run: refused" "2 versaro-cli: --ultrastar=$work/both is not used with --ultrastar" \
      "$? $(head -n 1 "$work/err-both.txt")"
ultrastar --ultrastar="$work/zipped-folders" --zip "$work/songs" >/dev/null 2>"$work/err-zip.txt"
check "--zip with song folders: refused" "2 versaro-cli: --zip is not used with --ultrastar" \
      "$? $(head -n 1 "$work/err-zip.txt")"

# Karaoke videos: an .mp4 for each song with a melody, H.264 and AAC of the
# size asked, as long as the backing track, its first syllable's sweep seen
# between two frames of its time; a video where FFmpeg cannot be found is an
# error, and no file.
ultrastar --video="$work/videos" --video-size=320x180 "$work/songs" >"$work/list-videos.txt" 2>"$work/err-videos.txt"
check "video: exit status 0" 0 $?
check "video: each song's .mp4, listed" \
      "$(for n in "Versaro - Same" "Versaro - Same (2)" "Versaro - Title 02" "Versaro - Title 03" "Versaro - Title 04"; do
             echo "$work/videos/$n.mp4"; done | sort)" "$(sort "$work/list-videos.txt")"
check "video: the videos alone in DIR" 5 "$(entries "$work/videos" | wc -l)"
check "video: the song without a melody told" \
      "NOTICE: no melody in the file $work/songs/No Tune.kar, so no video" "$(grep -F 'No Tune' "$work/err-videos.txt")"
video="$work/videos/Versaro - Title 02.mp4"
check "video: H.264 of the size asked, and AAC" "h264,320,180 aac" \
      "$(ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 "$video" | tr '\n' ' ' | sed 's/ $//')"
check "video: as long as the backing track" yes \
      "$(/usr/bin/python3 -c 'import sys; print("yes" if abs(float(sys.argv[1]) - float(sys.argv[2])) < 0.5 else sys.argv[1:])' \
         "$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video")" \
         "$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$pair.mp3")")"
check "video: the first syllable sweeps, from 0.5 to 1 s" yes \
      "$([ "$(frame "$video" 0.6)" != "$(frame "$video" 0.9)" ] && echo yes)"
mkdir "$work/nopath"
PATH="$work/nopath" "$cli" --soundfont="$font" --video="$work/novideo" "$work/songs" >/dev/null 2>"$work/err-novideo.txt"
check "video without FFmpeg: exit status 1, said, no file" \
      "1 ERROR: FFmpeg cannot make the video $work/novideo/Versaro - Title 02 (No such file or directory) 0" \
      "$? $(grep -F 'Title 02' "$work/err-novideo.txt") $(entries "$work/novideo" | wc -l)"
mkdir "$work/failing"
printf '#!/bin/sh\nexit 3\n' >"$work/failing/ffmpeg" && chmod +x "$work/failing/ffmpeg"
PATH="$work/failing" "$cli" --soundfont="$font" --video="$work/failedvideo" "$work/songs" >/dev/null 2>"$work/err-failed.txt"
check "video where FFmpeg fails: exit status 1, its status said, no file" \
      "1 ERROR: FFmpeg cannot make the video $work/failedvideo/Versaro - Title 02 (exit status 3) 0" \
      "$? $(grep -F 'Title 02' "$work/err-failed.txt") $(entries "$work/failedvideo" | wc -l)"

[ $failures -eq 0 ] && echo "all ultrastar checks passed"
exit $failures
