#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the guide's pictures from the real program.

guide_pictures (docs/GuidePictures.cpp) runs the program's windows on a
virtual X display of this script's own and writes their screenshots, one
picture per shaping slider, a calibration page and a full-size print as PDF
and an export as SVG; the PDF pages are rendered with poppler's pdftoppm and
the SVG with librsvg's rsvg-convert, as a user's viewer shows them. Every
printer of the machine is hidden, so the prints go to PDF files.

    make_pictures.py --build-dir build --out docs/pictures
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# Pictures rendered from the files guide_pictures writes: (picture, file,
# page or None, pixels per inch or width in pixels).
RENDERED = [
    ("calibration-page.png", "calibration.pdf", 1, 30),
    ("export-svg.png", "outline.svg", None, 900),
]
# The full-size print's sheets: the one labelled "Page 2" (the first with
# the outline's corner) in detail, and all of them laid out in their rows.
DETAIL_LABEL = "Page 2, row 1"
DETAIL_PICTURE = "sheet-detail.png"
SHEETS_PICTURE = "sheets-together.png"


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1100x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    return xvfb, f":{number}"


def render(source, page, resolution, target):
    if page is None:
        subprocess.run(["rsvg-convert", "-w", str(resolution), "-b", "white", "-o", target, source], check=True)
        return
    stem = target[:-len(".png")]
    subprocess.run(["pdftoppm", "-png", "-singlefile", "-f", str(page), "-l", str(page), "-r", str(resolution),
                    source, stem], check=True)


def page_labels(pdf):
    """The label printed on each page of `pdf`, in page order."""
    pages = int(next(line.split()[1] for line in subprocess.run(["pdfinfo", pdf], check=True, capture_output=True,
                                                                text=True).stdout.splitlines()
                     if line.startswith("Pages:")))
    labels = []
    for page in range(1, pages + 1):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"], check=True,
                              capture_output=True, text=True).stdout
        labels.append(next(line.strip() for line in text.splitlines() if line.strip().startswith("Page ")))
    return labels


def lay_together(pdf, work, target):
    """The sheets of `pdf` side by side as they are laid on the table: Page 1
    at the left, row 1 on top (overlaps shown twice)."""
    where = {}
    for page, label in enumerate(page_labels(pdf), start=1):
        column = int(label.split(",")[0].split()[1])
        row = int(label.split("row")[1]) if "row" in label else 1
        where[(row, column)] = page
    rows = max(r for r, _ in where)
    columns = max(c for _, c in where)
    tiles = []
    for row in range(1, rows + 1):
        for column in range(1, columns + 1):
            tile = os.path.join(work, f"tile-{row}-{column}.png")
            if (row, column) in where:
                render(pdf, where[(row, column)], 12, tile)
            tiles.append(tile)
    # A sheet with nothing to cut, not printed: an empty place of a sheet's
    # size (montage leaves no place for a "null:" tile at a row's start).
    printed = next(tile for tile in tiles if os.path.exists(tile))
    size = subprocess.run(["identify", "-format", "%wx%h", printed], check=True, capture_output=True,
                          text=True).stdout
    for tile in tiles:
        if not os.path.exists(tile):
            subprocess.run(["convert", "-size", size, "xc:gray70", tile], check=True)
    subprocess.run(["montage", *tiles, "-tile", f"{columns}x{rows}", "-geometry", "+1+1", "-background", "gray70",
                    target], check=True)
    return where


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    maker = os.path.join(os.path.abspath(args.build_dir), "docs", "guide_pictures")
    os.makedirs(args.out, exist_ok=True)
    xvfb, display = start_display()
    try:
        with tempfile.TemporaryDirectory() as work:
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       CUPS_SERVER=os.path.join(work, "no-scheduler"), CUPS_SERVERROOT=work, PRINTER="", LPDEST="")
            made = os.path.join(work, "made")
            os.mkdir(made)
            subprocess.run([maker, made], env=env, check=True, cwd=work)
            for name in sorted(os.listdir(made)):
                if name.endswith(".png"):
                    shutil.copyfile(os.path.join(made, name), os.path.join(args.out, name))
            for picture, source, page, resolution in RENDERED:
                render(os.path.join(made, source), page, resolution, os.path.join(args.out, picture))
            outline = os.path.join(made, "outline.pdf")
            labels = page_labels(outline)
            render(outline, labels.index(DETAIL_LABEL) + 1, 40, os.path.join(args.out, DETAIL_PICTURE))
            lay_together(outline, work, os.path.join(args.out, SHEETS_PICTURE))
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
