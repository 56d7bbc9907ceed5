#!/usr/bin/python3
"""Writes COUNT karaoke songs for the backing-track benchmark (render_bench.sh).

    render_songs.py DIR COUNT [SECONDS] [DENSE]

Each song lasts about SECONDS (210 by default, a pop song's length) at 120
beats a minute and sounds as a karaoke arrangement does: a sung melody with
one syllable on each note (channel 0, "@T" title and artist, then the words as
text events), bass, chords on a piano, a string pad and drums (channel 10),
about ten voices at once. With DENSE, a harp (channel 5) adds that many
notes a second (480 at most), each sounding half the time to the next, for
songs of many events (render_length.sh). Songs are deterministic: song i depends on i alone.
Needs python3-mido.
"""
import random
import sys

import mido

PPQN = 480
WORDS = ["can", "ta ", "la ", "not", "te ", "ma", "re ", "ci", "e", "lo ", "a", "mo", "re ", "lu", "na "]


def song(path, index, seconds, dense):
    rng = random.Random(index)
    bars = max(2, seconds // 2)                # four beats of half a second
    midi = mido.MidiFile(ticks_per_beat=PPQN)
    words, melody, bass, piano, pad, drums = (mido.MidiTrack() for _ in range(6))
    words.append(mido.MetaMessage("set_tempo", tempo=500000))
    for text in ["@KMIDI KARAOKE FILE", "@TSong %04d" % index, "@TVersaro"]:
        words.append(mido.MetaMessage("text", text=text))
    for channel, track, program in [(1, bass, 33), (2, piano, 0), (3, pad, 48)]:
        track.append(mido.Message("program_change", channel=channel, program=program))
    word_at = 0
    root = 48
    for bar in range(bars):
        chord = [root + rng.choice([0, 5, 7, 9]) + step for step in (0, 4, 7)]
        bass.append(mido.Message("note_on", channel=1, note=chord[0] - 12, velocity=90))
        bass.append(mido.Message("note_off", channel=1, note=chord[0] - 12, time=4 * PPQN))
        for note in chord:
            pad.append(mido.Message("note_on", channel=3, note=note + 12, velocity=50))
        pad.append(mido.Message("note_off", channel=3, note=chord[0] + 12, time=4 * PPQN))
        for note in chord[1:]:
            pad.append(mido.Message("note_off", channel=3, note=note + 12))
        for beat in range(4):
            for note in chord:
                piano.append(mido.Message("note_on", channel=2, note=note, velocity=70))
            piano.append(mido.Message("note_off", channel=2, note=chord[0], time=PPQN))
            for note in chord[1:]:
                piano.append(mido.Message("note_off", channel=2, note=note))
            kick = 36 if beat % 2 == 0 else 38
            for note in [kick, 42]:
                drums.append(mido.Message("note_on", channel=9, note=note, velocity=100))
            drums.append(mido.Message("note_off", channel=9, note=kick, time=PPQN // 2))
            drums.append(mido.Message("note_off", channel=9, note=42))
            drums.append(mido.Message("note_on", channel=9, note=42, velocity=80))
            drums.append(mido.Message("note_off", channel=9, note=42, time=PPQN // 2))
        # The voice sings in every bar but each fourth: eighth and quarter notes.
        if bar % 4 == 3:
            melody.append(mido.Message("note_off", channel=0, note=0, time=4 * PPQN))   # a rest
            word_at += 4 * PPQN
            continue
        left = 4 * PPQN
        first = True
        while left > 0:
            length = min(left, rng.choice([PPQN // 2, PPQN, PPQN]))
            note = chord[0] + 12 + rng.choice([0, 2, 4, 5, 7])
            text = rng.choice(WORDS)
            if first and bar % 4 == 0:
                text = "/" + text
            words.append(mido.MetaMessage("text", text=text, time=word_at))
            word_at = length
            melody.append(mido.Message("note_on", channel=0, note=note, velocity=100))
            melody.append(mido.Message("note_off", channel=0, note=note, time=length))
            left -= length
            first = False
    midi.tracks += [words, melody, bass, piano, pad, drums]
    if dense:
        harp = mido.MidiTrack()
        harp.append(mido.Message("program_change", channel=5, program=46))
        step = 2 * PPQN / dense                # ticks between notes (a beat is half a second)
        length = max(1, int(step / 2))
        at = 0
        for i in range(bars * 2 * dense):
            start = round(i * step)
            harp.append(mido.Message("note_on", channel=5, note=60 + i % 24, velocity=60, time=start - at))
            harp.append(mido.Message("note_off", channel=5, note=60 + i % 24, time=length))
            at = start + length
        midi.tracks.append(harp)
    midi.save(path)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 210
    dense = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    if dense > PPQN:   # a note every two ticks at most: a tick apart, its end would pass the next start
        sys.exit("DENSE: at most %d notes a second" % PPQN)
    for i in range(count):
        song("%s/Song %04d.kar" % (folder, i), i, seconds, dense)


main()
