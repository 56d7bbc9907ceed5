#!/usr/bin/python3
"""The folder run done with mido (Debian's python3-mido): every .mid/.kar under
a tree is parsed whole, and its lyric (FF 05) or, failing those, its karaoke
text (FF 01) events go to a .txt beside it. Same simple text rules as the
portSMF yardstick.

    /usr/bin/python3 bench/mido_extract.py DIR
"""
import os
import sys

import mido


def kar_text(out, text):
    # '@' lines are information, '\' opens a paragraph, '/' a line.
    if text[:1] in ('@', '%'):
        return
    if text[:1] == '\\':
        if out:
            out.append('\n\n')
        text = text[1:]
    elif text[:1] == '/':
        out.append('\n')
        text = text[1:]
    out.append(text)


def collect(path):
    lyrics, texts = [], []
    # latin-1 keeps every byte as one character, as the files are single-byte text.
    for track in mido.MidiFile(path, charset='latin1').tracks:
        for msg in track:
            if msg.type == 'lyrics':
                lyrics.append(msg.text.replace('\r\n', '\n').replace('\r', '\n'))
            elif msg.type == 'text':
                kar_text(texts, msg.text)
    return ''.join(lyrics or texts)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write('usage: mido_extract.py DIR\n')
        return 2
    n_files = n_written = 0
    for folder, _, names in os.walk(sys.argv[1]):
        for name in names:
            stem, ext = os.path.splitext(name)
            if ext.lower() not in ('.mid', '.kar'):
                continue
            n_files += 1
            try:
                text = collect(os.path.join(folder, name))
            except (OSError, ValueError, EOFError) as err:
                sys.stderr.write('%s: %s\n' % (name, err))
                continue
            if not text:
                continue
            if not text.endswith('\n'):
                text += '\n'
            with open(os.path.join(folder, stem + '.txt'), 'wb') as f:
                f.write(text.encode('latin-1'))
            n_written += 1
    print('%d files, %d .txt written' % (n_files, n_written))
    return 0


if __name__ == '__main__':
    sys.exit(main())
