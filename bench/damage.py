#!/usr/bin/python3
"""Feeds vsc2dds damaged copies of real game textures and counts what happens.

Nine forms of neverball-data's textures (PNG, JPEG, TGA raw and RLE, BMP, PCX,
and DDS as DXT1, DXT5 and uncompressed), each damaged three ways (cut short,
header bytes changed, bytes changed anywhere). Every copy runs as
`vsc2dds bad.EXT good.png` with the answers piped in; it must end with one of
the converter's five lines for the bad file, then convert the good one, in
well under a second. VSC2DDS names the executable (default build/vsc2dds).
"""
import argparse
import glob
import os
import random
import shutil
import subprocess
import tempfile
import time

from PIL import Image

TOOL = os.path.abspath(os.environ.get("VSC2DDS", "build/vsc2dds"))
TEXTURES = "/usr/share/games/neverball/textures/mtrl/"
LINES = ("' could not be loaded!", "' could not be created!", "' aborted.",
         "' could not be converted!", "' successfully converted")


def forms(work, source, index):
    """Writes the nine forms of one texture; returns {form: path}."""
    image = Image.open(source).convert("RGBA")
    base = os.path.join(work, f"s{index}")
    paths = {}
    for form, extension, options in (("png", ".png", {}), ("tga", ".tga", {}),
                                     ("tga-rle", ".tga", {"compression": "tga_rle"}),
                                     ("bmp", ".bmp", {}), ("pcx", ".pcx", {}),
                                     ("dds-raw", ".dds", {})):
        path = f"{base}-{form}{extension}"
        picture = image.convert("RGB") if form in ("bmp", "pcx") else image
        picture.save(path, **options)
        paths[form] = path
    jpeg = f"{base}-jpg.jpg"
    image.convert("RGB").save(jpeg, quality=90)
    paths["jpg"] = jpeg
    for form, answer in (("dds-dxt1", b"y\ny\n\n"), ("dds-dxt5", b"y\nc\n\n")):
        png = f"{base}-{form}.png"
        image.save(png)
        subprocess.run([TOOL, png], input=answer, capture_output=True, check=True)
        paths[form] = png[:-4] + ".dds"
    return paths


def damaged(data, how, rng):
    data = bytearray(data)
    if how == "cut":
        return bytes(data[:rng.randrange(1, len(data))])
    span = min(len(data), 128) if how == "header" else len(data)
    for _ in range(rng.randint(1, 8)):
        data[rng.randrange(span)] = rng.randrange(256)
    return bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--per-form", type=int, default=90, help="damaged copies of each form")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="vsc2dds-damage-")
    try:
        sources = sorted(glob.glob(TEXTURES + "*.png") + glob.glob(TEXTURES + "*.jpg"))
        sources = [s for s in sources if Image.open(s).size[0] >= 64][:10]
        all_forms = [forms(work, source, i) for i, source in enumerate(sources)]
        Image.open(sources[0]).convert("RGBA").save(os.path.join(work, "good.png"))
        counts, slowest, failures, endings = {}, 0.0, [], {}
        for form in all_forms[0]:
            for trial in range(args.per_form):
                how = ("cut", "header", "anywhere")[trial % 3]
                original = open(rng.choice(all_forms)[form], "rb").read()
                name = "bad" + os.path.splitext(all_forms[0][form])[1]
                with open(os.path.join(work, name), "wb") as out:
                    out.write(damaged(original, how, rng))
                if os.path.exists(os.path.join(work, "good.dds")):
                    os.remove(os.path.join(work, "good.dds"))
                start = time.perf_counter()
                try:
                    run = subprocess.run([TOOL, name, "good.png"], input=b"n\ny\nn\ny\n\n",
                                         cwd=work, capture_output=True, timeout=20)
                    seconds = time.perf_counter() - start
                    lines = run.stdout.decode(errors="replace").splitlines()
                    sound = (run.returncode == 0 and len(lines) == 3 and
                             lines[0].startswith(("File '", "Mipmaps for file '",
                                                  "Converting file '")) and
                             lines[0].endswith(LINES) and
                             lines[1] == "File 'good.png' successfully converted")
                    outcome = "sound" if sound else f"status {run.returncode}, lines {lines}"
                except subprocess.TimeoutExpired:
                    seconds, outcome = 20.0, "hang"
                slowest = max(slowest, seconds)
                if outcome == "sound":
                    ending = next(line for line in LINES if lines[0].endswith(line))
                    endings[ending] = endings.get(ending, 0) + 1
                key = (form, outcome if outcome == "sound" else "failed")
                counts[key] = counts.get(key, 0) + 1
                if outcome != "sound":
                    failures.append((form, how, outcome))
        total = sum(counts.values())
        bad = sum(n for (form, outcome), n in counts.items() if outcome != "sound")
        print(f"{total} damaged files, {bad} failed, slowest run {slowest:.2f} s")
        for form in all_forms[0]:
            print(f"  {form}: {counts.get((form, 'sound'), 0)} sound, "
                  f"{counts.get((form, 'failed'), 0)} failed")
        print("  lines of the damaged files:", ", ".join(
            f"{count} x{line}" for line, count in sorted(endings.items())))
        for failure in failures[:20]:
            print("  failure:", failure)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
