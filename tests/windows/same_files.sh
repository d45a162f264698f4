#!/usr/bin/env bash
# The Windows build writes byte for byte the files the Linux build writes: a scene and a table
# of images, each with three pairs of answers, dropped as a drop passes them (non-ASCII names,
# spaces, several paths at once). Runs inside an X server (xvfb-run); $1 is the Windows build
# folder, $2 the Linux one.
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -p "$work/inputs"
cd "$work/inputs"

# The inputs: the bundled examples and one file of every kind a drop brings.
cp "$top/examples/hall.vsc.gz" "$top/examples/wall.png" "$top/examples/fence.png" .
convert -size 32x32 xc:none -fill red -draw "circle 16,16 16,6" -fill '#00ff0080' \
  -draw "rectangle 0,0 8,8" PNG8:palette.png
convert -seed 7 -size 96x64 plasma:red-blue -quality 90 photo.jpg
convert -seed 8 -size 40x24 plasma:green-yellow -alpha set -channel A -evaluate set 60% \
  +channel -compress None lower-left.tga
convert -seed 9 -size 33x17 plasma: BMP3:plain.bmp
# BMP2 is OS/2's 12-byte header: 24-bit texels, and 16 colours of 3-byte entries.
convert -seed 13 -size 29x11 plasma: BMP2:os2.bmp
convert -seed 14 -size 19x13 plasma: -colors 16 BMP2:os2-mapped.bmp
convert -seed 10 -size 24x20 plasma: plain.pcx
convert -size 16x16 gradient:red-blue -depth 16 PNG48:deep.png
convert -size 1x1 xc:'#336699' one.png
convert -seed 11 -size 5x3 plasma: small.png
convert -seed 12 -size 1023x517 plasma: wide.png
# TIFF as artists keep it: LZW, alpha unassociated and associated, 16 bits in Deflate, tiles,
# planes, JPEG, a palette, and a page turned by its orientation.
convert -seed 15 -size 45x31 plasma: -depth 8 -compress lzw rgb.tif
convert -seed 16 -size 45x31 plasma: \( -size 45x31 gradient: \) -alpha off \
  -compose copy_opacity -composite -depth 8 -compress lzw cut-out.tif
convert cut-out.tif -define tiff:alpha=associated premultiplied.tif
convert -seed 17 -size 40x20 plasma: -depth 16 -compress zip deep16.tif
convert rgb.tif -define tiff:tile-geometry=16x16 tiles.tif
convert cut-out.tif -interlace plane planes.tif
convert -seed 18 -size 64x48 plasma: -compress jpeg jpeg-strips.tif
convert rgb.tif -colors 20 -type palette mapped.tif
convert rgb.tif -orient RightTop turned.tif
# GIF: a palette, a transparent index, interlaced rows, a frame inside a larger screen.
convert -seed 19 -size 45x31 plasma: -colors 64 gif-mapped.gif
convert -size 40x30 xc:none -fill red -draw "circle 20,15 20,5" gif-cut-out.gif
convert -seed 20 -size 64x48 plasma: -colors 32 -interlace GIF interlaced.gif
convert -seed 21 -size 30x20 plasma: -colors 16 -crop 10x10+5+5 -page 30x20+5+5 framed.gif
# PSD: RGB, with alpha, grey and 16 bits, as ImageMagick writes its merged image.
convert -seed 22 -size 45x31 plasma: -depth 8 rgb.psd
convert cut-out.tif psd-cut-out.psd
convert -seed 23 -size 33x17 plasma: -colorspace gray -depth 16 grey16.psd
# CMYK JPEG as Photoshop writes it: Adobe's segment, inverted inks.
convert -seed 24 -size 40x30 plasma: -colorspace cmyk -quality 90 inks.jpg
# The formats games and paint programs ship beside these: Netpbm, SGI, HDR, icons, WebP of
# every kind, OpenEXR, and the float forms of TIFF.
convert -seed 25 -size 37x21 plasma: -depth 16 paper.ppm
convert -seed 26 -size 20x12 plasma: -alpha set -channel A -evaluate set 70% +channel brush.pam
convert -seed 27 -size 33x19 plasma: -compress RLE SGI:track.rgb
convert -seed 28 -size 48x24 plasma: -evaluate multiply 2 sky.hdr
convert -seed 29 -size 32x32 plasma: -define icon:auto-resize=32,16 window.ico
convert -seed 30 -size 24x24 plasma: -alpha set -channel A -evaluate set 50% +channel \
  -define icon:auto-resize=24 cursor.ico
