#!/usr/bin/python3
# Reads JSON written by versaro-cli --json: every object against the published
# schema (python3-jsonschema), through a JSON reader and back unchanged, each
# line's syllables making up its text, every singer one of the song's; and
# with --melody, each song's paired notes, their starts and ends, against its
# singer's melody in the song file as mido reads it.
# Usage: json_check.py SCHEMA [--melody] FILE.json|FILE.jsonl ...
import json
import sys

import jsonschema
import mido

from midi_seconds import seconds, tempo_map

WINDOW_MS = 1.5  # the JSON's milliseconds against mido's seconds


def note_ends(midi, changes, melody):
    """Each note-on of a melody line, (pitch, ms), with its end where mido sees
    one: its note-off, or a note-on of that pitch at velocity 0."""
    onsets, sounding = {}, {}
    tick = 0
    for msg in midi.tracks[melody["track"]]:
        tick += msg.time
        if msg.type not in ("note_on", "note_off") or msg.channel != melody["channel"]:
            continue
        ms = round(seconds(tick, changes, midi.ticks_per_beat) * 1000)
        if msg.type == "note_on" and msg.velocity > 0:
            onsets[(msg.note, ms)] = None
            sounding[msg.note] = (msg.note, ms)
        elif msg.note in sounding:
            onsets[sounding.pop(msg.note)] = ms
    return onsets


def first_singer(singer):
    return singer[0] if isinstance(singer, list) else singer


def melody_faults(song):
    """Each paired note must be a note-on of its singer's melody (the first
    singer's, for a syllable sung together) with that pitch, starting and
    ending when the note says."""
    midi = mido.MidiFile(song["file"], clip=True)
    faults = []
    # Generated songs whose words are lyric events of a note track are sung on
    # that track's channel 4 (3 counted from 0).
    for index, track in enumerate(midi.tracks):
        if any(m.type == "lyrics" for m in track) and any(m.type == "note_on" and m.channel == 3 for m in track):
            if song["melody"] != {"track": index, "channel": 3}:
                faults.append("%s: melody %r, not track %d channel 3" % (song["file"], song["melody"], index))
    if song["melody"] != song["singers"][0]["melody"]:
        faults.append("%s: the melody is not the lead's" % song["file"])
    changes = tempo_map(midi)
    melodies = [s["melody"] and note_ends(midi, changes, s["melody"]) for s in song["singers"]]
    for line in song["lines"]:
        for syllable in line["syllables"]:
            onsets = melodies[first_singer(syllable["singer"])]
            if syllable["notes"] and onsets is None:
                faults.append("%s: notes of a singer without a melody" % song["file"])
                continue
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


def singer_faults(name, song):
    """Every singer index is one of the song's, and a line's singers are those
    of its syllables."""
    faults = []
    count = len(song["singers"])
    as_set = lambda s: set(s) if isinstance(s, list) else {s}
    for line in song["lines"]:
        if not as_set(line["singer"]) <= set(range(count)):
            faults.append("%s: line singer %r of %d singers" % (name, line["singer"], count))
        sung = set()
        for syllable in line["syllables"]:
            sung |= as_set(syllable["singer"])
        if line["syllables"] and sung != as_set(line["singer"]):
            faults.append("%s: line singer %r, its syllables' %r" % (name, line["singer"], sorted(sung)))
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
            faults.extend(singer_faults(name, song))
            if check_melody:
                faults.extend(melody_faults(song))
    for fault in faults[:20]:
        print("FAIL", fault)
    print("%d songs, %d syllables on notes, %d faults" % (songs, paired, len(faults)))
    return 1 if faults or songs == 0 else 0


sys.exit(main())
