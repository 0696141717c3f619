"""Reads the binary PPM screenshots that ImageMagick's `import` writes for the X tests."""


def read_ppm(path):
    """Gives (width, height, pixels) of a P6 file: pixels are RGB bytes, row by row."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not an 8-bit binary PPM: {fields}")
    return int(fields[1]), int(fields[2]), data[pos + 1:]