convert -seed 31 -size 64x40 plasma: -depth 32 -define quantum:format=floating-point \
  -compress zip light.tif
/usr/bin/python3 - <<'EOF'
from PIL import Image
photo = Image.open("photo.jpg").convert("RGB")
photo.save("wallpaper.webp", quality=80)
photo.save("lossless.webp", lossless=True)
cut = Image.open("gif-cut-out.gif").convert("RGBA")
cut.save("cut-out.webp", quality=70)
frames = [cut.rotate(a) for a in (0, 40, 80)]
frames[0].save("spinner.webp", save_all=True, append_images=frames[1:], duration=80, lossless=True)
EOF
/usr/bin/python3 - <<'EOF'
import struct
# A 6x4 scanline OpenEXR of half A, B, G and R (premultiplied), uncompressed, field by field.
def attribute(name, kind, value):
    return name.encode() + b"\0" + kind.encode() + b"\0" + struct.pack("<I", len(value)) + value
width, height = 6, 4
channels = b"".join(c.encode() + b"\0" + struct.pack("<iB3xii", 1, 0, 1, 1) for c in "ABGR") + b"\0"
header = b"\x76\x2f\x31\x01" + struct.pack("<I", 2)
header += attribute("channels", "chlist", channels)
header += attribute("compression", "compression", b"\0")
header += attribute("dataWindow", "box2i", struct.pack("<4i", 0, 0, width - 1, height - 1))
header += attribute("displayWindow", "box2i", struct.pack("<4i", 0, 0, width - 1, height - 1))
header += attribute("lineOrder", "lineOrder", b"\0")
header += attribute("pixelAspectRatio", "float", struct.pack("<f", 1))
header += attribute("screenWindowCenter", "v2f", struct.pack("<2f", 0, 0))
header += attribute("screenWindowWidth", "float", struct.pack("<f", 1)) + b"\0"
table_at = len(header)
lines = []
for y in range(height):
    line = b""
    for c in "ABGR":
        for x in range(width):
            alpha = 0.25 + 0.75 * x / (width - 1)
            light = {"A": 1.0, "B": y / 3, "G": 0.5, "R": 3.0 * x / width}[c]
            line += struct.pack("<e", alpha * light)
    lines.append(struct.pack("<ii", y, len(line)) + line)
offsets, at = [], table_at + 8 * height
for line in lines:
    offsets.append(at)
    at += len(line)
open("studio.exr", "wb").write(header + b"".join(struct.pack("<Q", o) for o in offsets) + b"".join(lines))
EOF
# OpenEXR of the compressions, layouts and levels OpenImageIO writes, from the photograph's
# light with an alpha ramp: DWA's lossy coding runs the SIMD path that Linux and Windows
# share on a processor with AVX and F16C; where one lacks them, both take the same plain C.
/usr/bin/python3 - <<'EOF'
import numpy, OpenImageIO
from PIL import Image
v = numpy.asarray(Image.open("photo.jpg").convert("RGB")).astype(numpy.float32) / 255
light = numpy.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4) * 1.5
alpha = numpy.linspace(0.2, 1, light.shape[1], dtype=numpy.float32)[None, :, None].repeat(light.shape[0], 0)
texels = numpy.ascontiguousarray(numpy.dstack([light * alpha, alpha]))
def spec_of(compression, pixel, tile, width, height):
    spec = OpenImageIO.ImageSpec(width, height, 4, pixel)
    spec.attribute("compression", compression)
    if tile:
        spec.tile_width = spec.tile_height = tile
        spec.tile_depth = 1
    return spec
def write(name, compression, pixel=OpenImageIO.HALF, tile=0, parts=1):
    height, width = texels.shape[:2]
    specs = [spec_of(compression, pixel, tile, width, height) for _ in range(parts)]
    out = OpenImageIO.ImageOutput.create(name)
    if not (out.open(name, specs) if parts > 1 else out.open(name, specs[0])):
        raise SystemExit(out.geterror())
    for part in range(parts):
        if part:
            out.open(name, specs[part], "AppendSubimage")
        out.write_image(texels / (part + 1))
    out.close()
write("dwaa.exr", "dwaa")
write("dwab.exr", "dwab")
write("b44a-tiles.exr", "b44a", tile=32)
write("pxr24-float.exr", "pxr24", OpenImageIO.FLOAT)
write("zip-two-parts.exr", "zip", parts=2)
EOF
# Mip-mapped tiles, as OpenEXR's own tool makes them.
exrmaketiled -m -t 16 16 -z piz dwab.exr piz-mipmapped.exr >/dev/null
cp wall.png "mauer_größe.png"
cp fence.png "zaun mit lücken.png"
# A cube map of six colours and a DDS that brings its own chain, written field by field.
python3 - <<'EOF'
import struct

