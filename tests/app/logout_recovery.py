#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A changed design survives the end of a session, through the real program.

The program runs on a virtual X display. The "Width :" slider, clicked and
moved with the arrow key, changes the design (the caption gains its "*"); SIGTERM, as a logout
sends it, ends the program, which keeps the design in the recovery file under
XDG_STATE_HOME. The next start asks whether to restore it; Escape declines,
and the file is gone. A start that changes nothing and is ended the same way
keeps nothing.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cups_print_close import MAIN_TITLE, PATIENCE_SECONDS, Failure, Screen, wait_for  # noqa: E402

try:
    from Xlib import X, error
except ImportError:
    X = None

SKIPPED = 77
RECORD_SIZE = 268
# The "Width :" slider (TrackBar7 at (364, 89) in Panel1 at (10, 453),
# 179 x 21), near its groove's right end: a click gives it the keys.
WIDTH_SLIDER = (10 + 364 + 175, 453 + 89 + 10)


class Board:
    """The program in `folder`, its settings and state there too."""

    def __init__(self, program, screen, folder):
        self.screen = screen
        env = dict(os.environ, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb", HOME=folder,
                   XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_STATE_HOME=os.path.join(folder, "state"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
        os.makedirs(env["XDG_RUNTIME_DIR"], 0o700, exist_ok=True)
        self.log = open(os.path.join(folder, "board.log"), "a")
        self.process = subprocess.Popen([program], cwd=folder, env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def windows(self):
        """The captions of the program's viewable top-level windows."""
        if self.process.poll() is not None:
            raise Failure("the program ended with status %d" % self.process.returncode)
        captions = {}
        for w in self.screen.root.query_tree().children:
            try:
                owner = w.get_full_property(self.screen.atom("_NET_WM_PID"), X.AnyPropertyType)
                name = w.get_full_property(self.screen.atom("_NET_WM_NAME"), self.screen.atom("UTF8_STRING"))
                viewable = w.get_attributes().map_state == X.IsViewable
            except error.XError:  # gone while we looked
                continue
            if viewable and owner and owner.value[0] == self.process.pid and name:
                captions[w] = name.value.decode()
        return captions

    def main(self):
        return next((w for w, caption in self.windows().items() if caption.startswith(MAIN_TITLE)), None)

    def terminate(self):
        """SIGTERM, as at logout; the program's exit status."""
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(PATIENCE_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the program did not end at SIGTERM")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def check(program, screen, folder):
    kept = os.path.join(folder, "state", "board", "design-at-logout.brd")

    board = Board(program, screen, folder)
    try:
        main = wait_for(board.main, "the main window")
        screen.click(main, *WIDTH_SLIDER)
        screen.press("Right")
        wait_for(lambda: board.windows().get(main, "").endswith("*"), "the caption to show the design changed")
        status = board.terminate()
    finally:
        board.kill()
    if status != 0:
        raise Failure("the program ended with status %d at SIGTERM" % status)
    if not os.path.isfile(kept) or os.path.getsize(kept) != RECORD_SIZE:
        raise Failure("the changed design was not kept at %s" % kept)

    board = Board(program, screen, folder)
    try:
        # The question is a second window with the main window's caption.
        wait_for(lambda: len([c for c in board.windows().values() if c.startswith(MAIN_TITLE)]) == 2,
                 "the question whether to restore the design")
        if not os.path.exists(kept):
            raise Failure("the recovery file went before the question was answered")
        # The narrower of the two: the main window is 1048 pixels wide.
        question = min((w for w, c in board.windows().items() if c.startswith(MAIN_TITLE)),
                       key=lambda w: w.get_geometry().width)
        wait_for(lambda: screen.has_focus(question), "the question to take the keys")
        screen.press("Escape")
        wait_for(lambda: not os.path.exists(kept), "the declined design's file to go")
        status = board.terminate()
    finally:
        board.kill()
    if status != 0:
        raise Failure("the program ended with status %d at SIGTERM" % status)
    if os.path.exists(kept):
        raise Failure("an unchanged design was kept at SIGTERM")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if X is None:
        print("SKIP: python3-xlib is not installed")
        return SKIPPED
    screen = Screen()
    try:
        with tempfile.TemporaryDirectory() as folder:
            check(program, screen, folder)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        screen.stop()
    print("PASS: a design changed when SIGTERM came is offered at the next start, and gone once declined")
    return 0


if __name__ == "__main__":
    sys.exit(main())
