#!/usr/bin/env python3
"""Two builds of the tool on the same images, run by run in turn: wall time and peak memory of
each, their medians and the second's over the first's.

    compare_builds.py OLD NEW [--cores LIST] [--runs N] [--answers TEXT] IMAGE...

OLD and NEW are the executables; each run converts a fresh copy of IMAGE in a scratch folder,
answering the questions with TEXT (mipmaps and DXT5 unless told otherwise). --cores runs both
under `taskset -c LIST`. Alternating the builds run by run keeps a machine's drift out of the
ratio; the medians keep a stray slow run out of it.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile


def run_once(tool, image, work, answers, cores):
    """Converts a fresh copy of `image` with `tool`; returns (wall seconds, peak MiB)."""
    copy = os.path.join(work, os.path.basename(image))
    shutil.copyfile(image, copy)
    report = os.path.join(work, "time.txt")
    command = ["/usr/bin/time", "-o", report, "-f", "%e %M", tool, copy]
    if cores:
        command = ["taskset", "-c", cores] + command
    subprocess.run(command, input=answers.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(report) as handle:
        wall, peak = handle.read().split()
    return float(wall), int(peak) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("images", nargs="+")
    parser.add_argument("--cores", default="")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--answers", default="y\nc\n\n")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="vsc2dds-compare-")
    try:
        print("| image | cores | old s | new s | new / old | old MiB | new MiB |")
        print("|---|---|---|---|---|---|---|")
        for image in args.images:
            times = {args.old: [], args.new: []}
            peaks = {args.old: [], args.new: []}
            for _ in range(args.runs):
                for tool in (args.old, args.new):
                    wall, peak = run_once(tool, image, work, args.answers, args.cores)
                    times[tool].append(wall)
                    peaks[tool].append(peak)
            old, new = (statistics.median(times[t]) for t in (args.old, args.new))
            print(f"| {os.path.basename(image)} | {args.cores or 'every'} | {old:.3f} | "
                  f"{new:.3f} | {new / old:.3f} | {statistics.median(peaks[args.old]):.0f} | "
                  f"{statistics.median(peaks[args.new]):.0f} |", flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
