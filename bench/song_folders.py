#!/usr/bin/env python3
# The song folders that versaro-cli --ultrastar makes of a collection, each
# song measured on its own: every song is run alone (--jobs=1, JOBS songs at
# a time), so that a folder is known by its song. For each folder: its
# notes, the end of its last sung note (by the .txt's beats), its .ogg's
# length (ffprobe), the silence at the .ogg's end (ffmpeg's silencedetect,
# below -60 dB), the song's last note event and the end of its tracks (mido,
# the file given the End of Track byte it may lack, as the renderer does),
# and the characters of its text (--print, line ends left out). Then the
# counts: folders, those from a text under 100 characters, those with fewer
# than 5 notes, the tracks that end more than 5 s after the last note event
# or before the last sung note, those with more than 20 s of silence at
# their end, and the longest track; and the messages of the songs without a
# folder, by kind.
#
#   /usr/bin/python3 bench/song_folders.py CLI COLLECTION [JOBS]
#
# FONT names the SoundFont (default Debian's TimGM6mb.sf2); ROWS=1 prints a
# line of JSON for each folder.
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

import mido

FONT = os.environ.get("FONT", "/usr/share/sounds/sf2/TimGM6mb.sf2")


def notes_and_end(txt):
    bpm, notes, end = None, 0, 0
    with open(txt, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#BPM:"):
                bpm = float(line[5:].replace(",", "."))
            elif line[:1] in ":*FRG" and line[1:2] == " ":
                parts = line.split(" ", 4)
                notes += 1
                end = max(end, int(parts[1]) + int(parts[2]))
    return notes, end * 60 / (4 * bpm) if bpm else 0.0


def ogg_length(ogg):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", ogg],
                         capture_output=True, text=True).stdout.strip()
    return float(out) if out else 0.0


def end_silence(ogg, length):
    err = subprocess.run(["ffmpeg", "-nostats", "-i", ogg, "-af", "silencedetect=noise=-60dB:d=0.1", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    starts = [float(s) for s in re.findall(r"silence_start: (-?[0-9.]+)", err)]
    ends = [float(s) for s in re.findall(r"silence_end: ([0-9.]+)", err)]
    # A silence that lasts to the end ends at the file's length, or not at all.
    if starts and (len(starts) > len(ends) or ends[-1] >= length - 0.05):
        return length - max(starts[-1], 0.0)
    return 0.0


def last_note(path, work):
    """mido's time of the song's last note event and of its tracks' end; None
    where mido cannot read it."""
    data = open(path, "rb").read()
    if data.endswith(b"\xff\x2f"):
        data += b"\0"
    mended = os.path.join(work, "mended.mid")
    with open(mended, "wb") as f:
        f.write(data)
    try:
        t = last = 0.0
        for message in mido.MidiFile(mended, clip=True):
            t += message.time
            if message.type in ("note_on", "note_off"):
                last = t
        return last, t
    except Exception:
        return None, None


def measure(cli, song):
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "in"))
        os.symlink(song, os.path.join(work, "in", os.path.basename(song)))
        out = os.path.join(work, "out")
        run = subprocess.run([cli, "--jobs=1", "--soundfont=" + FONT, "--ultrastar=" + out, os.path.join(work, "in")],
                             capture_output=True, text=True)
        messages = [l for l in run.stderr.splitlines() if not l.startswith("Total")]
        text = subprocess.run([cli, "--print", song], capture_output=True).stdout
        chars = len(text.decode("utf-8", errors="replace").replace("\r", "").replace("\n", ""))
        folders = sorted(os.listdir(out)) if os.path.isdir(out) else []
        if not folders:
            return {"song": song, "messages": messages, "chars": chars}
        name = folders[0]
        ogg = os.path.join(out, name, name + ".ogg")
        notes, sung = notes_and_end(os.path.join(out, name, name + ".txt"))
        length = ogg_length(ogg)
        last, tracks = last_note(song, work)
        return {"song": song, "folder": name, "chars": chars, "notes": notes, "last_sung": round(sung, 3),
                "ogg": round(length, 3), "end_silence": round(end_silence(ogg, length), 3),
                "last_note": None if last is None else round(last, 3),
                "tracks_end": None if tracks is None else round(tracks, 3)}


def main():
    cli, collection = os.path.abspath(sys.argv[1]), sys.argv[2]
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    songs = sorted(os.path.join(d, f) for d, _, files in os.walk(collection, followlinks=True) for f in files
                   if f.lower().endswith((".mid", ".kar")))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        rows = list(pool.map(lambda s: measure(cli, s), songs))
    made = [r for r in rows if "folder" in r]
    if os.environ.get("ROWS") == "1":
        for r in made:
            print(json.dumps(r, ensure_ascii=False))
    print("songs", len(rows), "folders", len(made))
    print("  from a text under 100 characters", sum(r["chars"] < 100 for r in made))
    print("  with fewer than 5 notes", sum(r["notes"] < 5 for r in made))
    timed = [r for r in made if r["last_note"] is not None]
    after = sorted(r["ogg"] - r["last_note"] for r in timed)
    if after:
        print("  track end after the last note event (%d read by mido): min %.2f median %.2f max %.2f s"
              % (len(after), after[0], after[len(after) // 2], after[-1]))
        print("  tracks ending more than 5 s after it", sum(a > 5 for a in after))
    print("  tracks whose song's tracks go on more than 20 s after the last note",
          sum(r["tracks_end"] - r["last_note"] > 20 for r in timed))
    print("  tracks ending before the last sung note", sum(r["ogg"] < r["last_sung"] for r in made))
    print("  more than 20 s of silence at the end", sum(r["end_silence"] > 20 for r in made),
          "; the most %.2f s" % max((r["end_silence"] for r in made), default=0))
    if made:
        longest = max(made, key=lambda r: r["ogg"])
        print("  longest track %.1f s: %s" % (longest["ogg"], longest["folder"]))
        print("  seconds of song %.0f" % sum(r["ogg"] for r in made))
    kinds = collections.Counter(re.sub(r" (in|of) the file .*", "", m) for r in rows if "folder" not in r
                                for m in r["messages"])
    for kind, n in sorted(kinds.items()):
        print("no folder: %-60s %d" % (kind, n))


main()
