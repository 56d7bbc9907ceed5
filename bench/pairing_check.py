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
  a note is that syllable's end, to the hundredth of a second;
- the best line: the track and channel (not drums) with a note-on within 30 ms
  of the most syllables that are not blank, and whether the melody found meets
  as many. Over all songs: how many have a line that meets half of them, in
  how many of those a melody was found, and their syllables with a note.

The tracks are the file's MTrk chunks in turn, as versaro-cli counts them,
each read by mido; one that mido cannot read to its end (a truncated last
event) counts as empty, and the song says how many there were.
"""
import bisect
import io
import json
import os
import re
import struct
import subprocess
import sys

import mido
from mido.midifiles.midifiles import read_track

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


def read_midi(path):
    """The file as a mido.MidiFile of its MTrk chunks, and how many of them mido could not read."""
    data = open(path, "rb").read()
    at = data.find(b"MThd")
    if at < 0 or len(data) - at < 14:
        raise ValueError("no MThd header")
    kind, _, division = struct.unpack(">HHH", data[at + 8:at + 14])
    pos = at + 8 + struct.unpack(">L", data[at + 4:at + 8])[0]
    tracks, unread = [], 0
    while len(data) - pos >= 8 and all(0x20 <= b <= 0x7E for b in data[pos:pos + 4]):
        size = struct.unpack(">L", data[pos + 4:pos + 8])[0]
        if data[pos:pos + 4] == b"MTrk":
            chunk = data[pos:pos + 8 + size]
            try:
                tracks.append(read_track(io.BytesIO(chunk + bytes(8 + size - len(chunk))), clip=True))
            except (EOFError, IOError, ValueError, KeyError):
                tracks.append(mido.MidiTrack())
                unread += 1
        pos += 8 + size
    return mido.MidiFile(type=min(kind, 2), ticks_per_beat=division, tracks=tracks), unread


def lines_met(midi, seconds, starts):
    """{(track, channel): syllables met} of each line but drums: a note-on within 30 ms of the syllable's start."""
    met = {}
    for index, track in enumerate(midi.tracks):
        ons, tick = {}, 0
        for msg in track:
            tick += msg.time
            if msg.type == "note_on" and msg.velocity > 0 and msg.channel != 9:
                ons.setdefault(msg.channel, []).append(seconds(tick))
        for channel, times in ons.items():
            times.sort()
            near = (bisect.bisect_left(times, t - ON_WINDOW) for t in starts)
            met[(index, channel)] = sum(1 for t, i in zip(starts, near) if i < len(times) and times[i] <= t + ON_WINDOW)
    return met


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
    printed = out.stdout.decode("utf-8").splitlines()
    # A file with no readable track gives no JSON, only a notice.
    song = json.loads(printed[0]) if printed else {"melody": None, "lines": []}
    syllables = [s for line in song["lines"] for s in line["syllables"]]
    sung = [s for s in syllables if s["text"].strip()]
    counts = set(s["text"].strip() for s in sung if set(s["text"].strip()) <= {"-"})
    r = {
        "file": path, "melody": song["melody"], "failures": [],
        "sung": len(sung), "paired": sum(1 for s in sung if s["notes"]),
        "counts": sum(1 for s in sung if s["text"].strip() in counts),
        "counts_paired": sum(1 for s in sung if s["text"].strip() in counts and s["notes"]),
        "first": 0, "first_ok": 0, "end_ok": 0, "lrc": 0, "lrc_ok": 0,
        "half": 0, "half_found": 0, "half_fewer": 0, "half_sung": 0, "half_paired": 0,
    }
    try:
        midi, r["unread"] = read_midi(path)
    except (OSError, ValueError) as e:
        r["failures"].append("mido: %s" % e)
        return r
    seconds = seconds_of(midi)
    met = lines_met(midi, seconds, [s["start"] for s in sung])
    r["best"] = max(met.items(), key=lambda m: (m[1], -m[0][0], -m[0][1]), default=((None, None), 0))
    melody = song["melody"]
    r["chosen"] = met.get((melody["track"], melody["channel"]), 0) if melody else 0
    if sung and r["best"][1] * 2 >= len(sung):
        r["half"] = 1
        r["half_sung"], r["half_paired"] = r["sung"], r["paired"]
        r["half_found"] = 1 if melody else 0
        r["half_fewer"] = 1 if melody and r["chosen"] < r["best"][1] else 0
    if melody is None:
        return r
    check_lrc_ends(cli, path, song, r)
    notes = notes_of(midi.tracks[melody["track"]], melody["channel"], seconds)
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
    if r.get("best") and r["sung"]:
        (track, channel), met = r["best"]
        line = "track %d channel %d" % (track, channel) if track is not None else "none"
        print("  best line %s meets %s; the melody %d" % (line, share(met, r["sung"]), r["chosen"]))
    if r.get("unread"):
        print("  tracks mido cannot read to their end, taken as empty: %d" % r["unread"])
    if "half" in r and "melody" not in r:
        print("  songs with a line that meets half the syllables: %d, a melody found in %d, meeting fewer than the best line in %d"
              % (r["half"], r["half_found"], r["half_fewer"]))
        print("    their syllables with a note: %s" % share(r["half_paired"], r["half_sung"]))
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
    total = {k: sum(r[k] for r in results) for k in ("sung", "paired", "counts", "counts_paired", "first", "first_ok",
                                                     "end_ok", "lrc", "lrc_ok", "half", "half_found", "half_fewer",
                                                     "half_sung", "half_paired")}
    total["failures"] = []
    print()
    show("%d songs, a melody found in %d" % (len(results), sum(1 for r in results if r["melody"])), total, verbose)


if __name__ == "__main__":
    main()
