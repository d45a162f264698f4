#!/usr/bin/env python3
"""Two builds of the tool on the same images, run by run in turn: wall time and peak memory of
each, their medians and the second's over the first's.

    compare_builds.py OLD NEW [--cores LIST] [--runs N] [--answers TEXT] IMAGE...

OLD and NEW are the executables; each run converts a fresh copy of IMAGE in a scratch folder,
answering the questions with TEXT (mipmaps and DXT5 unless told otherwise; "\\n" stands for a
line's end). --cores runs both under `taskset -c LIST`. Alternating the builds run by run keeps a
machine's drift out of the ratio; the medians keep a stray slow run out of it.
"""
import argparse
import os
import shutil
import tempfile

from run import alternate, measure


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("images", nargs="+")
    parser.add_argument("--cores", default="")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--answers", default="y\\nc\\n\\n")
    args = parser.parse_args()
    answers = args.answers.replace("\\n", "\n").encode()
    work = tempfile.mkdtemp(prefix="vsc2dds-compare-")
    try:
        print("| image | cores | old s | new s | new / old | old MiB | new MiB |")
        print("|---|---|---|---|---|---|---|")
        for image in args.images:
            copy = os.path.join(work, os.path.basename(image))

            def run(tool):
                def once():
                    shutil.copyfile(image, copy)
                    command = [os.path.abspath(tool), copy]
                    return measure(["taskset", "-c", args.cores] + command if args.cores else command,
                                   answers, cwd=work)
                return once
            medians = alternate({"old": run(args.old), "new": run(args.new)}, args.runs)
            (old, old_peak), (new, new_peak) = medians["old"], medians["new"]
            print(f"| {os.path.basename(image)} | {args.cores or 'every'} | {old:.3f} | {new:.3f} | "
                  f"{new / old:.3f} | {old_peak / 1024:.0f} | {new_peak / 1024:.0f} |", flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
