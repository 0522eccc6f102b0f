#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as a screen reader hears it.

Run inside a private D-Bus session (dbus-run-session) so that the
accessibility bus it starts is the test's own: the program is started on a
virtual X display with the accessibility bridge on, and its tree is read
through AT-SPI (pyatspi): the windows must be frames named by their purpose,
the slider panel, the calibration group and the browsing buttons named by
what they are for, and each readout named by its measure and unit and
labelled on screen by the label beside it.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

# (role, name) of the accessible objects that must be found, and the parent
# each lies in ("" for the application).
EXPECTED = [
    ("frame", "Board outline designer", ""),
    ("frame", "Zoom", ""),
    ("panel", "Shape", "Board outline designer"),
    ("panel", "Calibrate", "Shape"),
    ("panel", "Browse designs", "Shape"),
]
# The readouts: the start of their name, and the label beside them.
READOUTS = [("Length ", "Length mm"), ("Width ", "Width mm"), ("Corner width ", "Corner width mm")]


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1100x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    return xvfb, f":{number}"


def find_application(name, seconds=30):
    # The bridge registers the program some time after it starts.
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in desktop:
            if app is not None and app.name == name and app.childCount >= 2:
                return app
        time.sleep(0.1)
    return None


def descendants(acc, parent_name=""):
    for child in acc:
        if child is None:
            continue
        yield child, parent_name
        yield from descendants(child, child.name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    program = parser.parse_args().program
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    failures = []
    with tempfile.TemporaryDirectory() as home:
        board = subprocess.Popen([program], cwd=home, env=env)
        try:
            app = find_application("board")
            if app is None:
                print("the program never appeared on the accessibility bus")
                return 1
            found = [(a.getRoleName(), a.name, parent, a) for a, parent in descendants(app)]
            seen = {(role, name, parent) for role, name, parent, _ in found}
            for wanted in EXPECTED:
                if wanted not in seen:
                    failures.append(f"no {wanted[0]} named {wanted[1]!r} in {wanted[2] or 'the application'!r}")
            for start, caption in READOUTS:
                texts = [a for role, name, _, a in found if role == "text" and name.startswith(start)
                         and name.endswith(" mm")]
                if len(texts) != 1:
                    failures.append(f"{len(texts)} readouts named {start!r}...mm")
                    continue
                labels = [t.name for r in texts[0].getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                          for t in (r.getTarget(i) for i in range(r.getNTargets()))]
                if caption not in labels:
                    failures.append(f"the readout {texts[0].name!r} is labelled by {labels}, not {caption!r}")
        finally:
            board.terminate()
            board.wait()
            xvfb.terminate()
            xvfb.wait()
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
