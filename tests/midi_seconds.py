# A Standard MIDI File's ticks in seconds, as mido reads the file: through the
# tempo changes of every track (the checks of tests/ and bench/ share it).


def tempo_map(midi):
    """The file's tempo changes, (tick, microseconds a quarter note), in order."""
    changes = []
    for track in midi.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            if msg.type == "set_tempo":
                changes.append((tick, msg.tempo))
    return sorted(changes, key=lambda c: c[0])


def seconds(tick, changes, ppq):
    us, at, tempo = 0, 0, 500000
    for t, new in changes:
        if t > tick:
            break
        us += (t - at) * tempo
        at, tempo = t, new
    return (us + (tick - at) * tempo) // ppq / 1e6
