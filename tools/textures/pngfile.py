"""The one PNG writer of the texture generators: 8-bit RGB or RGBA pixels, row by row."""
import struct
import zlib


def write_png(path, width, height, pixels, alpha=False):
    """`pixels` holds width * height tuples, left to right and top to bottom: (r, g, b), or
    (r, g, b, a) with `alpha`."""
    fmt = "BBBB" if alpha else "BBB"
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(struct.pack(fmt, *pixels[y * width + x]) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
