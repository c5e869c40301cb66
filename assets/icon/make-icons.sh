#!/usr/bin/env bash
# Renders every image of the program's icon from icon.svg, into assets/icon/ or into the
# folder given (which is how ci-check.sh proves the committed images current):
#   images/pythagoras-N.png  the freedesktop theme sizes, smoothed
#   pythagoras.ico           the three classic Windows images: 32x32 in 2 colours,
#                            32x32 and 16x16 in the 16 standard colours
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and python3. The output is
# byte-for-byte the same on every run, so the committed images can be checked against it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out/images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$here/icon.svg" -o "$out/images/pythagoras-$size.png"
done

# The classic images have no smoothing and no partial transparency, so they are drawn
# with crisp edges and a flat title bar; at 16 pixels the buttons go and the lines thicken
# so that the triangle survives.
cat >"$work/classic-32.css" <<'CSS'
* { shape-rendering: crispEdges; }
.titlebar { fill: #00ffff; }
.sides { stroke-width: 14px; }
CSS
cat >"$work/classic-16.css" <<'CSS'
* { shape-rendering: crispEdges; }
.titlebar { fill: #00ffff; }
.buttons { display: none; }
.frame { stroke-width: 16px; }
.sides { stroke-width: 24px; }
CSS

# The standard 16-colour palette in its usual order; the first two serve the 2-colour image.
vga=(000000 800000 008000 808000 000080 800080 008080 c0c0c0
     808080 ff0000 00ff00 ffff00 0000ff ff00ff 00ffff ffffff)
swatches=()
for colour in "${vga[@]}"; do swatches+=("xc:#$colour"); done
convert "${swatches[@]}" +append "$work/palette16.png"
convert xc:#000000 xc:#ffffff +append "$work/palette2.png"

# classic NAME SIZE PALETTE [gray]: raw RGB and a 1-bit mask for the packer below.
classic() {
    local name=$1 size=$2 palette=$3 tone=()
    [ "${4:-}" = gray ] && tone=(-colorspace gray -threshold 90% -colorspace sRGB)
    rsvg-convert -s "$work/classic-$size.css" -w "$size" -h "$size" "$here/icon.svg" -o "$work/$name.png"
    convert "$work/$name.png" -alpha extract -threshold 50% -depth 8 "gray:$work/$name.mask"
    convert "$work/$name.png" -background white -alpha remove "${tone[@]}" \
        -dither None -remap "$work/$palette" -depth 8 "rgb:$work/$name.rgb"
}
# In two colours the cyan and the grey frame turn black: a dark frame and title bar
# around the white client area.
classic mono32 32 palette2.png gray
classic vga32 32 palette16.png
classic vga16 16 palette16.png

python3 - "$out/pythagoras.ico" "$work" "${vga[@]}" <<'PY'
import struct, sys

out, work, vga = sys.argv[1], sys.argv[2], [bytes.fromhex(c) for c in sys.argv[3:]]

def bitmap(name, size, palette):
    rgb = open(f"{work}/{name}.rgb", "rb").read()
    opaque = open(f"{work}/{name}.mask", "rb").read()
    bits = 1 if len(palette) == 2 else 4
    index = {colour: i for i, colour in enumerate(palette)}
    xor_stride = (size * bits + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        xrow, arow = bytearray(xor_stride), bytearray(and_stride)
        for x in range(size):
            p = y * size + x
            # Transparent pixels are index 0 (black) under a set mask bit.
            i = index[rgb[3 * p:3 * p + 3]] if opaque[p] else 0
            if not opaque[p]:
                arow[x // 8] |= 0x80 >> (x % 8)
            per_byte = 8 // bits
            xrow[x // per_byte] |= i << (8 - bits * (x % per_byte + 1))
        xor += xrow
        mask += arow
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(xor) + len(mask),
                         0, 0, len(palette), 0)
    colours = b"".join(c[::-1] + b"\0" for c in palette)  # BGR0
    return bits, len(palette), header + colours + bytes(xor) + bytes(mask)

images = [(32, bitmap("mono32", 32, vga[:1] + vga[15:])),
          (32, bitmap("vga32", 32, vga)),
          (16, bitmap("vga16", 16, vga))]
offset = 6 + 16 * len(images)
directory, data = b"", b""
for size, (bits, colours, blob) in images:
    directory += struct.pack("<BBBBHHII", size, size, colours % 256, 0, 1, bits, len(blob), offset + len(data))
    data += blob
with open(out, "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, len(images)) + directory + data)
PY
