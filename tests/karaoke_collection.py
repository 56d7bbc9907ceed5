#!/usr/bin/python3
"""Writes a small karaoke collection for the singing-game check
(performous_test.sh): a steady song, one that changes tempo, and one with a
melisma and accented words, as .kar files carry them, each followed by a
verse, so that its words are enough to keep a text and to sing.
  karaoke_collection.py DIR
Prints a line for each song: its title, a tab, and the words as its notes
should sing them, each note's syllable followed by "|" (nothing before it for
a melisma's further notes) and each line's end by "/".
scripts/screenshot-performous writes its own song with song()."""
import sys

import mido

PPQN = 480

# title, [(tick, microseconds per quarter note)],
# [(tick, length, pitch, syllable or "" for a melisma's further notes, line end)]
FIXTURES = [
    ("Steady", [(0, 500000)],
     [(960, 480, 67, "Sing ", False), (1440, 480, 69, "a ", False), (1920, 900, 71, "song", True),
      (3840, 480, 72, "sing ", False), (4320, 960, 71, "it ", False), (5280, 960, 67, "loud", True)]),
    ("Tempo Changes", [(0, 500000), (1920, 652174), (3840, 400000)],
     [(960, 420, 62, "One ", False), (1440, 420, 64, "tem", False), (1920, 420, 65, "po ", True),
      (2400, 420, 67, "then ", False), (2880, 900, 69, "slow", True), (3840, 240, 71, "then ", False),
      (4080, 240, 72, "quick", True)]),
    ("Citt\u00e0 e melisma", [(0, 600000)],
     [(480, 240, 64, "Ah", False), (720, 240, 65, "", False), (960, 240, 67, "", False), (1200, 480, 65, "", True),
      (1920, 480, 64, "cit", False), (2400, 960, 62, "t\u00e0", True)]),
]


# A line of words after each song's own, on a note each, a quarter note apart.
VERSE = ["and ", "then ", "the ", "song ", "goes ", "on ", "with ", "words ", "enough ", "for ", "a ", "text ",
         "of ", "its ", "own ", "sung ", "note ", "by ", "note ", "to ", "the ", "very ", "last ", "end"]


def with_verse(notes):
    """The notes, then the verse, a half note after them."""
    at = max(tick + length for tick, length, _, _, _ in notes) + 2 * PPQN
    verse = [(at + i * PPQN, PPQN - 40, 60 + i % 7, text, i == len(VERSE) - 1) for i, text in enumerate(VERSE)]
    return notes + verse


def track(events):
    """A track from (tick, message) pairs, in time order."""
    out, at = mido.MidiTrack(), 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        out.append(message.copy(time=tick - at))
        at = tick
    return out


def song(title, tempos, notes):
    """Type 1, as karaoke files are: the tempo map, the words, the melody on
    channel 0 and a bass note under each of its notes on channel 1. The words
    are text events: "@K", "@T" title and "@T" artist, then one syllable on
    its note's tick, "\\" starting the first line and "/" each further one."""
    words = [(0, mido.MetaMessage("text", text=t)) for t in ["@KMIDI KARAOKE FILE", "@T" + title, "@TVersaro"]]
    mark = "\\"
    for tick, _, _, text, end in notes:
        if text:
            words.append((tick, mido.MetaMessage("text", text=mark + text)))
            mark = ""
        if end:
            mark = "/"
    melody, bass = [], []
    for tick, length, pitch, _, _ in notes:
        for events, channel, key, velocity in ((melody, 0, pitch, 100), (bass, 1, pitch - 24, 80)):
            events.append((tick, mido.Message("note_on", channel=channel, note=key, velocity=velocity)))
            events.append((tick + length, mido.Message("note_off", channel=channel, note=key)))
    tempo = [(tick, mido.MetaMessage("set_tempo", tempo=us)) for tick, us in tempos]
    end = max(tick + length for tick, length, _, _, _ in notes) + 2 * PPQN
    # The song's own code, Windows-1252, as most karaoke files have it.
    midi = mido.MidiFile(ticks_per_beat=PPQN, charset="cp1252")
    for events in (tempo, words, melody, bass):
        t = track(events)
        t.append(mido.MetaMessage("end_of_track", time=end - sum(m.time for m in t)))
        midi.tracks.append(t)
    return midi


def sung(notes):
    return "".join(text + "|" + ("/" if end else "") for _, _, _, text, end in notes)


def main():
    for title, tempos, notes in FIXTURES:
        notes = with_verse(notes)
        song(title, tempos, notes).save("%s/%s.kar" % (sys.argv[1], title))
        print("%s\t%s" % (title, sung(notes)))


if __name__ == "__main__":
    main()
