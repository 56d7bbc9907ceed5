# The standard 16-colour Windows palette and the pixel maps the drawing scripts are written in.

# Palette index -> (red, green, blue), in the order Windows uses for 4-bit images.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One letter per colour in the maps: dark shades in lower case, bright ones in capitals.
LETTERS = {
    'K': 0, 'r': 1, 'd': 2, 'y': 3, 'n': 4, 'p': 5, 'c': 6, 's': 7,
    'g': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'W': 15,
}

# The transparent background of a picture: '.' in a map.
BACKGROUND = None


def parse_map(rows, width, height):
    """Turns a list of text rows into rows of palette indexes (BACKGROUND for '.'), top row first."""
    if len(rows) != height:
        raise ValueError('pixel map has %d rows, not %d' % (len(rows), height))
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError('pixel map row %d has %d pixels, not %d: %r' % (y, len(row), width, row))
    return [[BACKGROUND if ch == '.' else LETTERS[ch] for ch in row] for row in rows]


def palette_bytes():
    """The palette as the RGBQUAD table of a 4-bit Windows bitmap: blue, green, red, 0."""
    return b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)


def pack_4bit(indexes):
    """Packs a row of palette indexes two to a byte, left pixel in the high half, padded to 4 bytes."""
    if len(indexes) % 2:
        indexes = indexes + [0]
    data = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))
    return data + b'\0' * (-len(data) % 4)
