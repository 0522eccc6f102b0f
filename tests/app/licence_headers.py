#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file names its licence in one SPDX line near its top.

Source files are C++ (.cpp, .h), CMake (CMakeLists.txt, .cmake), Python
(.py) and the shell scripts (dev, .ci/run, *.sh); build trees and .git are
not sources. The line must be among the first three, after a #! line.
"""

import argparse
import os
import sys

LINE = "SPDX-License-Identifier: GPL-3.0-or-later"
SUFFIXES = (".cpp", ".h", ".cmake", ".py", ".sh")
NAMES = ("CMakeLists.txt", "dev", "run")


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(("build", ".git")))
        for name in sorted(files):
            if name.endswith(SUFFIXES) or name in NAMES:
                yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    root = parser.parse_args().root
    missing = []
    checked = 0
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            head = [f.readline() for _ in range(3)]
        checked += 1
        if not any(LINE in line for line in head):
            missing.append(os.path.relpath(path, root))
    for path in missing:
        print(f"{path}: no '{LINE}' line at its top")
    print(f"{checked} source files, {len(missing)} without the licence line")
    return 1 if missing or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
