"""The end-to-end scripts' reading of the PNG pictures the runner writes.

    from pngread import read_png
    (width, height, depth, colour, _, _, interlace), data = read_png(path)

The scripts that source battle-common.bash find this file on PYTHONPATH.
"""
import struct
import zlib


def read_png(path):
    """The header of the PNG file at `path` (width, height, bit depth, colour type, compression,
    filter and interlace method) and its image data inflated: each row its filter byte, then its
    bytes, the filters not undone. ValueError when the file is not a PNG."""
    with open(path, "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    return header, zlib.decompress(idat)
