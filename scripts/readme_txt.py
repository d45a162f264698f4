#!/usr/bin/env python3
"""Writes the zip's README.txt: the artist's part of README.md (between its
"<!-- artist -->" marks) as plain text for Notepad, between
docs/windows/README-head.txt and docs/windows/README-tail.txt. One text, two
renderings: the page and the zip never say different things."""
import os
import re
import sys
import textwrap

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WIDTH = 78


def artist_part(readme):
    match = re.search(r"<!-- artist -->\n(.*?)<!-- /artist -->", readme, re.S)
    if not match:
        sys.exit("README.md has no <!-- artist --> part")
    return match.group(1)


def inline(text):
    """Markdown's inline marks as plain text: code, bold, links."""
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    text = text.replace("**", "")
    return re.sub(r"`([^`]*)`", r"\1", text)


def table(rows):
    """A Markdown table as two or more columns, the last wrapped beside the others."""
    cells = [[inline(c.strip()) for c in row.strip().strip("|").split("|")] for row in rows]
    cells = [row for row in cells if not all(set(c) <= set("-:") for c in row)]
    out = []
    if len(cells[0]) == 2:  # a line and when it comes: the line, then its meaning indented
        for line, when in cells[1:]:
            out.append("  " + line)
            out += textwrap.wrap(when, WIDTH, initial_indent="      ", subsequent_indent="      ")
        return out
    header, body = cells[0], cells[1:]
    for row in body:
        out += textwrap.wrap(row[0], WIDTH, initial_indent="  ", subsequent_indent="  ")
        for name, value in zip(header[1:], row[1:]):
            out += textwrap.wrap(f"{name}: {value}", WIDTH, initial_indent="      ",
                                 subsequent_indent="        ")
    return out


def render(markdown):
    out = []
    lines = markdown.strip("\n").split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("## "):
            title = inline(line[3:])
            out += ["", title, "-" * len(title)]
            i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(lines[i])
                i += 1
            out += table(rows) + [""]
        elif line.startswith("- "):
            item = [line[2:]]
            i += 1
            while i < len(lines) and lines[i].startswith("  ") and lines[i].strip():
                item.append(lines[i].strip())
                i += 1
            out += textwrap.wrap(inline(" ".join(item)), WIDTH, initial_indent="* ",
                                 subsequent_indent="  ")
        else:
            paragraph = []
            while (i < len(lines) and lines[i].strip() and not lines[i].startswith(("## ", "|", "- "))):
                paragraph.append(lines[i].strip())
                i += 1
            out += textwrap.wrap(inline(" ".join(paragraph)), WIDTH) + [""]
        if out and out[-1] and (i >= len(lines) or not lines[i].startswith("- ")):
            out.append("")
    text = "\n".join(out)
    return re.sub(r"\n{3,}", "\n\n", text).strip("\n") + "\n"


def main():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        part = artist_part(f.read())
    pieces = []
    for name in ("README-head.txt", None, "README-tail.txt"):
        if name is None:
            pieces.append(render(part))
        else:
            with open(os.path.join(ROOT, "docs", "windows", name), encoding="utf-8") as f:
                pieces.append(f.read().strip("\n") + "\n")
    sys.stdout.buffer.write("\n".join(pieces).encode("utf-8"))


if __name__ == "__main__":
    main()
