#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guide's pictures are there and still what the program makes.

Every picture docs/guide.md names must exist in docs/pictures, and every
picture there must be named by the guide. The picture script is run into a
directory of the test's own: it must make each named picture again, at the
size of the committed one. A change to what a picture shows that changes its
size fails here until `./dev pictures` has made the pictures again.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile

PICTURE = re.compile(r"!\[[^\]]*\]\(pictures/([^)]+)\)")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG picture")
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--docs", required=True)
    parser.add_argument("--build-dir", required=True)
    args = parser.parse_args()
    with open(os.path.join(args.docs, "guide.md")) as f:
        named = PICTURE.findall(f.read())
    committed = os.path.join(args.docs, "pictures")
    failures = []
    if not named:
        failures.append("the guide names no picture")
    for name in named:
        if not os.path.isfile(os.path.join(committed, name)):
            failures.append(f"the guide names {name}, which is not in docs/pictures")
    for name in sorted(set(os.listdir(committed)) - set(named)):
        failures.append(f"docs/pictures/{name} is named nowhere in the guide")

    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(args.docs, "make_pictures.py"), "--build-dir", args.build_dir,
                        "--out", out], check=True)
        for name in named:
            made = os.path.join(out, name)
            if not os.path.isfile(made):
                failures.append(f"the picture script no longer makes {name}")
            elif os.path.isfile(os.path.join(committed, name)):
                before, now = png_size(os.path.join(committed, name)), png_size(made)
                if before != now:
                    failures.append(f"{name} is {before[0]}x{before[1]} in docs/pictures, the script makes it "
                                    f"{now[0]}x{now[1]}: run ./dev pictures")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
