#!/usr/bin/python3
"""Writes a karaoke song for each title and artist given, to test the names of
song folders: its "@T" lines in UTF-8, and a line of words, enough to keep a
text, each on a note of the melody (channel 0).
  named_songs.py DIR TITLE ARTIST [TITLE ARTIST ...]
The songs are DIR/Named 00.kar, DIR/Named 01.kar, ..."""
import sys

import mido

LINE = ["Can", "ta ", "la ", "can", "zo", "ne ", "di ", "un ", "ka", "ra", "o", "ke ", "con ", "pa", "ro", "le ",
        "a ", "ba", "sta", "nza ", "per ", "un ", "te", "sto "]
WORDS = ["\\" + LINE[0]] + LINE[1:] + ["/" + LINE[0]] + LINE[1:]


def utf8(text):
    """The text's UTF-8 bytes as mido writes a text event's characters, one byte each."""
    return text.encode("utf-8").decode("latin-1")


def song(path, title, artist):
    midi = mido.MidiFile(ticks_per_beat=480)
    words, tune = mido.MidiTrack(), mido.MidiTrack()
    words.append(mido.MetaMessage("set_tempo", tempo=500000))
    for text in ["@KMIDI KARAOKE FILE", "@T" + utf8(title), "@T" + utf8(artist)]:
        words.append(mido.MetaMessage("text", text=text))
    for i, text in enumerate(WORDS):
        words.append(mido.MetaMessage("text", text=text, time=480))
        tune.append(mido.Message("note_on", note=60 + i % 5, velocity=90, time=480 if i == 0 else 20))
        tune.append(mido.Message("note_off", note=60 + i % 5, velocity=0, time=460))
    midi.tracks += [words, tune]
    for track in midi.tracks:
        track.append(mido.MetaMessage("end_of_track", time=0))
    midi.save(path)


folder, names = sys.argv[1], sys.argv[2:]
for i in range(0, len(names) - 1, 2):
    song("%s/Named %02d.kar" % (folder, i // 2), names[i], names[i + 1])
