#!/usr/bin/python3
"""Runs every comparison of the benchmark and writes its Markdown table.

Scenes: vsc2dds against a bare gzread/gzwrite copy (the floor) and the
gzip pipeline a user would run instead. Images: vsc2dds against DevIL alone
(the floor), timed whole. Blocks: the top level of real photographs and game
textures from Debian's packages, encoded by DevIL, by the tool and by
libsquish's cluster fit. Contenders alternate run by run; every time is a
median.
"""
import argparse
import datetime
import math
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

BUILD = "build-bench"


def measure_all(command, stdin=b"", cwd=None):
    """Runs a command (a list, or a shell string) and returns
    (wall seconds, peak KiB, user seconds, system seconds).

    /usr/bin/time reports the peak: a child forked from this Python process
    would count the interpreter's own memory as its peak.
    """
    if isinstance(command, str):
        command = ["sh", "-c", command]
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        completed = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report.name] +
                                   command, input=stdin, cwd=cwd, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        seconds = time.perf_counter() - start
        if completed.returncode != 0:
            sys.exit(f"failed ({completed.returncode}): {' '.join(command)}")
        peak, user, system = report.read().split()[-3:]
        return seconds, int(peak), float(user), float(system)


def measure(command, stdin=b"", cwd=None):
    """Runs a command and returns (seconds, peak KiB)."""
    return measure_all(command, stdin, cwd)[:2]


def alternate(contenders, runs):
    """Runs every contender once per round; returns {name: (median s, median KiB)}."""
    times = {name: [] for name in contenders}
    peaks = {name: [] for name in contenders}
    for _ in range(runs):
        for name, run in contenders.items():
            seconds, peak = run()
            times[name].append(seconds)
            peaks[name].append(peak)
    return {name: (statistics.median(times[name]), statistics.median(peaks[name]))
            for name in contenders}


def on_cores(count, command):
    """The command held to the first `count` processors (taskset), where
    the machine has more."""
    return ["taskset", "-c", f"0-{count - 1}"] + command if os.cpu_count() > count else command


def scene_rows(work, shape, materials, megabytes, runs):
    """Each contender's median seconds and peak on the scene, its ratio to
    the floor, its speed, and the size of what it wrote against the floor's
    (one zlib stream)."""
    scene = os.path.join(work, f"{shape}-{megabytes}.vsc.gz")
    content = int(subprocess.check_output(
        [f"{BUILD}/vsc2dds_scene_gen", scene, shape, str(materials), str(megabytes)]))
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    copy = os.path.abspath(f"{BUILD}/vsc2dds_gz_copy")
    output, copied, piped = scene + ".dds.vsc.gz", scene + ".copy.gz", scene + ".gzip.gz"
    cores = os.cpu_count()
    contenders = {f"vsc2dds, {cores} cores": (lambda: measure([tool, scene]), output)}
    if cores > 2:
        contenders["vsc2dds, 2 cores"] = (lambda: measure(on_cores(2, [tool, scene])), output)
    contenders["floor: gzread/gzwrite copy, 1 core"] = (
        lambda: measure(on_cores(1, [copy, scene, copied])), copied)
    contenders["gzip -dc \\| gzip -6"] = (
        lambda: measure(f"gzip -dc '{scene}' | gzip -6 > '{piped}'"), piped)
    sizes = {}

    def measured(name, run, written):
        def step():
            result = run()
            sizes[name] = os.path.getsize(written)
            return result
        return step

    results = alternate({name: measured(name, run, written)
                         for name, (run, written) in contenders.items()}, runs)
    for leftover in (scene, copied, piped, output):
        os.remove(leftover)
    floor_name = "floor: gzread/gzwrite copy, 1 core"
    floor = results[floor_name][0]
    return [(shape, materials, content / 2**20, name, seconds, seconds / floor,
             content / 2**20 / seconds, peak / 1024, sizes[name] / sizes[floor_name])
            for name, (seconds, peak) in results.items()]


