#!/usr/bin/env python3
"""The README against the code: its line table's lines are the tool's own
strings, its naming table the suffixes the code knows, and its artist's part
renders to the zip's README.txt; and each header and its source open
with the same purpose line. Prints each check; exits 1 where one fails."""
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
failed = []


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else f" ({detail})"))
    if not ok:
        failed.append(what)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


readme = read("README.md")
sources = "".join(read(os.path.join(folder, name))
                  for folder in ("src/app", "src/scene", "src/texture", "src/common")
                  for name in sorted(os.listdir(os.path.join(ROOT, folder)))
                  if name.endswith(".cc") and not name.endswith("_test.cc"))
literals = set(re.findall(r'"((?:[^"\\]|\\.)*)"', sources))

# The line table: each line's words between its placeholders are string
# literals of the tool (P, N, OUT, NAME, OLD and NEW stand for what varies).
table = re.search(r"\| Line \| When \|\n\|---\|---\|\n((?:\|.*\n)+)", readme)
check("the README has its line table", table is not None)
if table:
    lines = []
    for row in table.group(1).splitlines():
        lines += re.findall(r"`([^`]+)`", row.split("|")[1])
    for line in lines:
        if line.startswith("Brick wall:"):
            continue  # the example of NAME: OLD --> NEW
        pieces = [p for p in re.split(r"\b(?:P|N|OUT|NAME|OLD|NEW)\b", line) if p.strip()]
        missing = [p for p in pieces if not any(p in literal for literal in literals)]
        check(f"the tool prints `{line}`", not missing, f"no literal holds {missing}")

# The naming table holds every suffix the code knows, and no other.
role = read("src/image/texture_role.cc")
for kind, array, row in (("normal map", "NORMAL_MAP_SUFFIXES", "a normal map"),
                         ("data", "DATA_SUFFIXES", "data")):
    code = set(re.findall(r'"([^"]+)"', re.search(array + r"\[\] = \{(.*?)\};", role, re.S).group(1)))
    listed = set()
    for line in readme.splitlines():
        cells = line.split("|")
        if len(cells) > 3 and cells[2].strip().startswith(row):
            listed = set(re.findall(r"`([^`]+)`", cells[1]))
    check(f"the README names every {kind} suffix of the code", listed == code,
          f"only in the code: {sorted(code - listed)}, only in the README: {sorted(listed - code)}")

# The zip's README.txt is the artist's part, rendered.
text = subprocess.run([sys.executable, os.path.join(ROOT, "scripts/readme_txt.py")],
                      capture_output=True, text=True)
check("README.txt renders", text.returncode == 0 and "Select Compression mode" in text.stdout,
      text.stderr.strip())
check("README.txt lists the formats the README does",
      "OpenEXR, WebP, ICO and CUR" in text.stdout.replace("\n", " "))
check("README.txt holds no Markdown", not re.search(r"`|\*\*|\]\(", text.stdout))

# The README's two commands are there to run.
for script in re.findall(r"^bash (scripts/\S+)", readme, re.M):
    check(f"{script} exists", os.path.isfile(os.path.join(ROOT, script)))

# Each header and its source open with the same purpose line, so that the
# two never tell different stories; a source beside platform forms of its
# header (prompt-win32.cc and the like) says what it shares.
drifted = []
headers = [path for folder in ("src", "tests", "bench", "fuzz")
           for path in glob.glob(os.path.join(ROOT, folder, "**", "*.h"), recursive=True)]
for header in sorted(headers):
    source = header[:-2] + ".cc"
    if not os.path.exists(source) or glob.glob(header[:-2] + "-*.cc"):
        continue
    with open(header, encoding="utf-8") as h, open(source, encoding="utf-8") as c:
        if h.readline() != c.readline():
            drifted.append(os.path.relpath(source, ROOT))
check("every header and its source open with the same purpose line", not drifted,
      f"drifted: {drifted}")

# Every page's links lead to files that are there.
pages = ["README.md"] + sorted(os.path.join("docs", n) for n in os.listdir(os.path.join(ROOT, "docs"))
                               if n.endswith(".md"))
for page in pages:
    broken = [target for target in re.findall(r"\]\(([^)#]+)(?:#[^)]*)?\)", read(page))
              if not target.startswith("http")
              and not os.path.exists(os.path.join(ROOT, os.path.dirname(page), target))]
    check(f"{page}'s links lead to files", not broken, f"missing: {broken}")

sys.exit(1 if failed else 0)
