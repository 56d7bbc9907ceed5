#!/usr/bin/python3
# Reads JSON written by versaro-cli --json: every object against the published
# schema (python3-jsonschema), through a JSON reader and back unchanged, each
# line's syllables making up its text; and with --melody, each song's paired
# notes, their starts and ends, against the song file as mido reads it.
# Usage: json_check.py SCHEMA [--melody] FILE.json|FILE.jsonl ...
import json
import sys

import jsonschema
import mido

from midi_seconds import seconds, tempo_map

WINDOW_MS = 1.5  # the JSON's milliseconds against mido's seconds


def melody_faults(song):
    """Each paired note must be a note-on of the melody's track and channel
    with that pitch, starting and ending when the note says."""
    midi = mido.MidiFile(song["file"], clip=True)
    faults = []
    # Generated songs whose words are lyric events of a note track are sung on
    # that track's channel 4 (3 counted from 0).
    for index, track in enumerate(midi.tracks):
        if any(m.type == "lyrics" for m in track) and any(m.type == "note_on" and m.channel == 3 for m in track):
            if song["melody"] != {"track": index, "channel": 3}:
                faults.append("%s: melody %r, not track %d channel 3" % (song["file"], song["melody"], index))
    if song["melody"] is None:
        return faults
    changes = tempo_map(midi)
    track = midi.tracks[song["melody"]["track"]]
    channel = song["melody"]["channel"]
    # Each note-on of the line, with its end where mido sees one: its
    # note-off, or a note-on of that pitch at velocity 0.
    onsets, sounding = {}, {}
    tick = 0
    for msg in track:
        tick += msg.time
        if msg.type not in ("note_on", "note_off") or msg.channel != channel:
            continue
        ms = round(seconds(tick, changes, midi.ticks_per_beat) * 1000)
        if msg.type == "note_on" and msg.velocity > 0:
            onsets[(msg.note, ms)] = None
            sounding[msg.note] = (msg.note, ms)
        elif msg.note in sounding:
            onsets[sounding.pop(msg.note)] = ms
    for line in song["lines"]:
        for syllable in line["syllables"]:
            for note in syllable["notes"]:
                ms = round(note["start"] * 1000)
                on = next(((note["pitch"], ms + d) for d in (-1, 0, 1) if (note["pitch"], ms + d) in onsets), None)
                if on is None:
                    faults.append("%s: no note-on %d at %.3f s" % (song["file"], note["pitch"], note["start"]))
                elif onsets[on] is not None and abs(note["end"] * 1000 - onsets[on]) > WINDOW_MS:
                    faults.append("%s: note %d at %.3f s ends at %.3f s, not %.3f s" % (
                        song["file"], note["pitch"], note["start"], note["end"], onsets[on] / 1000))
                if abs(note["start"] - syllable["start"]) > 0.0305 and note is syllable["notes"][0]:
                    faults.append("%s: first note %.3f s from its syllable" % (song["file"], note["start"]))
    return faults


def main():
    schema = json.load(open(sys.argv[1]))
    validator = jsonschema.Draft202012Validator(schema)
    args = sys.argv[2:]
    check_melody = args[:1] == ["--melody"]
    if check_melody:
        args = args[1:]
    faults, songs, paired = [], 0, 0
    for name in args:
        with open(name, "rb") as f:
            raw = f.read()
        for text in raw.decode("utf-8").splitlines():
            song = json.loads(text)
            songs += 1
            for error in validator.iter_errors(song):
                faults.append("%s: %s" % (name, error.message))
            if json.loads(json.dumps(song, ensure_ascii=False)) != song:
                faults.append("%s: not the same through a JSON reader" % name)
            for line in song["lines"]:
                if line["syllables"] and "".join(s["text"] for s in line["syllables"]) != line["text"]:
                    faults.append("%s: syllables are not the line %r" % (name, line["text"]))
                paired += sum(1 for s in line["syllables"] if s["notes"])
            if check_melody:
                faults.extend(melody_faults(song))
    for fault in faults[:20]:
        print("FAIL", fault)
    print("%d songs, %d syllables on notes, %d faults" % (songs, paired, len(faults)))
    return 1 if faults or songs == 0 else 0


sys.exit(main())