def scene_lines(scene_results):
    lines = [
        "## Scenes",
        "",
        "| scene | materials | MB | contender | seconds | ratio | MB/s | peak MiB | size ratio |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for shape, materials, size, name, seconds, ratio, speed, peak, written in scene_results:
        lines.append(f"| {shape} | {materials:,} | {size:.1f} | {name} | {seconds:.3f} | "
                     f"{ratio:.3f} | {speed:.1f} | {peak:.1f} | {written:.4f} |")
    return lines + [
        "",
        "The size ratio is the compressed size of what each wrote to the floor's, one "
        "zlib stream at the default level.",
        "",
    ]


def photo(width, height, mode):
    """A photo-like test image: smooth waves with detail at every scale."""
    image = Image.new(mode, (width, height))
    pixels = []
    for y in range(height):
        for x in range(width):
            u, v = x / 23.0, y / 17.0
            r = 128 + 100 * math.sin(u) * math.cos(v) + 20 * math.sin(x / 3.0)
            g = 128 + 90 * math.sin(u * 0.7 + v)
            b = 150 - 60 * math.cos(u - v * 0.6) + 15 * math.cos(y / 2.5)
            a = 255 - int(120 * (0.5 + 0.5 * math.sin(u / 3 + v / 5)))
            texel = (int(r), int(g), int(b), a)
            pixels.append(texel if mode == "RGBA" else texel[:3])
    image.putdata([tuple(max(0, min(255, c)) for c in p) for p in pixels])
    return image


def psnr(reference, dds_path):
    """PSNR in dB of the top level of a DDS file against the source, over RGB."""
    decoded = Image.open(dds_path).convert("RGBA")
    source = reference.convert("RGBA")
    if decoded.size != source.size:
        return float("nan")
    squares = 0
    count = 0
    for a, b in zip(source.getdata(), decoded.getdata()):
        for c in range(3):
            squares += (a[c] - b[c]) ** 2
        count += 3
    return 99.0 if squares == 0 else 10 * math.log10(255 * 255 * count / squares)


def image_rows(work, name, image, runs):
    path = os.path.join(work, name + ".png")
    image.save(path)
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    alone = os.path.abspath(f"{BUILD}/vsc2dds_devil_alone")
    rows = []
    for dxt, answer in (("DXT1", b"y\ny\n\n"), ("DXT5", b"y\nc\n\n")):
        outputs = {
            "vsc2dds": os.path.join(work, name + ".dds"),
            "floor: DevIL alone": os.path.join(work, name + "-devil.dds"),
        }
        contenders = {
            "vsc2dds": lambda: measure([tool, path], stdin=answer),
            "floor: DevIL alone": lambda: measure(
                [alone, path, outputs["floor: DevIL alone"], dxt, "1"]),
        }
        results = alternate(contenders, runs)
        floor = results["floor: DevIL alone"][0]
        for contender, (seconds, peak) in results.items():
            rows.append((name, dxt, contender, seconds, seconds / floor, peak / 1024,
                         psnr(image, outputs[contender])))
    return rows


SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
NEVERBALL = "/usr/share/games/neverball/textures/mtrl/"
# Photographs and opaque game textures go to DXT1, textures with alpha to DXT5
# and DXT3.
OPAQUE = [SKIMAGE + name for name in ("astronaut.png", "coffee.png", "chelsea.png",
                                      "rocket.jpg", "brick.png", "gravel.png")] + \
         [NEVERBALL + name for name in ("chalk.jpg", "crate.jpg", "plank.jpg",
                                        "marble-grey.jpg", "turf-green.jpg", "carpet.jpg")]
WITH_ALPHA = [NEVERBALL + name for name in ("goal-1024.png", "sign-warning.png", "orb-blue.png",
                                            "edge.png", "coin-pad-dot-red.png",
                                            "arrow-green-light.png")]
# Smooth gradients, where a block's colours fall along a line with texels at
# its ends and few between: wallpapers whose light or dark twin trained the
# colour encoder's table of cuts.
GNOME = "/usr/share/backgrounds/gnome/"
SMOOTH = [GNOME + name + ".webp" for name in ("adwaita-d", "wood-l", "vnc-d", "licorice-l")]
ENCODERS = ("DevIL", "vsc2dds", "libsquish cluster fit", "libsquish alpha-weighted cluster fit")


# Cut-outs drawn with an alpha test: the bundled fence, and billboards, signs
# and interface art from neverball-data; the binary ones also at DXT5.
NEVERBALL_ROOT = "/usr/share/games/neverball/"
CUT_OUTS = ["examples/fence.png"] + [NEVERBALL_ROOT + name for name in (
    "png/buildings1.png", "png/city1.png", "png/v-mountains1.png", "png/volcano1.png",
    "textures/mtrl/sign-warning.png", "textures/mtrl/words.png", "gui/cursor.png",
    "textures/mtrl/sign-end.png", "textures/mtrl/dot-grey.png")]
BINARY_CUT_OUTS = ["examples/fence.png", NEVERBALL_ROOT + "textures/mtrl/sign-end.png",
                   NEVERBALL_ROOT + "textures/mtrl/dot-grey.png"]


def reencode_rows(work, images):
    """Real textures made DXT files by DevIL's own encoder, with mipmaps, then converted again by
    the tool to their own format and from DXT1 to DXT3 and DXT5: rows of (image, input format,
    output format, share of top-level blocks kept byte for byte, share of top-level texels
    decoded exactly as the input's, PSNR of the top level's RGB to the input's texels)."""
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    alone = os.path.abspath(f"{BUILD}/vsc2dds_devil_alone")
    rows = []
    for path in images:
        base = os.path.splitext(os.path.basename(path))[0]
        for source in ("DXT1", "DXT3", "DXT5"):
            made = os.path.join(work, f"{base}-{source}-input.dds")
            subprocess.run([alone, path, made, source, "1"], check=True, capture_output=True)
            with open(made, "rb") as made_file:
                original = made_file.read()
            reference = Image.open(made).convert("RGBA")
            width, height = reference.size
            blocks = ((width + 3) // 4) * ((height + 3) // 4)
            for target in [source] + (["DXT3", "DXT5"] if source == "DXT1" else []):
                copy = os.path.join(work, f"{base}-{source}-to-{target}.dds")
                shutil.copy(made, copy)
                # The DDS name of a .dds file is itself: the copy is replaced.
                subprocess.run([tool, copy], input=ANSWERS[target], check=True,
                               capture_output=True)
                with open(copy, "rb") as copy_file:
                    converted = copy_file.read()
                kept = 0
                if source == target:
                    size = 8 if source == "DXT1" else 16
                    kept = sum(original[128 + b * size:128 + (b + 1) * size] ==
                               converted[128 + b * size:128 + (b + 1) * size]
                               for b in range(blocks)) / blocks
                decoded = Image.open(copy).convert("RGBA")
                # A texel transparent in both shows nothing, whatever its colour.
                pairs = list(zip(reference.getdata(), decoded.getdata()))
                exact = sum(a == b or a[3] == b[3] == 0 for a, b in pairs)
                squares = sum((a[c] - b[c]) ** 2 for a, b in pairs if a[3] > 0 for c in range(4))
                shown = 4 * sum(a[3] > 0 for a, _ in pairs)
                quality = 99.0 if squares == 0 else 10 * math.log10(255 * 255 * shown / squares)
                rows.append((os.path.basename(path), source, target, kept,
                             exact / (width * height), quality))
                os.remove(copy)
            os.remove(made)
    return rows


def coverage_rows(work, images):
    """Alpha-test coverage level by level: rows of
    (image, format, contender, [coverage per level], drift over levels of 8x8 and more)."""
    probe = os.path.abspath(f"{BUILD}/vsc2dds_coverage")
    rows = []
    for path, dxt in images:
        prefix = os.path.join(work, os.path.basename(path) + "-" + dxt)
        for line in subprocess.check_output([probe, path, dxt, prefix], text=True).splitlines():
            fields = line.split("\t")
            rows.append((fields[0], fields[1], fields[2], [float(c) for c in fields[3:-1]],
                         float(fields[-1].split()[-1])))
    return rows


def big_photo(size):
    """python3-skimage's astronaut scaled to `size` x `size`, as RGB."""
    return Image.open(SKIMAGE + "astronaut.png").convert("RGB").resize((size, size),
                                                                     Image.BICUBIC)


def big_synthetic(size):
    """The photo-like waves of photo(), with alpha, made with numpy for large sizes,
    a band of rows at a time, so that 16384x16384 needs no more than its own 1 GiB."""
    import numpy
    texels = numpy.empty((size, size, 4), numpy.uint8)
    band = 256
    for top in range(0, size, band):
        y, x = numpy.mgrid[top:min(size, top + band), 0:size].astype(numpy.float32)
        u, v = x / 23.0, y / 17.0
        channels = [128 + 100 * numpy.sin(u) * numpy.cos(v) + 20 * numpy.sin(x / 3.0),
                    128 + 90 * numpy.sin(u * 0.7 + v),
                    150 - 60 * numpy.cos(u - v * 0.6) + 15 * numpy.cos(y / 2.5),
                    255 - (120 * (0.5 + 0.5 * numpy.sin(u / 3 + v / 5))).astype(numpy.int32)]
        texels[top:top + band] = numpy.clip(numpy.stack(channels, -1), 0, 255)
    return Image.fromarray(texels, "RGBA")


ANSWERS = {"DXT1": b"y\ny\n\n", "DXT3": b"y\nn\n\n", "DXT5": b"y\nc\n\n"}


def big_rows(work, sizes, formats):
    """The large textures with mipmaps, the tool on every core and on one (taskset: it then
    runs one thread) beside DevIL alone: rows of (format, image, size, contender, wall s,
    user s, system s, peak MiB), medians."""
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    alone = os.path.abspath(f"{BUILD}/vsc2dds_devil_alone")
    png_alone = os.path.abspath(f"{BUILD}/vsc2dds_png_decode")
    rows = []
    for size, runs in sizes:
        for kind, make in (("photograph", big_photo), ("synthetic RGBA", big_synthetic)):
            path = os.path.join(work, f"big-{size}.png")
            make(size).save(path, compress_level=1)
            for dxt in formats:
                print(f"big: {kind} {size}x{size} {dxt}", flush=True)
                contenders = {
                    "vsc2dds": lambda: measure_all([tool, path], stdin=ANSWERS[dxt]),
                    "vsc2dds, 1 thread": lambda: measure_all(["taskset", "-c", "0", tool, path],
                                                             stdin=ANSWERS[dxt]),
                    "DevIL alone": lambda: measure_all([alone, path, path + "-devil.dds", dxt,
                                                        "1"]),
                }
                if os.cpu_count() > 2:
                    contenders["vsc2dds, 2 cores"] = lambda: measure_all(
                        on_cores(2, [tool, path]), stdin=ANSWERS[dxt])
                # libpng's decode alone, the floor of anything that reads the PNG.
                if os.path.exists(png_alone):
                    contenders["libpng decode alone"] = lambda: measure_all([png_alone, path])
                results = {name: [] for name in contenders}
                for _ in range(runs):
                    for name, run in contenders.items():
                        results[name].append(run())
                for name, samples in results.items():
                    rows.append((dxt, kind, size, name, statistics.median(s[0] for s in samples),
                                 statistics.median(s[2] for s in samples),
                                 statistics.median(s[3] for s in samples),
                                 statistics.median(s[1] for s in samples) / 1024))
            for leftover in (path, path + "-devil.dds", os.path.join(work, f"big-{size}.dds")):
                if os.path.exists(leftover):
                    os.remove(leftover)
    return rows


def busy_loops():
    """One busy loop for every processor, as other programs would keep them busy; returns
    the processes, which the caller ends."""
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count())]


