#!/usr/bin/env python3
# The song folders of a run of versaro-cli --ultrastar, measured: for each
# folder its notes, the end of its last sung note (by the .txt's beats), its
# .ogg's length (ffprobe) and the silence at the .ogg's end (ffmpeg's
# silencedetect, below -60 dB); then the folders with fewer than 5 notes,
# the tracks that end more than 5 s after their last sung note, those with
# more than 20 s of silence at their end, and the longest track.
#
#   /usr/bin/python3 bench/song_folders.py DIR      (DIR of --ultrastar=DIR)
#
# It prints a line of JSON for each folder, then the counts.
import json
import os
import re
import subprocess
import sys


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


def main():
    root = sys.argv[1]
    rows = []
    for name in sorted(os.listdir(root)):
        d = os.path.join(root, name)
        txt, ogg = os.path.join(d, name + ".txt"), os.path.join(d, name + ".ogg")
        if not os.path.isfile(txt):
            continue
        notes, last = notes_and_end(txt)
        length = ogg_length(ogg)
        rows.append({"folder": name, "notes": notes, "last_note": round(last, 3), "ogg": round(length, 3),
                     "after_last_note": round(length - last, 3), "end_silence": round(end_silence(ogg, length), 3)})
    for r in rows:
        print(json.dumps(r, ensure_ascii=False))
    n = len(rows)
    print("folders", n)
    print("fewer than 5 notes", sum(r["notes"] < 5 for r in rows))
    print("track ends more than 5 s after its last note", sum(r["after_last_note"] > 5 for r in rows))
    print("more than 20 s of silence at the end", sum(r["end_silence"] > 20 for r in rows))
    print("track ends before its last note", sum(r["after_last_note"] < 0 for r in rows))
    if rows:
        longest = max(rows, key=lambda r: r["ogg"])
        print("longest track", longest["ogg"], "s:", longest["folder"])
        after = sorted(r["after_last_note"] for r in rows)
        print("after the last note: min %.2f median %.2f max %.2f s" % (after[0], after[n // 2], after[-1]))
        sil = sorted(r["end_silence"] for r in rows)
        print("silence at the end: median %.2f max %.2f s" % (sil[n // 2], sil[-1]))


main()
