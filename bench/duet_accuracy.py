#!/usr/bin/python3
# How many syllables of generated duets versaro-cli --json puts on their
# singers: songs made here by mido at random (seeded), none of them the
# tests' own, in each way a file carries its singers: two word tracks each
# with its melody track, one word track with XF cue points (&m, &f, &c), one
# with "(BOY)", "(GIRL)" and "(BOTH)" marks, and a lead with backing vocals in
# parentheses over its held notes. Lines go to either singer at random, one
# in six to both; tempos, note lengths and gaps vary.
#
#   bench/duet_accuracy.py CLI [SONGS_PER_KIND] [SEED]    (default 50, 1)
import json
import os
import random
import subprocess
import sys
import tempfile

import mido

PPQN = 480
WORDS = "la na do re mi so vo la ce ta ri lu ne mo sa pe ti ka ro be".split()


def line_words(rng, n):
    return [rng.choice(WORDS) + (" " if rng.random() < 0.5 else "") for _ in range(n)]


def duet(rng, kind):
    """Lines (start tick, singers bitmask, syllables as (text, tick, length, pitch))."""
    lines, tick = [], PPQN * 2
    for i in range(rng.randint(10, 16)):
        singers = 3 if rng.random() < 1 / 6 else rng.choice([1, 2])
        if i < 2:
            singers = i + 1  # both are heard before any line of both
        step = rng.choice([PPQN // 2, PPQN // 4 * 3, PPQN])
        syllables = []
        for k, text in enumerate(line_words(rng, rng.randint(4, 8))):
            length = int(step * rng.uniform(0.5, 0.9))
            syllables.append((text, tick + k * step, length, 55 + rng.randint(0, 12)))
        lines.append((singers, syllables))
        tick = syllables[-1][1] + step + rng.choice([PPQN, PPQN * 2])
    return lines


def backing(rng):
    lines, tick = [], PPQN * 2
    for _ in range(rng.randint(8, 12)):
        step = rng.choice([PPQN // 2, PPQN])
        syllables = []
        held = rng.randint(1, 2)
        t = tick
        for k, text in enumerate(line_words(rng, rng.randint(4, 6))):
            if k == held:
                # The lead holds this one over three steps; the echo comes in over it.
                syllables.append((text, t, 3 * step + step // 2, 60, 1))
                for j, echo in enumerate(["(oh ", "yeah) "]):
                    syllables.append((echo, t + (j + 1) * step, step // 2, 67 + j, 2))
                t += 4 * step
            else:
                syllables.append((text, t, int(step * 0.8), 55 + rng.randint(0, 12), 1))
                t += step
        lines.append((3, syllables))
        tick = t + rng.choice([PPQN, PPQN * 2])
    return lines


def write(path, rng, kind):
    """The song's file; its syllables in order with their singers (a bitmask)."""
    midi = mido.MidiFile(ticks_per_beat=PPQN)
    events = {name: [] for name in ("conductor", "words", "words2", "melody1", "melody2")}
    events["conductor"].append((0, mido.MetaMessage("set_tempo", tempo=rng.choice([400000, 500000, 600000]))))
    events["words"] += [(0, mido.MetaMessage("text", text="@T" + os.path.basename(path))),
                        (0, mido.MetaMessage("text", text="@TBench"))]
    truth = []
    lines = backing(rng) if kind == "backing" else duet(rng, kind)
    for singers, syllables in lines:
        marks = {1: ("(BOY)", "&m"), 2: ("(GIRL)", "&f"), 3: ("(BOTH)", "&c")}
        for k, s in enumerate(syllables):
            text, tick, length, pitch = s[:4]
            sung = s[4] if kind == "backing" else singers
            last = k + 1 == len(syllables)
            shown = (marks[singers][0] if kind == "marks" and k == 0 else "") + text
            lyric = lambda: mido.MetaMessage("lyrics", text=shown + ("\r" if last else ""))
            if kind == "xf" and k == 0:
                events["words"].append((tick - 10, mido.MetaMessage("cue_marker", text=marks[singers][1])))
            if kind == "tracks":
                for n in (0, 1):
                    if sung & (1 << n):
                        events["words" if n == 0 else "words2"].append((tick, lyric()))
            else:
                events["words"].append((tick, lyric()))
            for n in (0, 1):
                if sung & (1 << n):
                    key = pitch + (4 if n == 1 and sung == 3 else 0)
                    events["melody%d" % (n + 1)].append((tick, mido.Message("note_on", channel=n, note=key, velocity=90)))
                    events["melody%d" % (n + 1)].append((tick + length, mido.Message("note_off", channel=n, note=key)))
            truth.append((shown, sung))
    for name, evs in events.items():
        if not evs:
            continue
        track, at = mido.MidiTrack(), 0
        for tick, msg in sorted(evs, key=lambda e: e[0]):
            track.append(msg.copy(time=tick - at))
            at = tick
        midi.tracks.append(track)
    midi.save(path)
    mido.MidiFile(path)  # as mido reads it back
    return truth


def main():
    cli = sys.argv[1]
    per_kind = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    kinds = ["tracks", "xf", "marks", "backing"]
    totals = {}
    with tempfile.TemporaryDirectory() as work:
        for kind in kinds:
            right = syllables = songs_right = 0
            for i in range(per_kind):
                path = os.path.join(work, "%s-%02d.kar" % (kind, i))
                truth = write(path, rng, kind)
                out = subprocess.run([cli, "--print", "--json", path], capture_output=True, text=True).stdout
                song = json.loads(out.splitlines()[-1])
                got = []
                for line in song["lines"]:
                    for s in line["syllables"]:
                        singer = s["singer"] if isinstance(s["singer"], list) else [s["singer"]]
                        got.append((s["text"], sum(1 << n for n in singer)))
                # The song puts its lead first, who may be either: the first
                # singer here sings on channel 1, the second on channel 2.
                first = song["singers"][0]["melody"]
                swap = first is not None and first["channel"] == 1
                mapped = [(t, ((m & 1) << 1) | ((m & 2) >> 1) if swap else m) for t, m in got]
                ok = sum(1 for a, b in zip(truth, mapped) if a[1] == b[1]) if len(got) == len(truth) else 0
                right += ok
                syllables += len(truth)
                songs_right += ok == len(truth)
            totals[kind] = (right, syllables, songs_right)
            print("%-8s %4d of %4d syllables on their singers (%.1f%%), %d of %d songs whole" % (
                kind, right, syllables, 100.0 * right / syllables, songs_right, per_kind))
    right = sum(t[0] for t in totals.values())
    syllables = sum(t[1] for t in totals.values())
    print("all      %4d of %4d (%.1f%%)" % (right, syllables, 100.0 * right / syllables))


main()