def perf_counts(command, stdin, cwd):
    """(futex calls, context switches) of a run of `command`, by perf stat; None where
    perf or its tracepoints are not there."""
    if shutil.which("perf") is None:
        return None
    with tempfile.NamedTemporaryFile("r") as report:
        completed = subprocess.run(["perf", "stat", "-x,", "-o", report.name, "-e",
                                    "syscalls:sys_enter_futex,context-switches"] + command,
                                   input=stdin, cwd=cwd, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        counts = {}
        for line in report.read().splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[0].strip().isdigit():
                counts[fields[2]] = int(fields[0])
    if completed.returncode != 0 or len(counts) != 2:
        return None
    return counts["syscalls:sys_enter_futex"], counts["context-switches"]


def core_lines(sizes, runs):
    """The section on core counts: the photograph, DXT5 with mipmaps, on 2, 4, 10 and every
    core against libpng's decode alone, quiet and beside a busy loop on every core."""
    work = tempfile.mkdtemp(prefix="vsc2dds-bench-")
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    png_alone = os.path.abspath(f"{BUILD}/vsc2dds_png_decode")
    counts = sorted({count for count in (2, 4, 10, os.cpu_count()) if count <= os.cpu_count()})
    lines = ["## Cores, quiet and beside busy loops", "",
             f"Measured {datetime.date.today().isoformat()} on {machine()}, "
             f"{'one run' if runs == 1 else f'medians of {runs} runs'} alternated. python3-skimage's astronaut scaled up (RGB PNG), DXT5 with mipmaps, the "
             "tool under `taskset` on the first cores (every core: none); its wall time over "
             "libpng's decode alone of the same file (`vsc2dds_png_decode`, one thread), quiet "
             "and beside a busy loop on every processor; the futex calls and context switches of "
             "one quiet run (`perf stat`).", "",
             "| side | cores | libpng alone s | vsc2dds s | over libpng | beside busy loops s | "
             "over libpng | futex calls | context switches |",
             "|---|---|---|---|---|---|---|---|---|"]
    try:
        for size in sizes:
            print(f"cores: {size}", flush=True)
            name = f"photo-{size}.png"
            big_photo(size).save(os.path.join(work, name))

            def tool_on(count):
                command = on_cores(count, [tool, name])
                return lambda: measure(command, ANSWERS["DXT5"], cwd=work)
            contenders = {"png": lambda: measure([png_alone, name], cwd=work)}
            contenders.update({count: tool_on(count) for count in counts})
            quiet = alternate(contenders, runs)
            loops = busy_loops()
            try:
                busy = alternate(contenders, runs)
            finally:
                for loop in loops:
                    loop.kill()
                for loop in loops:
                    loop.wait()
            for count in counts:
                perf = perf_counts(on_cores(count, [tool, name]), ANSWERS["DXT5"], work)
                futex, switches = (f"{perf[0]:,}", f"{perf[1]:,}") if perf else ("", "")
                label = "every" if count == os.cpu_count() else str(count)
                lines.append(f"| {size} | {label} | {quiet['png'][0]:.2f} | {quiet[count][0]:.2f} | "
                             f"{quiet[count][0] / quiet['png'][0]:.2f} | {busy[count][0]:.2f} | "
                             f"{busy[count][0] / busy['png'][0]:.2f} | {futex} | {switches} |")
    finally:
        shutil.rmtree(work)
    return lines + [""]


def phase_rows(work, size, runs):
    """The phases of the photograph at `size`, DXT5, on every core and on one: rows of
    (threads, {phase: median s})."""
    phases = os.path.abspath(f"{BUILD}/vsc2dds_phases")
    path = os.path.join(work, f"phases-{size}.png")
    big_photo(size).save(path, compress_level=1)
    rows = []
    for label, threads in (("every core", str(os.cpu_count() or 1)), ("1 thread", "1")):
        samples = []
        for _ in range(runs):
            out = subprocess.run([phases, path, "DXT5", threads], check=True,
                                 capture_output=True, text=True).stdout.split()
            samples.append(dict(zip(out[0::2], map(float, out[1::2]))))
        rows.append((label, {name: statistics.median(s[name] for s in samples)
                             for name in samples[0]}))
    os.remove(path)
    return rows


def block_rows(images, formats):
    """Top-level quality and time of each encoder: rows of
    (image, format, encoder, RGB dB, alpha dB, visible-colour dB, ms)."""
    quality = os.path.abspath(f"{BUILD}/vsc2dds_block_quality")
    rows = []
    for path in images:
        for dxt in formats:
            for line in subprocess.check_output([quality, path, dxt], text=True).splitlines():
                encoder, rgb, alpha, visible, ms = line.split("\t")
                rows.append((os.path.basename(path), dxt, encoder, float(rgb), float(alpha),
                             float(visible), float(ms)))
    return rows


def colour_block_lines(images):
    """The colour encoder against stb's high-quality blocks and libsquish's cluster fit on the
    top levels of `images`, one thread: the section's lines."""
    program = os.path.abspath(f"{BUILD}/vsc2dds_colour_blocks")
    rows = []
    for path in images:
        print(f"colour blocks: {os.path.basename(path)}", flush=True)
        for line in subprocess.check_output([program, path], text=True).splitlines():
            mode, stb, ours, cluster, time, cluster_time, worse, excess = line.split("\t")
            rows.append((os.path.basename(path), mode, float(stb), float(ours), float(cluster),
                         float(time), float(cluster_time), float(worse), float(excess)))
    lines = [
        "## Colour blocks against stb and cluster fit",
        "",
        f"Measured {datetime.date.today().isoformat()} on {machine()}, one thread. The top "
        "levels' whole blocks of the opaque real images, RGB PSNR as libsquish decodes them: "
        "four colours (the colour half of DXT3 and DXT5) and DXT1 with its three-colour mode; "
        "stb_dxt's high-quality block, the tool's own encoder, and libsquish's cluster fit "
        "(four colours at DXT5, both modes at DXT1). Block times over stb's, the least of five "
        "runs (cluster fit's of one); the blocks where stb's block errs less than the tool's, "
        "and by how much more the tool's errs there (the median).",
        "",
        "| mode | encoder | dB over stb: median | range | time over stb: median | range |",
        "|---|---|---|---|---|---|",
    ]
    for mode in ("four colours", "DXT1"):
        picked = [row for row in rows if row[1] == mode]
        for name, gain, time in (("vsc2dds", lambda r: r[3] - r[2], lambda r: r[5]),
                                 ("libsquish cluster fit", lambda r: r[4] - r[2], lambda r: r[6])):
            gains = [gain(row) for row in picked]
            times = [time(row) for row in picked]
            lines.append(f"| {mode} | {name} | {statistics.median(gains):+.3f} | "
                         f"{min(gains):+.3f} to {max(gains):+.3f} | {statistics.median(times):.2f} | "
                         f"{min(times):.2f} to {max(times):.2f} |")
    lines += [
        "",
        "| image | mode | stb dB | vsc2dds dB | cluster fit dB | vsc2dds time over stb | "
        "cluster fit time over stb | blocks stb does better | by (median) |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for image, mode, stb, ours, cluster, time, cluster_time, worse, excess in rows:
        lines.append(f"| {image} | {mode} | {stb:.2f} | {ours:.2f} ({ours - stb:+.2f}) | "
                     f"{cluster:.2f} ({cluster - stb:+.2f}) | {time:.2f} | {cluster_time:.0f} | "
                     f"{100 * worse:.1f} % | {100 * excess:.1f} % |")
    return lines + [""]


def mip_level_lines(images):
    """Mip levels 1 to 4 of `images`, the windowed sinc against the box it replaced, each
    against a Lanczos resize of the top in linear light: the section's lines."""
    program = os.path.abspath(f"{BUILD}/vsc2dds_mip_levels")
    rows = []
    for path in images:
        print(f"mip levels: {os.path.basename(path)}", flush=True)
        for line in subprocess.check_output([program, path], text=True).splitlines():
            values = line.split("\t")
            rows.append((os.path.basename(path), int(values[0])) + tuple(float(v) for v in values[1:]))
    lines = [
        "## Mip levels against a Lanczos reference",
        "",
        f"Measured {datetime.date.today().isoformat()} on {machine()}. Levels 1 to 4 of the opaque "
        "real images as colour textures: the box the tool filtered with before (the 2x2 mean of "
        "the 8-bit level above in linear light) and its windowed sinc (`bench/mip_levels.cc`), "
        "each against the top level resized straight to the level's size by a three-lobe Lanczos "
        "kernel in linear light, in doubles. PSNR in linear light on the 8-bit scale, of the "
        "level and of its DXT1 blocks (the tool's); fine detail kept, the level's difference "
        "from its own 3x3 mean projected on the reference's (aliasing counts for nothing); the "
        "share of texels that after DXT1 lie more than 6 outside the range of the texels above "
        "them and one more either side. A border of four texels is left out. Medians over the images:",
        "",
        "| level | box dB | sinc dB | after DXT1: box | sinc | sinc over box after DXT1: median | range "
        "| detail kept: box | sinc | outside after DXT1: box | sinc |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for level in range(1, 5):
        picked = [row for row in rows if row[1] == level]
        if not picked:
            continue
        median = lambda index: statistics.median(row[index] for row in picked)
        gains = [row[7] - row[3] for row in picked]
        lines.append(f"| {level} | {median(2):.2f} | {median(6):.2f} | {median(3):.2f} | "
                     f"{median(7):.2f} | {statistics.median(gains):+.2f} | {min(gains):+.2f} to "
                     f"{max(gains):+.2f} | {median(4):.3f} | {median(8):.3f} | "
                     f"{100 * median(5):.2f} % | {100 * median(9):.2f} % |")
    lines += ["", "Image by image:", "",
              "| image | level | box dB | sinc dB | after DXT1: box | sinc | detail kept: box | sinc "
              "| outside after DXT1: box | sinc |",
              "|---|---|---|---|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(f"| {row[0]} | {row[1]} | {row[2]:.2f} | {row[6]:.2f} | {row[3]:.2f} | "
                     f"{row[7]:.2f} ({row[7] - row[3]:+.2f}) | {row[4]:.3f} | {row[8]:.3f} | "
                     f"{100 * row[5]:.2f} % | {100 * row[9]:.2f} % |")
    return lines + [""]


def alpha_block_lines(images):
    """DXT5's alpha halves, the tool's against stb's and libsquish's, on the blocks whose
    alpha varies in the top levels of `images`, one thread: the section's lines."""
    program = os.path.abspath(f"{BUILD}/vsc2dds_alpha_blocks")
    rows = []
    for path in images:
        print(f"alpha blocks: {os.path.basename(path)}", flush=True)
        blocks, stb, squish, ours, stb_us, squish_us, our_us = \
            subprocess.check_output([program, path], text=True).split("\t")
        if int(blocks) > 0:
            rows.append((os.path.basename(path), int(blocks), float(stb), float(squish),
                         float(ours), float(stb_us), float(squish_us), float(our_us)))
    # Gains where neither side is exact (99); the images the tool makes exact are counted.
    inexact = [row for row in rows if row[4] < 99]
    gains = [row[4] - row[2] for row in inexact if row[2] < 99]
    over_squish = [row[4] - row[3] for row in inexact if row[3] < 99]
    exact = [row for row in rows if row[4] >= 99 and min(row[2], row[3]) < 99]
    lines = [
        "## DXT5 alpha against stb and libsquish",
        "",
        f"Measured {datetime.date.today().isoformat()} on {machine()}, one thread. The whole "
        "blocks whose alpha varies in the top levels of the real textures with alpha and the "
        "cut-outs (the others every encoder makes exact): alpha PSNR of stb_dxt's block (the "
        "eight values between the extremes), libsquish's (both modes, its own fit) and the "
        "tool's (every interval of the block's distinct alphas in both modes, then each "
        "endpoint moved by up to 2, never worse than stb's), 99 where exact; microseconds a "
        "block, the least of three runs.",
        "",
        f"Where the tool's blocks are not exact: over stb median {statistics.median(gains):+.2f} "
        f"dB, least {min(gains):+.2f}; over libsquish median {statistics.median(over_squish):+.2f}"
        f" dB, least {min(over_squish):+.2f}. Exact where stb or libsquish is not: {len(exact)} "
        f"of {len(rows)} images.",
        "",
        "| image | blocks | stb dB | libsquish dB | vsc2dds dB | stb µs | libsquish µs | vsc2dds µs |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for name, blocks, stb, squish, ours, stb_us, squish_us, our_us in rows:
        lines.append(f"| {name} | {blocks} | {stb:.2f} | {squish:.2f} | {ours:.2f} | "
                     f"{stb_us:.2f} | {squish_us:.2f} | {our_us:.2f} |")
    return lines + [""]


def block_means(rows, dxt):
    """{encoder: (mean RGB dB, mean alpha dB, total ms)} over the rows of one format."""
    means = {}
    for encoder in ENCODERS:
        picked = [row for row in rows if row[1] == dxt and row[2] == encoder]
        means[encoder] = (statistics.mean(row[3] for row in picked),
                          statistics.mean(row[4] for row in picked),
                          sum(row[6] for row in picked))
    return means


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    debian = open("/etc/debian_version").read().strip() if os.path.exists(
        "/etc/debian_version") else platform.platform()
    return f"{os.cpu_count()} cores ({model}), Debian {debian}"


GAMES = "/usr/share/games/"


def role_textures():
    """Real textures of each role from Debian's game packages, by their
    names' suffixes, and the benchmark's own colour textures."""
    def named(folder, suffix, count):
        found = []
        for root, _, names in sorted(os.walk(GAMES + folder)):
            for name in sorted(names):
                stem, extension = os.path.splitext(name)
                if extension.lower() in (".png", ".jpg", ".tga") and stem.lower().endswith(suffix):
                    found.append(os.path.join(root, name))
        return found[:count]
    colour = OPAQUE + named("redeclipse", "_d", 10)
    normal = named("redeclipse", "_n", 12) + named("supertuxkart", "_normal", 8)
    data = named("redeclipse", "_s", 6) + named("supertuxkart", "_gloss", 4)
    return colour, normal, data


def normal_maps_with_alpha():
    """Every sixth suffix-named normal map of Debian's game packages whose
    alpha is in use (mostly a height, some a cut-out's transparency)."""
    found = []
    for root, _, names in sorted(os.walk(GAMES)):
        for name in sorted(names):
            stem, extension = os.path.splitext(name)
            if extension.lower() not in (".png", ".tga") or \
                    not stem.lower().endswith(("_n", "_nm", "_nrm", "_normal", "_norm", "_ddn")):
                continue
            with Image.open(os.path.join(root, name)) as image:
                if image.mode == "RGBA" and image.getextrema()[3][0] < 255:
                    found.append(os.path.join(root, name))
    return found[::6]


def chain_stats(work, path, answers):
    """Converts a copy of `path` (its name kept) and returns the role the
    tool gave it and each level's (width, luminance, length, angle, channel
    means) from vsc2dds_chain_stats."""
    copy = os.path.join(work, os.path.basename(path).replace("source-", ""))
    shutil.copy(path, copy)
    target = os.path.splitext(copy)[0] + ".dds"
    subprocess.run([os.path.abspath(f"{BUILD}/vsc2dds"), copy], input=answers, cwd=work,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    lines = subprocess.check_output([f"{BUILD}/vsc2dds_chain_stats", copy, target],
                                    text=True).splitlines()
    levels = []
    for line in lines[1:]:
        fields = line.split()
        levels.append((int(fields[1]), float(fields[3]), float(fields[4]), float(fields[5]),
                       [float(v) for v in fields[6:10]]))
    os.remove(copy)
    os.remove(target)
    return lines[0].split()[1], levels


def role_lines(work):
    colour, normal, data = role_textures()
    lines = ["## Each texture's chain for its role", ""]
    confusion = {}
    # Colour: the mean light of every level of 8x8 or more against the top's.
    drifts = []
    for path in colour:
        role, levels = chain_stats(work, path, b"y\nc\n")
        confusion[("colour", role)] = confusion.get(("colour", role), 0) + 1
        top = levels[0][1]
        drifts.append(max((abs(level[1] / top - 1), os.path.basename(path), level[0])
                          for level in levels if level[0] >= 8))
    # The red and blue checker of single texels.
    checker = Image.new("RGB", (64, 64))
    checker.putdata([(255, 0, 0) if (x + y) % 2 == 0 else (0, 0, 255)
                     for y in range(64) for x in range(64)])
    checker_path = os.path.join(work, "source-checker.png")
    checker.save(checker_path)
    _, checker_levels = chain_stats(work, checker_path, b"y\nc\n")
    lines += [f"Colour, DXT5 with mipmaps, {len(colour)} textures (the benchmark's photographs and "
              "neverball-data textures, and Red Eclipse's first ten `_d`): the mean luminance in "
              "linear light of every level of 8x8 or more against the top level's, largest "
              f"drift at the median {100 * statistics.median(d[0] for d in drifts):.2f} %, on "
              f"the worst {100 * max(drifts)[0]:.2f} % ({max(drifts)[1]}, its level {max(drifts)[2]} "
              "texels wide). The one-texel red and blue checker's level 1: "
              f"({', '.join(f'{c:.0f}' for c in checker_levels[1][4][:3])}).", ""]
    # Normal maps: lengths, angles to a renormalised reference, and DXT1.
    rows = []
    for path in normal:
        role, levels = chain_stats(work, path, b"y\nc\n")
        confusion[("normal", role)] = confusion.get(("normal", role), 0) + 1
        top = levels[0][2]
        under = max(top - level[2] for level in levels[1:])
        at4 = levels[4][2] if len(levels) > 4 else float("nan")
        angle = statistics.mean(level[3] for level in levels[1:] if level[0] >= 4)
        _, dxt1 = chain_stats(work, path, b"y\ny\n")
        rows.append((os.path.basename(path), role, top, under, at4, angle, dxt1[0][3],
                     dxt1[0][4][3]))
    lines += ["Normal maps, DXT5 with mipmaps (Red Eclipse's first twelve `_n`, SuperTuxKart's first "
              "eight `_normal`): the mean length of the top level, the most any level below falls "
              "under it, the length at level 4, the mean angle of the levels of 4x4 or more to a "
              "chain renormalised in doubles; and at DXT1 the top level's mean angle to the "
              "source and its alpha.", "",
              "| map | role | top length | most under it | level 4 | angle, degrees | DXT1 angle | "
              "DXT1 alpha |",
              "|---|---|---|---|---|---|---|---|"]
    for name, role, top, under, at4, angle, dxt1_angle, dxt1_alpha in rows:
        lines.append(f"| {name} | {role} | {top:.3f} | {under:.3f} | {at4:.3f} | {angle:.2f} | "
                     f"{dxt1_angle:.2f} | {dxt1_alpha:.0f} |")
    lines += ["", f"At the median: most under the top {statistics.median(r[3] for r in rows):.3f}, "
              f"level 4 {statistics.median(r[4] for r in rows):.3f}, DXT1 angle "
              f"{statistics.median(r[6] for r in rows):.2f} degrees.", ""]
    # Normal maps whose alpha is in use, at DXT1: their normals kept, the alpha dropped.
    with_alpha = []
    for path in normal_maps_with_alpha():
        role, dxt1 = chain_stats(work, path, b"y\ny\n")
        confusion[("normal", role)] = confusion.get(("normal", role), 0) + 1
        with_alpha.append((os.path.basename(path), role, dxt1[0][3], dxt1[0][4][3]))
    as_normal = [row for row in with_alpha if row[1] == "normal"]
    lines += [f"Normal maps whose alpha is in use, at DXT1 ({len(with_alpha)}: every sixth of the "
              "suffix-named ones of Debian's game packages): the top level's mean angle to the "
              "source and its mean alpha. Taken as normal maps: "
              f"{len(as_normal)}, mean angle at the median "
              f"{statistics.median(r[2] for r in as_normal):.2f} degrees, on the worst "
              f"{max(r[2] for r in as_normal):.2f}, alpha "
              f"{min(r[3] for r in as_normal):.0f} on every one. Taken as colour: "
              + (", ".join(f"{r[0]} (alpha {r[3]:.0f})" for r in with_alpha if r[1] != "normal")
                 or "none") + ".", ""]
    # Data: the stored values' mean of every level of 8x8 or more against the top's.
    drifts = []
    for path in data:
        role, levels = chain_stats(work, path, b"y\nc\n")
        confusion[("data", role)] = confusion.get(("data", role), 0) + 1
        top = levels[0][4]
        drifts.append(max((abs(level[4][c] - top[c]) / max(1.0, top[c]), abs(level[4][c] - top[c]),
                           os.path.basename(path)) for level in levels if level[0] >= 8
                          for c in range(4)))
    lines += [f"Data, DXT5 with mipmaps ({len(data)} textures: Red Eclipse's first six `_s`, "
              "SuperTuxKart's first four `_gloss`): each stored channel's mean of every level of "
              f"8x8 or more against the top's, largest drift at the median "
              f"{100 * statistics.median(d[0] for d in drifts):.2f} %, on the worst "
              f"{100 * max(drifts)[0]:.2f} % ({max(drifts)[2]}: {max(drifts)[1]:.2f} of 255); "
              f"the most any mean moved, {max(d[1] for d in drifts):.2f} of 255.", "",
              "The role the tool gave each texture above, by the role its package's name or this "
              "benchmark's choice says:", "",
              "| said | colour | normal | data |", "|---|---|---|---|"]
    for said in ("colour", "normal", "data"):
        lines.append(f"| {said} | " + " | ".join(str(confusion.get((said, given), 0))
                                                 for given in ("colour", "normal", "data")) + " |")
    return lines + [""]


# Real files of the formats beyond PNG, JPEG, BMP, TGA, PCX, TIFF, PSD, GIF
# and DDS, from Debian's packages: (package, folder, pattern, what they are).
FORMAT_FILES = [
    ("gimp-data", "/usr/share/gimp/2.0/gimpressionist", "*.p?m", "Netpbm: a paint program's papers and brushes"),
    ("xblast-tnt-images", "/usr/share/games/xblast-tnt/image", "*.p?m", "Netpbm: a game's sprites"),
    ("crrcsim-data", "/usr/share/games/crrcsim/textures", "*.rgb", "SGI: a simulator's textures"),
    ("cube2-data", "/usr/share/games/cube2/packages", "*.hdr", "Radiance HDR: a shooter's sky box"),
    ("nsis-common", "/usr/share/nsis/Contrib/Graphics/Icons", "*.ico", "ICO: an installer's icons"),
    ("tilp2", "/usr/share/tilp2/icons", "*.ico", "ICO: a program's icons"),
    ("gnome-backgrounds", "/usr/share/backgrounds/gnome", "*.webp", "WebP: 4096x4096 wallpapers"),
    ("blender-data", "/usr/share/blender/datafiles/studiolights", "*.exr", "OpenEXR: a 3D suite's studio lights"),
]
FORMAT_PACKAGES = sorted({package for package, _, _, _ in FORMAT_FILES})


def reference_texels(path):
    """Another library's decode of `path` as float RGBA: Pillow's, or for HDR and
    OpenEXR OpenImageIO's light shown as the tool shows it (sRGB, clamped)."""
    import numpy
    if path.lower().endswith((".hdr", ".exr")):
        import OpenImageIO
        image = OpenImageIO.ImageInput.open(path)
        spec = image.spec()
        light = numpy.asarray(image.read_image(format="float")).reshape(
            spec.height, spec.width, spec.nchannels)
        image.close()
        alpha = light[..., 3:4] if spec.nchannels >= 4 else numpy.ones(light.shape[:2] + (1,))
        colour = light[..., :3] if spec.nchannels >= 3 else numpy.repeat(light[..., :1], 3, 2)
        colour = numpy.where(alpha > 0, colour / numpy.where(alpha > 0, alpha, 1), 0)
        v = numpy.clip(numpy.nan_to_num(colour), 0, 1)
        srgb = numpy.where(v <= 0.0031308, v * 12.92, 1.055 * numpy.power(v, 1 / 2.4) - 0.055)
        return numpy.dstack([srgb * 255, numpy.clip(alpha, 0, 1) * 255])
    image = Image.open(path)
    if path.lower().endswith(".ico"):  # the largest entry, as the tool takes it
        image.size = max(image.info.get("sizes", [image.size]), key=lambda side: side[0] * side[1])
    return numpy.asarray(image.convert("RGBA")).astype(float)


def premultiplied_block_means(texels):
    """Each whole 4x4 block's mean of premultiplied RGB and of alpha: a transparent
    texel's colour is free in a DXT block."""
    height, width = texels.shape[0] // 4 * 4, texels.shape[1] // 4 * 4
    import numpy
    shown = numpy.dstack([texels[..., :3] * texels[..., 3:4] / 255, texels[..., 3:4]])
    return shown[:height, :width].reshape(height // 4, 4, width // 4, 4, 4).mean(axis=(1, 3))


def format_file_row(work, path):
    """(decoded, largest texel difference from the other library, converted, largest
    4x4-block mean difference of the DXT5 output from the tool's texels)."""
    import numpy
    copy = os.path.join(work, os.path.basename(path))
    shutil.copy(path, copy)
    try:
        raw = copy + ".texels"
        listed = subprocess.run([f"{BUILD}/vsc2dds_decoded_texels", copy, raw],
                                capture_output=True, text=True)
        if listed.returncode != 0:
            return False, float("nan"), False, float("nan")
        width, height = map(int, listed.stdout.split())
        tool = numpy.frombuffer(open(raw, "rb").read(), numpy.uint8).reshape(
            height, width, 4).astype(float)
        difference = float(numpy.abs(tool - reference_texels(path)).max())
        run = subprocess.run([f"{BUILD}/vsc2dds", copy], input=b"n\nc\n\n", capture_output=True)
        dds = os.path.splitext(copy)[0] + ".dds"
        converted = b"successfully converted" in run.stdout and os.path.exists(dds)
        means = float("nan")
        if converted and width >= 4 and height >= 4:
            output = numpy.asarray(Image.open(dds).convert("RGBA")).astype(float)
            means = float(numpy.abs(premultiplied_block_means(output) -
                                    premultiplied_block_means(tool)).max())
        return True, difference, converted, means
    finally:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))


EXR_COMPRESSIONS = ("none", "rle", "zips", "zip", "piz", "pxr24", "b44", "b44a", "dwaa", "dwab")


def exr_reencoded(work, paths):
    """The studio lights' texels written again by OpenImageIO in each of
    OpenEXR's ten compressions as scanlines, and as 64x64 tiles of PIZ."""
    import OpenImageIO
    written = []
    for path in paths:
        source = OpenImageIO.ImageBuf(path)
        for compression, tiled in [(c, False) for c in EXR_COMPRESSIONS] + [("piz", True)]:
            spec = source.spec().copy()
            spec.attribute("compression", compression)
            spec.tile_width = spec.tile_height = 64 if tiled else 0
            spec.tile_depth = 1 if tiled else 0
            out = os.path.join(work, os.path.basename(path)[:-4] +
                               f"-{compression}{'-tiled' if tiled else ''}.exr")
            output = OpenImageIO.ImageOutput.create(out)
            output.open(out, spec)
            output.write_image(source.get_pixels(OpenImageIO.FLOAT))
            output.close()
            written.append(out)
    return written


def write_dx10_dds(path, dxgi_format, size, texels):
    """A `size` x `size` DDS file of one level, its texels `texels` in the DXGI format."""
    import struct
    header = struct.pack("<4sIIIIIII44s" + "I" * 13, b"DDS ", 124, 0x1007, size, size, 0, 0, 0,
                         b"\0" * 44, 32, 0x4, 0x30315844, 0, 0, 0, 0, 0, 0x1000, 0, 0, 0, 0)
    dx10 = struct.pack("<IIIII", dxgi_format, 3, 0, 1, 0)  # a 2D texture, one of it
    with open(path, "wb") as out:
        out.write(header + dx10 + texels)


def write_rgb_psd(path, image):
    """A PSD file of the RGB `image` alone: no layers, its merged image raw, a plane a channel."""
    import struct
    import numpy
    texels = numpy.asarray(image.convert("RGB"))
    height, width, _ = texels.shape
    with open(path, "wb") as out:
        out.write(b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, height, width, 8, 3))
        out.write(struct.pack(">IIIH", 0, 0, 0, 0))  # no mode data, resources or layers; raw
        for channel in range(3):
            out.write(numpy.ascontiguousarray(texels[:, :, channel]).tobytes())


# The maintained library that decodes each format of the memory table alone
# (bench/library_decode.cc); the others have none here.
FORMAT_LIBRARIES = {"PNG": "libpng", "PPM": "stb_image", "lossless WebP": "libwebp",
                    "TIFF": "libtiff", "TIFF (Deflate)": "libtiff", "TGA": "stb_image",
                    "TGA (run-length)": "stb_image", "RGB PSD": "stb_image", "HDR": "stb_image",
                    "OpenEXR (half, ZIP)": "OpenEXR", "OpenEXR (half, PIZ)": "OpenEXR",
                    "OpenEXR (half, DWAB)": "OpenEXR", "OpenEXR (float, ZIP)": "OpenEXR"}


def format_memory_rows(work, size):
    """(median seconds, median peak KiB) of the tool on one photograph at `size`
    in each format, DXT5 with mipmaps, and the same of the format's library
    decoding it alone (None where FORMAT_LIBRARIES has none)."""
    import numpy
    import OpenImageIO
    photo = big_photo(size)
    files = {"PNG": "p.png", "PPM": "p.ppm", "SGI": "p.sgi", "lossless WebP": "p.webp",
             "TIFF": "p.tif", "TIFF (Deflate)": "deflate.tif", "TGA": "p.tga",
             "TGA (run-length)": "rle.tga", "RGB PSD": "rgb.psd",
             "CMYK PSD": "p.psd", "HDR": "p.hdr", "OpenEXR (half, ZIP)": "zip.exr",
             "OpenEXR (half, PIZ)": "piz.exr", "OpenEXR (half, DWAB)": "dwab.exr",
             "OpenEXR (float, ZIP)": "zip-float.exr",
             "R16G16B16A16 DDS": "r16.dds", "R32G32B32A32_FLOAT DDS": "r32f.dds"}
    photo.save(os.path.join(work, "p.png"))
    photo.save(os.path.join(work, "p.ppm"))
    photo.save(os.path.join(work, "p.sgi"), format="SGI")
    photo.save(os.path.join(work, "p.webp"), lossless=True)
    photo.save(os.path.join(work, "p.tif"))
    photo.save(os.path.join(work, "deflate.tif"), compression="tiff_adobe_deflate")
    photo.save(os.path.join(work, "p.tga"))
    photo.save(os.path.join(work, "rle.tga"), compression="tga_rle")
    write_rgb_psd(os.path.join(work, "rgb.psd"), photo)
    subprocess.run(["convert", "p.png", "-colorspace", "CMYK", "p.psd"], cwd=work, check=True)
    v = numpy.asarray(photo).astype(numpy.float32) / 255
    light = numpy.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)
    opaque = numpy.ones((size, size, 1), numpy.float32)
    write_dx10_dds(os.path.join(work, "r16.dds"), 11, size,  # DXGI R16G16B16A16_UNORM
                   (numpy.dstack([v, opaque]) * 65535 + 0.5).astype("<u2").tobytes())
    write_dx10_dds(os.path.join(work, "r32f.dds"), 2, size,  # R32G32B32A32_FLOAT
                   numpy.dstack([light, opaque]).astype("<f4").tobytes())
    for name, pixel, compression in (("p.hdr", OpenImageIO.FLOAT, None),
                                     ("zip.exr", OpenImageIO.HALF, "zip"),
                                     ("piz.exr", OpenImageIO.HALF, "piz"),
                                     ("dwab.exr", OpenImageIO.HALF, "dwab"),
                                     ("zip-float.exr", OpenImageIO.FLOAT, "zip")):
        spec = OpenImageIO.ImageSpec(size, size, 3, pixel)
        if compression:
            spec.attribute("compression", compression)
        output = OpenImageIO.ImageOutput.create(name)
        output.open(os.path.join(work, name), spec)
        output.write_image(light)
        output.close()
    tool = os.path.abspath(f"{BUILD}/vsc2dds")
    library = os.path.abspath(f"{BUILD}/vsc2dds_library_decode")
    runs = {label: [] for label in files}
    alone = {label: [] for label in files if label in FORMAT_LIBRARIES}
    # A DDS file's output replaces it: each run converts a fresh copy.
    for name in files.values():
        if name.endswith(".dds"):
            os.replace(os.path.join(work, name), os.path.join(work, name + ".source"))
    for _ in range(3):  # interleaved, so that the machine's load falls on every format alike
        for label, name in files.items():
            if name.endswith(".dds"):
                shutil.copyfile(os.path.join(work, name + ".source"), os.path.join(work, name))
            runs[label].append(measure([tool, name], ANSWERS["DXT5"], cwd=work))
            if label in alone:
                alone[label].append(measure([library, name], cwd=work))
    def medians(series):
        return (statistics.median(r[0] for r in series), statistics.median(r[1] for r in series))
    return {label: medians(runs[label]) + (medians(alone[label]) if label in alone else (None, None))
            for label in files}


def format_lines(work):
    """The section on the formats beyond the first nine: real files, and peak memory."""
    import glob
    lines = ["## Raster formats beyond the first nine", "",
             "Real files of Debian's packages: how many the tool decodes, the largest difference "
             "of its texels from Pillow's decode (OpenImageIO's light shown as sRGB for HDR and "
             "OpenEXR), how many convert, and the largest difference of a 4x4 block's mean "
             "(premultiplied RGB and alpha, of 255) in the DXT5 output from the decoded texels' "
             "(each file's worst block; the median and worst of those):", "",
             "| files | package | what | decoded | largest texel difference | converted | "
             "4x4 means, median | worst |", "|---|---|---|---|---|---|---|---|"]
    for package, folder, pattern, what in FORMAT_FILES:
        paths = sorted(glob.glob(os.path.join(folder, "**", pattern), recursive=True))
        batches = [(package, what, paths)]
        if pattern == "*.exr":
            os.makedirs(os.path.join(work, "exr"), exist_ok=True)
            batches.append((package + ", written again by OpenImageIO",
                            "their texels in each of OpenEXR's ten compressions, and 64x64 "
                            "tiles of PIZ", exr_reencoded(os.path.join(work, "exr"), paths)))
        for name, description, files in batches:
            print(f"formats: {name}, {len(files)} files", flush=True)
            os.makedirs(os.path.join(work, "one"), exist_ok=True)
            rows = [format_file_row(os.path.join(work, "one"), path) for path in files]
            decoded = [row for row in rows if row[0]]
            means = [row[3] for row in decoded if not math.isnan(row[3])]
            lines.append(
                f"| {len(files)} | {name} | {description} | {len(decoded)} | "
                f"{max((row[1] for row in decoded), default=float('nan')):.2f} | "
                f"{sum(row[2] for row in decoded)} | "
                f"{statistics.median(means) if means else float('nan'):.2f} | "
                f"{max(means, default=float('nan')):.2f} |")
    lines += ["", "blender-data's lights are all DWAB-compressed; the OpenEXR library reads them "
              "and every compression OpenImageIO writes. Each file's worst block is DXT's own "
              "error on texels equal to the other library's: four or more colours off one line "
              "in a block (sprites, icons, paper grain). BC7 and BC6H blocks are held to Pillow's "
              "decode in the unit tests' fixtures."]
    print("formats: peak memory at 4096", flush=True)
    os.makedirs(os.path.join(work, "memory"), exist_ok=True)
    measured = format_memory_rows(os.path.join(work, "memory"), 4096)
    png_seconds, png_peak = measured["PNG"][:2]
    lines += ["", f"Measured {datetime.date.today().isoformat()} on {machine()}. Peak memory and "
              "wall time, a 4096x4096 photograph to DXT5 with mipmaps, against the PNG of the same "
              f"texels ({png_peak:,.0f} KiB, {png_seconds:.2f} s), and against the format's "
              "library decoding the file alone to 8-bit RGBA (float for HDR and OpenEXR; "
              "`vsc2dds_library_decode`), medians of 3 runs interleaved:", "",
              "| format | peak memory | wall time | library | its decode alone s | over it | "
              "peak over its |", "|---|---|---|---|---|---|---|"]
    for label, (seconds, peak, alone_seconds, alone_peak) in measured.items():
        against = (f"{FORMAT_LIBRARIES[label]} | {alone_seconds:.2f} | {seconds / alone_seconds:.2f} | "
                   f"{peak / alone_peak:.2f}" if alone_seconds else "none | | |")
        lines.append(f"| {label} | {peak / png_peak:.2f} | {seconds / png_seconds:.2f} | {against} |")
    lines += ["", "Files are read whole before their check, but for DDS, which is read a few MiB "
              "ahead of its decode; the decodes that read them front to back (DDS, Netpbm, "
              "verbatim SGI, PSD) give back what they have read as they go, so that a DDS file "
              "of 16 and 32 bits a channel is never held whole. "
              "PSD stores a plane of each channel, the first of which fills every texel. libwebp's "
              "lossless decoder holds the whole image as 32-bit ARGB. OpenEXR is read a band of "
              "rows at a time (as many chunks of scanlines or rows of tiles as threads, up to "
              "eight, which the library decompresses side by side), its samples as stored, "
              "and its blocks begin as the rows arrive, as PNG's do. The texels the tool decodes "
              "are RGB, 3 bytes, where the file has no alpha, as DevIL keeps a PNG's RGB; DDS "
              "files of other than 8 bits a channel are RGBA, 4 bytes."]
    return lines + [""]


def replace_section(out, heading, section):
    """Puts `section` in place of the section of `out` under `heading`, or
    at its end."""
    text = open(out).read().split("\n") if os.path.exists(out) else ["# vsc2dds benchmark", ""]
    start = text.index(heading) if heading in text else len(text)
    end = next((i for i in range(start + 1, len(text)) if text[i].startswith("## ")), len(text))
    with open(out, "w") as handle:
        handle.write("\n".join(text[:start] + section + text[end:]))


def write_section(out, heading, make_lines):
    """Runs make_lines(work) in a scratch folder and puts the lines it returns in place
    of the section of `out` under `heading`."""
    work = tempfile.mkdtemp(prefix="vsc2dds-bench-")
    try:
        section = make_lines(work)
    finally:
        shutil.rmtree(work)
    replace_section(out, heading, section)


def replace_scenes(out, rows, runs):
    """Puts the scene rows in place of the Scenes section of `out`, which
    says when they were measured."""
    section = scene_lines(rows)
    section[2:2] = [f"Measured {datetime.date.today().isoformat()} on {machine()}, with "
                    f"{'one run' if runs == 1 else f'medians of {runs} runs'} per contender, "
                    "alternated run by run.", ""]
    replace_section(out, "## Scenes", section)


def write_reencode(out, rows):
    lines = [
        "# vsc2dds benchmark: DXT files converted again",
        "",
        f"Measured {datetime.date.today().isoformat()} on {machine()}. Each real texture "
        "(python3-skimage, neverball-data and the bundled fence) was made a DXT1, DXT3 and "
        "DXT5 file with mipmaps by DevIL's own encoder (`vsc2dds_devil_alone`), and that file "
        "converted by the tool, with mipmaps, to its own format and from DXT1 to DXT3 and "
        "DXT5. Top level only; texels decoded by Pillow, the same decoder on both sides. A texel "
        "is exact when its RGBA is the input's, or when both are fully transparent; the PSNR "
        "is over RGBA of the texels the input does not hide.",
        "",
        "| image | from | to | blocks kept | texels exact | PSNR dB |",
        "|---|---|---|---|---|---|",
    ]
    for image, source, target, kept, exact, quality in rows:
        lines.append(f"| {image} | {source} | {target} | "
                     f"{f'{kept:.3f}' if source == target else ''} | {exact:.3f} | "
                     f"{quality:.2f} |")
    lines.append("")
    for source, target in dict.fromkeys((r[1], r[2]) for r in rows):
        group = [r for r in rows if r[1] == source and r[2] == target]
        everywhere = sum(r[4] == 1.0 for r in group)
        lines.append(f"- {source} to {target}: every texel exact in {everywhere} of "
                     f"{len(group)} files; the lowest share {min(r[4] for r in group):.3f}.")
    with open(out, "w") as result:
        result.write("\n".join(lines) + "\n")
    print("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--smoke", action="store_true",
                        help="tiny sizes and one run, to check that the benchmark works")
    parser.add_argument("--out", default="bench/RESULTS.md")
    parser.add_argument("--images", action="store_true",
                        help="only the images, blocks and coverage, which take a few minutes")
    parser.add_argument("--big", action="store_true",
                        help="also DXT5 with mipmaps at 2048 to 16384 texels a side (about "
                             "15 minutes more)")
    parser.add_argument("--reencode", action="store_true",
                        help="only real textures made DXT files by DevIL and converted again, "
                             "written to bench/RESULTS-reencode.md unless --out says otherwise")
    parser.add_argument("--roles", action="store_true",
                        help="only each texture's chain for its role, on real textures of "
                             "Debian's game packages, whose section of bench/RESULTS.md it "
                             "replaces")
    parser.add_argument("--scenes", action="store_true",
                        help="only the scenes, whose section of bench/RESULTS.md it replaces")
    parser.add_argument("--textures", action="store_true",
                        help="only the coverage of cut-outs and the large textures, written to "
                             "bench/RESULTS-textures.md unless --out says otherwise")
    parser.add_argument("--formats", action="store_true",
                        help="only the formats beyond the first nine, on real files of "
                             "Debian's packages, whose section of bench/RESULTS.md it replaces")
    parser.add_argument("--colour-blocks", action="store_true",
                        help="only the colour encoder against stb and libsquish on the opaque "
                             "real images, whose section of bench/RESULTS.md it replaces")
    parser.add_argument("--cores", action="store_true",
                        help="only the photograph on 2, 4, 10 and every core, quiet and beside "
                             "busy loops, whose section of bench/RESULTS-textures.md it "
                             "replaces")
    parser.add_argument("--mip-levels", action="store_true",
                        help="only mip levels 1 to 4 of the opaque real images against a Lanczos "
                             "reference, whose section of bench/RESULTS.md it replaces")
    parser.add_argument("--alpha-blocks", action="store_true",
                        help="only DXT5's alpha against stb and libsquish on the real textures "
                             "with alpha and the cut-outs, whose section of bench/RESULTS.md it "
                             "replaces")
    args = parser.parse_args()
    if args.cores:
        out = "bench/RESULTS-textures.md" if args.out == "bench/RESULTS.md" else args.out
        sizes, runs = ([512], 1) if args.smoke else ([4096, 8192], 5)
        replace_section(out, "## Cores, quiet and beside busy loops", core_lines(sizes, runs))
        return
    if args.mip_levels:
        images = OPAQUE[:1] if args.smoke else OPAQUE
        write_section(args.out, "## Mip levels against a Lanczos reference",
                      lambda work: mip_level_lines(images))
        return
    if args.alpha_blocks:
        images = WITH_ALPHA[:1] if args.smoke else list(dict.fromkeys(WITH_ALPHA + CUT_OUTS))
        write_section(args.out, "## DXT5 alpha against stb and libsquish",
                      lambda work: alpha_block_lines(images))
        return
    if args.colour_blocks:
        images = OPAQUE[:1] if args.smoke else OPAQUE + SMOOTH
        write_section(args.out, "## Colour blocks against stb and cluster fit",
                      lambda work: colour_block_lines(images))
        return
    if args.formats:
        write_section(args.out, "## Raster formats beyond the first nine", format_lines)
        return
    if args.roles:
        write_section(args.out, "## Each texture's chain for its role", role_lines)
        return
    if args.scenes:
        runs = 1 if args.smoke else 5
        shapes = [("remainder", 100, 1)] if args.smoke else \
            [("remainder", 100, 2), ("remainder", 100, 128), ("table", 200000, 0)]
        work = tempfile.mkdtemp(prefix="vsc2dds-bench-")
        try:
            rows = []
            for shape, materials, megabytes in shapes:
                print(f"scene: {shape}, {materials} materials, {megabytes} MB", flush=True)
                rows += scene_rows(work, shape, materials, megabytes, runs)
        finally:
            shutil.rmtree(work)
        replace_scenes(args.out, rows, runs)
        return
    if args.reencode:
        if args.out == "bench/RESULTS.md":
            args.out = "bench/RESULTS-reencode.md"
        work = tempfile.mkdtemp(prefix="vsc2dds-bench-")
        try:
            rows = reencode_rows(work, OPAQUE + WITH_ALPHA + CUT_OUTS if not args.smoke
                                 else OPAQUE[:1])
        finally:
            shutil.rmtree(work)
        write_reencode(args.out, rows)
        return
    if args.textures:
        args.big = True
        if args.out == "bench/RESULTS.md":
            args.out = "bench/RESULTS-textures.md"
    if args.smoke:
        runs, image_runs = 1, 1
        scenes = [("remainder", 100, 1), ("table", 2000, 0)]
        images = [("rgba-64x64", 64, 64, "RGBA"), ("rgb-33x17", 33, 17, "RGB")]
        photographs = []
        opaque, with_alpha = OPAQUE[:1], WITH_ALPHA[:1]
        cut_outs = [(CUT_OUTS[0], "DXT1")]
        big_sizes = [(64, 1)]
        big_formats, phase_size = ["DXT5"], 64
        cut_outs_visible = CUT_OUTS[:1]
    else:
        runs, image_runs = 5, 5
        scenes = [("remainder", 100, 16), ("remainder", 100, 64), ("remainder", 100, 256),
                  ("table", 200000, 0)]
        images = [("rgba-2048x2048", 2048, 2048, "RGBA"), ("rgb-1023x517", 1023, 517, "RGB")]
        photographs = [("astronaut-2048x2048", SKIMAGE + "astronaut.png", 2048)]
        opaque, with_alpha = OPAQUE, WITH_ALPHA
        cut_outs = [(path, "DXT1") for path in CUT_OUTS] + \
                   [(path, "DXT5") for path in BINARY_CUT_OUTS]
        big_sizes = [(2048, 5), (4096, 5), (8192, 3), (16384, 2)] if args.big else []
        big_formats, phase_size = ["DXT5", "DXT1", "DXT3"], 4096
        cut_outs_visible = CUT_OUTS

    work = tempfile.mkdtemp(prefix="vsc2dds-bench-")
    try:
        if args.textures:
            scenes, images, photographs, opaque, with_alpha = [], [], [], [], []
            cut_outs_visible = []
        scene_results = []
        for shape, materials, megabytes in ([] if args.images else scenes):
            print(f"scene: {shape}, {materials} materials, {megabytes} MB", flush=True)
            scene_results += scene_rows(work, shape, materials, megabytes, runs)
        image_results = []
        for name, width, height, mode in images:
            print(f"image: {name}", flush=True)
            image_results += image_rows(work, name, photo(width, height, mode), image_runs)
        for name, path, size in photographs:
            print(f"image: {name}", flush=True)
            scaled = Image.open(path).convert("RGBA").resize((size, size), Image.LANCZOS)
            image_results += image_rows(work, name, scaled, image_runs)
        print("blocks of real images", flush=True)
        blocks = block_rows(opaque, ["DXT1"]) + block_rows(with_alpha, ["DXT5", "DXT3"]) \
            if opaque else []
        print("colours that show in cut-outs", flush=True)
        visible = block_rows(cut_outs_visible, ["DXT5", "DXT3"]) if opaque else []
        print("coverage of cut-outs", flush=True)
        coverage = coverage_rows(work, cut_outs)
        big = big_rows(work, big_sizes, big_formats)
        phases = phase_rows(work, phase_size, 5 if runs > 1 else 1) if big_sizes else []
    finally:
        shutil.rmtree(work)

    lines = [
        "# vsc2dds benchmark",
        "",
        f"Measured {datetime.date.today().isoformat()} on {machine()}, with "
        f"{'one run' if runs == 1 else f'medians of {runs} runs'} per contender, "
        "alternated run by run. Ratios are to the floor of each group.",
        "",
    ]
    if not args.textures:
        if not args.images:
            lines += scene_lines(scene_results)
        lines += [
            "## Images, with mipmaps",
            "",
            "| image | format | contender | seconds | ratio | peak MiB | PSNR of the top level, dB |",
            "|---|---|---|---|---|---|---|",
        ]
        for name, dxt, contender, seconds, ratio, peak, quality in image_results:
            lines.append(f"| {name} | {dxt} | {contender} | {seconds:.3f} | {ratio:.3f} | "
                         f"{peak:.1f} | {quality:.2f} |")
        lines += [
            "",
            "## Blocks of real images, top level",
            "",
            "Photographs from python3-skimage and textures from neverball-data; opaque ones at "
            "DXT1, ones with alpha at DXT5 and DXT3. PSNR against the source, decoded by "
            "libsquish; RGB dB counts every texel, the fully transparent ones too, visible dB "
            "weighs each texel's colour by its alpha; time of the top level's blocks alone, the "
            "best of 3.",
            "",
            "| format | encoder | mean RGB dB | mean alpha dB | ms in all | RGB dB to DevIL | "
            "RGB dB to cluster fit |",
            "|---|---|---|---|---|---|---|",
        ]
        for dxt in ("DXT1", "DXT5", "DXT3"):
            means = block_means(blocks, dxt)
            for encoder, (rgb, alpha, ms) in means.items():
                lines.append(f"| {dxt} | {encoder} | {rgb:.2f} | {alpha:.2f} | {ms:.1f} | "
                             f"{rgb - means['DevIL'][0]:+.2f} | "
                             f"{rgb - means['libsquish cluster fit'][0]:+.2f} |")
        lines += [
            "",
            "| image | format | encoder | RGB dB | alpha dB | visible dB | ms |",
            "|---|---|---|---|---|---|---|",
        ]
        for image, dxt, encoder, rgb, alpha, shown, ms in blocks:
            lines.append(f"| {image} | {dxt} | {encoder} | {rgb:.2f} | {alpha:.2f} | "
                         f"{shown:.2f} | {ms:.1f} |")
    if visible:
        lines += [
            "",
            "## The colours that show in cut-outs, top level",
            "",
            "PSNR of the colour of each texel weighted by its alpha (a texel that never shows "
            "counts for nothing), against libsquish's cluster fit weighted by alpha.",
            "",
            "| image | format | vsc2dds dB | weighted cluster fit dB | difference | vsc2dds ms | "
            "cluster fit ms |",
            "|---|---|---|---|---|---|---|",
        ]
        differences = []
        for image, dxt in dict.fromkeys((row[0], row[1]) for row in visible):
            tool = next(r for r in visible if r[:3] == (image, dxt, "vsc2dds"))
            fit = next(r for r in visible
                       if r[:3] == (image, dxt, "libsquish alpha-weighted cluster fit"))
            differences.append(tool[5] - fit[5])
            lines.append(f"| {image} | {dxt} | {tool[5]:.2f} | {fit[5]:.2f} | "
                         f"{tool[5] - fit[5]:+.2f} | {tool[6]:.1f} | {fit[6]:.1f} |")
        lines += ["", f"Median difference: {statistics.median(differences):+.2f} dB."]
    lines += [
        "",
        "## Alpha-test coverage of cut-outs, with mipmaps",
        "",
        "The share of texels whose decoded alpha is at least 128, level by level from the top "
        "(DevIL alone read back by its own loader, the others decoded by libsquish), and the "
        "largest drift from the top level's share over the levels of at least 8x8 texels.",
        "",
        "| image | format | contender | coverage by level | drift |",
        "|---|---|---|---|---|",
    ]
    for image, dxt, contender, levels, drift in coverage:
        lines.append(f"| {image} | {dxt} | {contender} | "
                     f"{' '.join(f'{c:.3f}' for c in levels)} | {drift:.3f} |")
    for dxt in dict.fromkeys(row[0] for row in big):
        lines += [
            "",
            f"## Large textures, {dxt} with mipmaps",
            "",
            "The photograph is python3-skimage's astronaut scaled up (RGB); the synthetic image "
            "has alpha. Medians; the wall and peak ratios are to DevIL alone's, the CPU ratio "
            "is user plus system time to the one-thread run's (the tool under taskset on one "
            "core, where it runs one thread; on two cores, on the first two); the libpng ratio "
            "is the wall time to libpng's decode alone of the same file.",
            "",
            "| image | side | contender | wall s | user s | system s | peak MiB | wall ratio | "
            "peak ratio | CPU ratio | libpng ratio |",
            "|---|---|---|---|---|---|---|---|---|---|---|",
        ]
        for row in (r for r in big if r[0] == dxt):
            _, kind, size, name, wall, user, system, peak = row
            group = [r for r in big if r[0] == dxt and r[1] == kind and r[2] == size]
            alone = next(r for r in group if r[3] == "DevIL alone")
            one = next(r for r in group if r[3] == "vsc2dds, 1 thread")
            png = next((r for r in group if r[3] == "libpng decode alone"), None)
            cpu = f"{(user + system) / (one[5] + one[6]):.2f}" \
                if name == "vsc2dds" and one[5] + one[6] > 0 else ""
            to_png = f"{wall / png[4]:.2f}" if png and name.startswith("vsc2dds") else ""
            lines.append(f"| {kind} | {size} | {name} | {wall:.2f} | {user:.2f} | {system:.2f} | "
                         f"{peak:.0f} | {wall / alone[4]:.2f} | {peak / alone[7]:.2f} | {cpu} | "
                         f"{to_png} |")
    if phases:
        lines += [
            "",
            f"## Phases of the {phase_size}x{phase_size} photograph, DXT5 with mipmaps",
            "",
            "Seconds, medians of `vsc2dds_phases` (the converter's steps timed apart; the filter "
            "reads a copy of the top level, which the converter reads in place).",
            "",
            "| threads | " + " | ".join(phases[0][1]) + " |",
            "|---|" + "---|" * len(phases[0][1]),
        ]
        for label, times in phases:
            lines.append(f"| {label} | " + " | ".join(f"{t:.3f}" for t in times.values()) + " |")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    # Each option keeps the sections the others write (the cores' beside the textures').
    if (args.images or args.textures) and os.path.exists(args.out):
        merge_sections(args.out, lines)
    else:
        with open(args.out, "w") as out:
            out.write("\n".join(lines) + "\n")
    print("\n".join(lines))


def merge_sections(out, lines):
    """Puts the header of `lines` (what comes before its first section, which says when
    the sections without a date of their own were measured) and each of its sections in
    place of their namesakes in `out`, keeping the sections that other options write."""
    starts = [i for i, line in enumerate(lines) if line.startswith("## ")]
    text = open(out).read().split("\n")
    first = next((i for i, line in enumerate(text) if line.startswith("## ")), len(text))
    with open(out, "w") as handle:
        handle.write("\n".join(lines[:starts[0]] + text[first:]))
    for start, end in zip(starts, starts[1:] + [len(lines)]):
        section = lines[start:end]
        replace_section(out, lines[start], section + [""] if section[-1] else section)


if __name__ == "__main__":
    main()
