#!/usr/bin/python3
"""Each syllable's notes, as versaro-cli --print --json gives them, against an
independent reading of the same songs by mido.

    /usr/bin/python3 bench/pairing_check.py [--cli PATH] [--verbose] SONG_OR_FOLDER...

Folders are searched below for .mid and .kar files. For every song it prints,
and then over all of them:
- whether a melody (track, channel) was found;
- the syllables that are not blank and have a note; XF files also sing "----" for
  their count-in, which no note carries, so the share is also given without;
- first note: the syllable's first note is a note-on of that pitch on the
  melody's track and channel, starting within 30 ms of the note's start;
- end: the syllable ends where mido ends that note-on (its note-off, or a
  note-on at velocity 0), or at the next syllable's start where that comes
  first, within 1 ms;
- <end>: the closing stamp of each line of --lrc=words whose last syllable has
  a note is that syllable's end, to the hundredth of a second.
"""
import json
import os
import re
import subprocess
import sys

import mido

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from midi_seconds import seconds, tempo_map

ON_WINDOW = 0.0305   # 30 ms, and the half millisecond of the JSON's rounding
END_WINDOW = 0.001


def song_paths(args):
    for arg in args:
        if os.path.isdir(arg):
            for folder, _, names in sorted(os.walk(arg)):
                for name in sorted(names):
                    if name.lower().endswith((".mid", ".kar")):
                        yield os.path.join(folder, name)
        else:
            yield arg


def seconds_of(midi):
    """Tick to seconds through the tempo map of every track."""
    changes = tempo_map(midi)
    return lambda tick: seconds(tick, changes, midi.ticks_per_beat)


def notes_of(track, channel, seconds):
    """(pitch, start, end) of each note-on; a note-off ends the earliest of its pitch still sounding."""
    sounding, notes, tick = {}, [], 0
    for msg in track:
        tick += msg.time
        if msg.type not in ("note_on", "note_off") or msg.channel != channel:
            continue
        if msg.type == "note_on" and msg.velocity > 0:
            note = [msg.note, seconds(tick), None]
            sounding.setdefault(msg.note, []).append(note)
            notes.append(note)
        elif sounding.get(msg.note):
            sounding[msg.note].pop(0)[2] = seconds(tick)
    return notes


def stamp_seconds(stamp):
    minutes, secs = stamp.split(":")
    return int(minutes) * 60 + float(secs)


def check_lrc_ends(cli, path, song, r):
    out = subprocess.run([cli, "--print", "--lrc=words", path], capture_output=True, check=True)
    lrc = [l for l in out.stdout.decode("utf-8", "replace").splitlines() if "<" in l]
    lines = [line for line in song["lines"] if line["syllables"]]
    if len(lrc) != len(lines):
        r["failures"].append("<end>: %d timed lines against %d lines with syllables" % (len(lrc), len(lines)))
        return
    for text, line in zip(lrc, lines):
        last = line["syllables"][-1]
        if not last["notes"]:
            continue
        r["lrc"] += 1
        end = stamp_seconds(re.findall(r"<(\d+:\d+\.\d+)>", text)[-1])
        if abs(end - last["end"]) <= 0.0051:
            r["lrc_ok"] += 1
        else:
            r["failures"].append("<end>: %r closes at %.2f s, its syllable at %.3f s" % (line["text"], end, last["end"]))


def check(cli, path):
    out = subprocess.run([cli, "--print", "--json", path], capture_output=True, check=True)
    song = json.loads(out.stdout.decode("utf-8").splitlines()[0])
    syllables = [s for line in song["lines"] for s in line["syllables"]]
    sung = [s for s in syllables if s["text"].strip()]
    counts = set(s["text"].strip() for s in sung if set(s["text"].strip()) <= {"-"})
    r = {
        "file": path, "melody": song["melody"], "failures": [],
        "sung": len(sung), "paired": sum(1 for s in sung if s["notes"]),
        "counts": sum(1 for s in sung if s["text"].strip() in counts),
        "counts_paired": sum(1 for s in sung if s["text"].strip() in counts and s["notes"]),
        "first": 0, "first_ok": 0, "end_ok": 0, "lrc": 0, "lrc_ok": 0,
    }
    if song["melody"] is None:
        return r
    check_lrc_ends(cli, path, song, r)
    midi = mido.MidiFile(path, clip=True)
    notes = notes_of(midi.tracks[song["melody"]["track"]], song["melody"]["channel"], seconds_of(midi))
    for i, syl in enumerate(syllables):
        if not syl["notes"]:
            continue
        r["first"] += 1
        first, last = syl["notes"][0], syl["notes"][-1]
        if any(n[0] == first["pitch"] and abs(n[1] - first["start"]) <= ON_WINDOW for n in notes):
            r["first_ok"] += 1
        else:
            r["failures"].append("first note: %r at %.3f s, %r" % (syl["text"], syl["start"], first))
        near = [n for n in notes if n[0] == last["pitch"] and abs(n[1] - last["start"]) <= ON_WINDOW and n[2] is not None]
        if not near:
            r["failures"].append("end: %r at %.3f s, no note-on ending for %r" % (syl["text"], syl["start"], last))
            continue
        end = min(near, key=lambda n: abs(n[1] - last["start"]))[2]
        if i + 1 < len(syllables):
            end = min(end, syllables[i + 1]["start"])
        if abs(syl["end"] - end) <= END_WINDOW:
            r["end_ok"] += 1
        else:
            r["failures"].append("end: %r ends at %.3f s, its note at %.3f s" % (syl["text"], syl["end"], end))
    return r


def share(a, b):
    return "%d of %d (%.1f%%)" % (a, b, 100.0 * a / b) if b else "%d of %d" % (a, b)


def show(name, r, verbose):
    if "melody" in r:
        print("%s: melody %s" % (name, "track %(track)d channel %(channel)d" % r["melody"] if r["melody"] else "none"))
    else:
        print(name)
    print("  syllables with a note: %s" % share(r["paired"], r["sung"]))
    if r["counts"]:
        print("    without the %d count-in marks: %s" % (r["counts"], share(r["paired"] - r["counts_paired"], r["sung"] - r["counts"])))
    print("  first note a note-on of that pitch within 30 ms: %s" % share(r["first_ok"], r["first"]))
    print("  syllable's end at its note's end, or the next syllable's start: %s" % share(r["end_ok"], r["first"]))
    print("  <end> of a line at its last syllable's end: %s" % share(r["lrc_ok"], r["lrc"]))
    for failure in r["failures"][: None if verbose else 5]:
        print("    " + failure)


def main():
    args = sys.argv[1:]
    verbose = "--verbose" in args
    args = [a for a in args if a != "--verbose"]
    cli = "build/native/versaro-cli"
    if args[:1] == ["--cli"]:
        cli, args = args[1], args[2:]
    results = [check(cli, path) for path in song_paths(args)]
    if not results:
        sys.exit("no songs given")
    for r in results:
        show(r["file"], r, verbose)
    total = {k: sum(r[k] for r in results) for k in ("sung", "paired", "counts", "counts_paired", "first", "first_ok", "end_ok", "lrc", "lrc_ok")}
    total["failures"] = []
    print()
    show("%d songs, a melody found in %d" % (len(results), sum(1 for r in results if r["melody"])), total, verbose)


if __name__ == "__main__":
    main()