def dds(width, height, faces, levels):
    header = bytearray(128)
    header[0:4] = b"DDS "
    struct.pack_into("<7I", header, 4, 124, 0x2100F if levels > 1 else 0x100F, height, width,
                     width * 4, 0, levels)
    struct.pack_into("<2I", header, 76, 32, 0x41)
    struct.pack_into("<5I", header, 88, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    caps = 0x1000 | (0x400008 if levels > 1 else 0) | (8 if len(faces) == 6 else 0)
    struct.pack_into("<2I", header, 108, caps, 0xFE00 if len(faces) == 6 else 0)
    body = b""
    for colour in faces:
        w, h = width, height
        for level in range(levels):
            body += bytes(colour) * (w * h)
            w, h = max(1, w // 2), max(1, h // 2)
    return bytes(header) + body

colours = [(0, 0, 255, 255), (0, 255, 0, 255), (255, 0, 0, 255), (0, 255, 255, 200),
           (255, 0, 255, 255), (255, 255, 0, 128)]
open("sky.dds", "wb").write(dds(16, 16, colours, 1))
open("chain.dds", "wb").write(dds(32, 16, [(20, 40, 200, 255)], 6))

# The same behind a DX10 header: a cube map of B8G8R8A8, and BC1 blocks of
# every bit pattern with a chain.
def dx10(legacy, dxgi_format, cube):
    header = bytearray(legacy[:128])
    struct.pack_into("<I4s5I", header, 80, 4, b"DX10", 0, 0, 0, 0, 0)
    return bytes(header) + struct.pack("<5I", dxgi_format, 3, 4 if cube else 0, 1, 0) + legacy[128:]
open("sky-dx10.dds", "wb").write(dx10(dds(16, 16, colours, 1), 87, True))
blocks = bytearray()
for level_side in (16, 8, 4, 2, 1):
    for b in range(max(1, level_side // 4) ** 2):
        blocks += bytes((b * 37 + i * 101 + level_side) % 256 for i in range(8))
bc1 = bytearray(dds(16, 16, [(0, 0, 0, 0)], 5)[:128])
struct.pack_into("<I", bc1, 8, 0xA1007)  # a linear size in place of the pitch
struct.pack_into("<I", bc1, 20, 16 * 8)
open("blocks-dx10.dds", "wb").write(dx10(bytes(bc1) + bytes(blocks), 71, False))

# A 1-bit PCX: 37x9 texels in lines of 6 bytes, bytes from 0xC0 up stored as runs of one.
width, height, line_bytes = 37, 9, 6
pcx = bytearray(128)
pcx[0:4] = bytes([10, 5, 1, 1])
struct.pack_into("<4H", pcx, 4, 0, 0, width - 1, height - 1)
pcx[65] = 1
struct.pack_into("<2H", pcx, 66, line_bytes, 1)
for y in range(height):
    line = bytearray(line_bytes)
    for x in range(width):
        if (x // 3 + y) % 2:
            line[x // 8] |= 0x80 >> (x % 8)
    for byte in line:
        pcx += bytes([0xC1, byte]) if byte >= 0xC0 else bytes([byte])
open("mono.pcx", "wb").write(bytes(pcx))
EOF

images=(wall.png fence.png palette.png photo.jpg lower-left.tga plain.bmp plain.pcx sky.dds
        chain.dds deep.png one.png small.png wide.png os2.bmp os2-mapped.bmp mono.pcx
        sky-dx10.dds blocks-dx10.dds rgb.tif cut-out.tif premultiplied.tif deep16.tif tiles.tif
        planes.tif jpeg-strips.tif mapped.tif turned.tif gif-mapped.gif gif-cut-out.gif interlaced.gif
        framed.gif rgb.psd psd-cut-out.psd grey16.psd inks.jpg paper.ppm brush.pam track.rgb
        sky.hdr window.ico cursor.ico light.tif wallpaper.webp lossless.webp cut-out.webp
        spinner.webp studio.exr dwaa.exr dwab.exr b44a-tiles.exr pxr24-float.exr
        piz-mipmapped.exr zip-two-parts.exr)
answers=("y;y" "n;n" "y;c")  # DXT1 with mipmaps, DXT3 without, DXT5 with

# run SIDE FOLDER ANSWERS PATH...: one drop of the paths on the Linux or the Windows build.
# A Windows run that ends with nothing on standard output never reached the tool's first line
# (Wine failed to start a process, once in many hundred runs): it is said and tried once more.
run() {
  local side=$1 folder=$2 reply=$3 status=0 attempt
  shift 3
  if [ "$side" = linux ]; then
    (cd "$folder" && printf '%s\n\n' "${reply//;/$'\n'}" | "$linux/vsc2dds" "$@" 2>/dev/null) ||
      status=$?
  else
    for attempt in 1 2; do
      status=0
      (cd "$folder" && /usr/lib/wine/wine64 "$win/tests/windows/vsc2dds_drop.exe" \
         "$win/vsc2dds.exe" "$reply" "$@" >"$work/drop.out" 2>"$work/drop.err") || status=$?
      ((status != 0)) && [ ! -s "$work/drop.out" ] && ((attempt == 1)) || break
      echo "note: the windows run on $* ended with status $status before its first line" \
        "($(head -c 300 "$work/drop.err" | tr '\n' ' ')); trying it again" >&2
    done
    cat "$work/drop.out"
  fi
  if ((status != 0)); then
    echo "FAIL: the $side build ended with status $status on $*" >&2
    [ "$side" = windows ] && sed 's/^/  /' "$work/drop.err" | head -20 >&2
    failures=$((failures + 1))
  fi
}

# compare WHAT LINUX-FILE WINDOWS-FILE
compare() {
  if cmp -s "$2" "$3"; then
    echo "ok: $1"
  else
    echo "FAIL: $1 differs: $(cmp "$2" "$3" 2>&1 | head -1)"
    failures=$((failures + 1))
  fi
}

for reply in "${answers[@]}"; do
  for side in linux windows; do
    rm -rf "$work/$side" && cp -r "$work/inputs" "$work/$side"
  done
  for image in "${images[@]}"; do
    for side in linux windows; do run "$side" "$work/$side" "$reply" "$image" >"$work/$side.out"; done
    # Both builds refusing a file would match too: every input here converts.
    if ! head -1 "$work/linux.out" | grep -qx "File '$image' successfully converted"; then
      echo "FAIL: $image ($reply) was not converted: $(head -1 "$work/linux.out")"
      failures=$((failures + 1))
    fi
    compare "$image ($reply), the console" "$work/linux.out" "$work/windows.out"
    compare "$image ($reply)" "$work/linux/${image%.*}.dds" "$work/windows/${image%.*}.dds"
  done
done

# A scene: the decompressed output is the same (the gzip header's OS byte differs).
for side in linux windows; do run "$side" "$work/$side" "" hall.vsc.gz >"$work/$side.out"; done
compare "hall.vsc.gz, the console" "$work/linux.out" "$work/windows.out"
gzip -dc "$work/linux/hall.vsc.gz.dds.vsc.gz" >"$work/linux.scene"
gzip -dc "$work/windows/hall.vsc.gz.dds.vsc.gz" >"$work/windows.scene"
compare "hall.vsc.gz, the rewritten content" "$work/linux.scene" "$work/windows.scene"

# Several paths at once, as a drop of several files passes them: a damaged image, a sound
# one, names with non-ASCII letters and spaces, a scene, ending with the final prompt.
printf 'not an image' >"$work/inputs/broken.png"
for side in linux windows; do
  rm -rf "$work/$side" && cp -r "$work/inputs" "$work/$side"
  run "$side" "$work/$side" "y;y;n;c;y;n" broken.png wall.png "mauer_größe.png" \
    "zaun mit lücken.png" hall.vsc.gz >"$work/$side.out"
done
expected="File 'broken.png' could not be loaded!
File 'wall.png' successfully converted
File 'mauer_größe.png' successfully converted
File 'zaun mit lücken.png' successfully converted
Found VintraskScene version 2.
Writing to hall.vsc.gz.dds.vsc.gz"
if [ "$(head -6 "$work/windows.out")" = "$expected" ] && tail -1 "$work/windows.out" |
     grep -qx 'Press Enter to Exit!'; then
  echo "ok: one drop of five paths"
else
  echo "FAIL: one drop of five paths printed:"
  cat "$work/windows.out"
  failures=$((failures + 1))
fi
compare "one drop of five paths, the console" "$work/linux.out" "$work/windows.out"
for image in wall mauer_größe "zaun mit lücken"; do
  compare "$image.dds of the drop" "$work/linux/$image.dds" "$work/windows/$image.dds"
done

if ((failures)); then
  echo "$failures comparison(s) failed"
  exit 1
fi
echo "the Windows build wrote every file the Linux build wrote"
