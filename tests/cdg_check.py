#!/usr/bin/python3
"""Checks the frames a decoder drew from a .cdg against what the song says
(the .json that versaro-cdg-write writes beside it): raw RGB frames, 300x216,
one every STEP packets, on the standard input. Every syllable's pixels are
unsung in the frame before its time and in its sung colour from the frame
of its time on (a song faster than the packets may change them later, never
earlier); every tile changes only then, or while its line is drawn (from
when it may come up to its first syllable) or cleared. Prints the number of
frames and a digest of them, which two decoders must agree on.

Usage: cdg_check.py EXPECTED.json STEP < frames.rgb"""
import hashlib
import json
import sys

WIDTH, HEIGHT, TILE_W, TILE_H = 300, 216, 6, 12
FRAME = WIDTH * HEIGHT * 3
PACKETS_PER_SECOND = 300
SET_UP = 4


def packet_of(us):
    return (us * PACKETS_PER_SECOND + 500000) // 1000000


def main():
    expected = json.load(open(sys.argv[1]))
    step = int(sys.argv[2])
    late_ok = expected["may_be_late"]
    lines = expected["lines"]
    background = bytes(expected["background"])
    unsung = bytes(expected["unsung"])
    failures = []

    def fail(text):
        if len(failures) < 20:
            print("FAIL: " + text)
        failures.append(text)

    # Frame k shows the screen after packet k * step.
    def first_frame_from(packet):
        return -(-packet // step)

    syllables = []
    for s in expected["syllables"]:
        boxes = [(lines[line]["row"], x, w) for line, x, w in s["boxes"]]
        at = packet_of(s["time"])
        syllables.append({"change": first_frame_from(at), "sung": bytes(s["sung"]), "boxes": boxes,
                          "time": s["time"], "lines": [box[0] for box in s["boxes"]]})
    on_line = {}
    for i, s in enumerate(syllables):
        for line in s["lines"]:
            on_line.setdefault(line, []).append(i)
    # The frames at which each tile may change, beyond the syllables' own.
    windows = {}
    for line in lines:
        first, last = line["x"] // TILE_W, (line["x"] + line["width"] - 1) // TILE_W
        start = first_frame_from(packet_of(line["start"]))
        # A line may be drawn late only in a song faster than the packets.
        draw = (packet_of(line["show"]) // step, 10 ** 12 if late_ok else start)
        windows.setdefault(line["row"], []).append(draw)
        if line["clear"] >= 0:
            clear = packet_of(line["clear"]) // step
            windows[line["row"]].append((clear, clear + 2 * PACKETS_PER_SECOND // step))
    # Each syllable's pixels in a frame: "unsung", "sung", "mixed" or "blank".
    def state(frame, s):
        seen = set()
        for row, x, w in s["boxes"]:
            for y in range(row * TILE_H, row * TILE_H + TILE_H):
                at = (y * WIDTH + x) * 3
                line = frame[at:at + w * 3]
                seen.update(line[i:i + 3] for i in range(0, len(line), 3))
        seen.discard(background)
        if seen == {unsung}:
            return "unsung"
        if seen == {s["sung"]}:
            return "sung"
        return "blank" if not seen else "mixed"

    by_change = {}
    for i, s in enumerate(syllables):
        by_change.setdefault(s["change"], []).append(i)
    digest = hashlib.sha256()
    before = None
    k = 0
    late = 0
    pending = set(range(len(syllables)))   # not yet seen sung
    stdin = sys.stdin.buffer
    while True:
        frame = stdin.read(FRAME)
        if len(frame) < FRAME:
            break
        digest.update(frame)
        changing = {b for i in (pending if late_ok else by_change.get(k, [])) for b in syllables[i]["boxes"]}
        if late_ok:
            # A line may come up late, over the one before it once that one
            # is sung: each syllable turns unsung as its line is drawn, and
            # sung no earlier than its time.
            for i in list(pending):
                s = syllables[i]
                now = state(frame, s)
                if not s.get("drawn"):
                    befores = [lines[line]["before"] for line in s["lines"]]
                    s["drawn"] = now == "unsung" and not any(
                        j in pending for b in befores if b >= 0 for j in on_line.get(b, []))
                elif now == "sung":
                    pending.discard(i)
                    if k < s["change"]:
                        fail("syllable %d at %d us changes %d frames early" % (i, s["time"], s["change"] - k))
                    late += k > s["change"]
        else:
            for i in by_change.get(k + 1, []):
                if state(frame, syllables[i]) != "unsung":
                    fail("syllable %d at %d us is not unsung in the frame before its time" % (i, syllables[i]["time"]))
            for i in by_change.get(k, []):
                pending.discard(i)
                if state(frame, syllables[i]) != "sung":
                    fail("syllable %d at %d us is not sung in the frame of its time" % (i, syllables[i]["time"]))
        # The first four packets set the screen and its colours up.
        if before is not None and frame != before and (k - 1) * step >= SET_UP - 1:
            for y in range(HEIGHT):
                at = y * WIDTH * 3
                if frame[at:at + WIDTH * 3] == before[at:at + WIDTH * 3]:
                    continue
                row = y // TILE_H
                for column in range(WIDTH // TILE_W):
                    a = at + column * TILE_W * 3
                    if frame[a:a + TILE_W * 3] == before[a:a + TILE_W * 3]:
                        continue
                    x = column * TILE_W
                    if any(r == row and bx < x + TILE_W and x < bx + bw for r, bx, bw in changing):
                        continue
                    if any(a0 <= k <= a1 for a0, a1 in windows.get(row, [])):
                        continue
                    fail("tile %d,%d changes at frame %d, no syllable's time nor its line's" % (row, column, k))
        before = frame
        k += 1
    for i in pending:
        fail("syllable %d at %d us never changes to its sung colour" % (i, syllables[i]["time"]))
    if k < expected["packets"] // step:
        fail("%d frames of %d" % (k, expected["packets"] // step))
    print("%d frames, %d syllables, %d late, %d failures, sha256 %s" % (k, len(syllables), late, len(failures),
                                                                       digest.hexdigest()))
    return 1 if failures else 0


sys.exit(main())
