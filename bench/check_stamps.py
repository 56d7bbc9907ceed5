#!/usr/bin/python3
"""Checks the word-by-word timed lyrics of a folder of song files against mido
(Debian's python3-mido), independently of versaro's own timing reader: every
syllable stamp of `versaro-cli --print --lrc=words` must lie within half a
hundredth of a second of the time of a lyric or text event, as mido times it
from the file's tempo map, and each line's syllables must be exactly the
line of `versaro-cli --print`.

    /usr/bin/python3 bench/check_stamps.py VERSARO_CLI DIR
"""
import os
import re
import subprocess
import sys

import mido

STAMP = re.compile(r'<(\d+):(\d\d)\.(\d\d)>')


def event_times(path):
    """The times in seconds of every lyric and text event of a song."""
    times = []
    now = 0.0
    for msg in mido.MidiFile(path, charset='latin1'):
        now += msg.time
        if msg.type in ('lyrics', 'text'):
            times.append(now)
    return sorted(times)


def near(times, t):
    import bisect
    i = bisect.bisect_left(times, t)
    return any(abs(times[j] - t) <= 0.00501 for j in (i - 1, i) if 0 <= j < len(times))


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    n_songs = n_stamps = n_bad = 0
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if os.path.splitext(name)[1].lower() not in ('.mid', '.kar'):
                continue
            path = os.path.join(root, name)
            lrc = subprocess.run([cli, '--print', '--lrc=words', path], capture_output=True).stdout
            text = subprocess.run([cli, '--print', path], capture_output=True).stdout
            if not lrc:
                continue
            n_songs += 1
            times = event_times(path)
            text_lines = text.split(b'\r\n')
            lines = [l for l in lrc.split(b'\n') if l and not l.startswith((b'[ti:', b'[ar:'))]
            for i, line in enumerate(lines):
                body = line[line.index(b']') + 1:].decode('latin1')
                stamps = STAMP.findall(body)
                pieces = STAMP.split(body)[0::4]
                joined = ''.join(pieces)
                if joined.encode('latin1') != text_lines[i]:
                    print('%s line %d: syllables %r, text %r' % (path, i, joined, text_lines[i]))
                    n_bad += 1
                for m, s, cs in stamps[:-1]:
                    n_stamps += 1
                    t = int(m) * 60 + int(s) + int(cs) / 100
                    if not near(times, t):
                        print('%s line %d: stamp %s:%s.%s on no event' % (path, i, m, s, cs))
                        n_bad += 1
    print('%d songs, %d syllable stamps, %d faults' % (n_songs, n_stamps, n_bad))
    return 1 if n_bad else 0


if __name__ == '__main__':
    sys.exit(main())
