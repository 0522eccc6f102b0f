#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program printing through a CUPS queue, then closed once.

Each cycle starts the program on a virtual X display, prints the calibration
page through the print dialog, measures its centre lines, types the measured
lengths into the calibration boxes, prints the outline through the dialog and
closes the main window once, as a window manager does (WM_DELETE_WINDOW). The
program must end within 5 s of that single close, and the sheets of the
outline, laid side by side with their 5 % overlap, must give the board at the
length its calibration makes it.

A second case closes the main window with Enter queued right behind the close
while "Print outline" has the focus, as when a key is held down and its repeats
keep coming: the program must still end, and at once.

The queue is a cups-pdf queue, default printer of a CUPS scheduler of the
test's own on a private socket: the machine's queues, its default printer and
the tests running beside this one (which rely on there being no default
printer) are left alone. Everything is removed afterwards. The scheduler and
the cups-pdf backend need root; without it the test is skipped.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
MAIN_TITLE = "Board outline designer"
ZOOM_TITLE = "Form2"
DIALOG_TITLE = "Print"
PACKAGES = "cups printer-driver-cups-pdf xvfb python3-xlib poppler-utils"

# Centres of the controls in the main window, from its layout (forms/Unit1.cpp):
# Panel1 at (10, 453), GroupBox1 at (670, 10) in the panel.
PRINT_OUTLINE = (10 + 542 + 109 // 2, 453 + 10 + 31 // 2)
CALIBRATE = (10 + 670 + 20 + 99 // 2, 453 + 10 + 79 + 31 // 2)
WIDTH_BOX = (10 + 670 + 69 + 50 // 2, 453 + 10 + 10 + 21 // 2)
HEIGHT_BOX = (10 + 670 + 69 + 50 // 2, 453 + 10 + 39 + 21 // 2)

# The default board is 600 design units long, 2 mm each at full size.
BOARD_MM = 1200
EXIT_SECONDS = 5
# Waits for things that do happen, only slowly on a busy machine.
PATIENCE_SECONDS = 120

try:
    from Xlib import X, XK, Xatom, display, error, protocol
    from Xlib.ext import xtest
except ImportError:
    X = None


class Failure(Exception):
    pass


def wait_for(condition, what, timeout=PATIENCE_SECONDS):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("gave up waiting for " + what)
        time.sleep(0.05)


def run(*command, env=None):
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(command), done.stderr.strip()))
    return done.stdout


class Scheduler:
    """cupsd on a socket of its own, with one cups-pdf queue as its default."""

    def __init__(self, base):
        self.base = base
        self.name = "board-test-%d" % os.getpid()
        self.socket = os.path.join(base, "cups.sock")
        self.output = os.path.join(base, "pdf")
        # cups-pdf reads the settings of the instance named in the device URI
        # from here; the path is built into the backend.
        self.instance_settings = "/etc/cups/cups-pdf-%s.conf" % self.name
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.daemon = None

    def start(self):
        # The scheduler gives the folders it works in the owners its filters
        # need; the temporary folder in the spool folder is one of them.
        for folder in ("etc", "spool", "spool/tmp", "cache", "state", "log", "pdf"):
            os.mkdir(os.path.join(self.base, folder))
        with open(os.path.join(self.base, "cups-files.conf"), "w") as f:
            f.write(
                "ServerRoot {0}/etc\nRequestRoot {0}/spool\nTempDir {0}/spool/tmp\nCacheDir {0}/cache\n"
                "StateDir {0}/state\nErrorLog {0}/log/error_log\nAccessLog {0}/log/access_log\n"
                "PageLog {0}/log/page_log\nSystemGroup root\n".format(self.base)
            )
        with open(os.path.join(self.base, "cupsd.conf"), "w") as f:
            # A job that fails is dropped rather than stopping the queue.
            f.write(
                "Listen %s\nBrowsing No\nWebInterface No\nDefaultAuthType None\nErrorPolicy abort-job\n" % self.socket
            )
        self.daemon = subprocess.Popen(
            ["cupsd", "-f", "-c", self.base + "/cupsd.conf", "-s", self.base + "/cups-files.conf"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.STDOUT,
        )
        wait_for(self.running, "the CUPS scheduler to start", timeout=60)
        with open(self.instance_settings, "w") as f:
            f.write("Out %s\n" % self.output)
        model = self.cups_pdf_model()
        run("lpadmin", "-p", self.name, "-E", "-v", "cups-pdf:/" + self.name, "-m", model, env=self.env)
        run("lpadmin", "-d", self.name, env=self.env)

    def running(self):
        if self.daemon.poll() is not None:
            raise Failure("cupsd ended at start-up; see %s/log/error_log" % self.base)
        answer = subprocess.run(["lpstat", "-r"], env=self.env, capture_output=True, text=True)
        return answer.returncode == 0 and "is running" in answer.stdout

    def cups_pdf_model(self):
        for line in run("lpinfo", "-m", env=self.env).splitlines():
            if "CUPS-PDF_opt" in line:
                return line.split()[0]
        raise Failure("the scheduler offers no cups-pdf model; install printer-driver-cups-pdf")

    def stop(self):
        if self.daemon and self.daemon.poll() is None:
            subprocess.run(["lpadmin", "-x", self.name], env=self.env, capture_output=True)
            self.daemon.terminate()
            try:
                self.daemon.wait(30)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()
        if os.path.exists(self.instance_settings):
            os.remove(self.instance_settings)

    def jobs_out(self):
        return sorted(f for f in os.listdir(self.output) if f.endswith(".pdf"))

    def next_job(self, seen):
        """The PDF of the job printed after `seen`, once the queue is idle."""

        def finished():
            if run("lpstat", "-o", self.name, env=self.env).strip():
                return None
            new = [f for f in self.jobs_out() if f not in seen]
            return new[0] if len(new) == 1 else None

        return os.path.join(self.output, wait_for(finished, "the print job to come out of the queue"))


class Screen:
    """An Xvfb display and the input a user gives on it."""

    def __init__(self):
        reader, writer = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
            pass_fds=(writer,),
            stderr=subprocess.DEVNULL,
        )
        os.close(writer)
        with os.fdopen(reader) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        self.d = display.Display(self.name)
        self.root = self.d.screen().root

    def stop(self):
        self.d.close()
        self.server.terminate()
        self.server.wait()

    def atom(self, name):
        return self.d.intern_atom(name)

    def window(self, pid, title):
        """The viewable top-level window of process `pid` with this title."""
        for w in self.root.query_tree().children:
            try:
                owner = w.get_full_property(self.atom("_NET_WM_PID"), X.AnyPropertyType)
                name = w.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
                viewable = w.get_attributes().map_state == X.IsViewable
            except error.XError:  # gone while we looked
                continue
            if viewable and owner and owner.value[0] == pid and name and name.value.decode() == title:
                return w
        return None

    def has_focus(self, window):
        focus = self.d.get_input_focus().focus
        return getattr(focus, "id", None) == window.id

    def click(self, window, x, y):
        at = self.root.translate_coords(window, x, y)
        xtest.fake_input(self.d, X.MotionNotify, x=at.x, y=at.y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()

    def keycode(self, key):
        return self.d.keysym_to_keycode(XK.string_to_keysym(key))

    def press(self, *keys):
        """Presses the keys in order and lets them go in reverse: a chord.
        Every key is released in the same request stream, so none stays down."""
        for key in keys:
            xtest.fake_input(self.d, X.KeyPress, self.keycode(key))
        for key in reversed(keys):
            xtest.fake_input(self.d, X.KeyRelease, self.keycode(key))
        self.d.sync()

    def type(self, text):
        for character in text:
            self.press(character)

    def close_request(self, window):
        return protocol.event.ClientMessage(
            window=window,
            client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )

    def key_event(self, kind, window, key):
        return kind(
            time=X.CurrentTime, root=self.root, window=window, same_screen=1, child=X.NONE,
            root_x=0, root_y=0, event_x=0, event_y=0, state=0, detail=self.keycode(key),
        )

    def close(self, window, queued_key=None):
        """Asks the window to close as a window manager does; with
        `queued_key`, that key's press and release follow in the same flush,
        so the program reads them together with the close request."""
        window.send_event(self.close_request(window), event_mask=0)
        if queued_key:
            window.send_event(self.key_event(protocol.event.KeyPress, window, queued_key), event_mask=X.KeyPressMask)
            window.send_event(
                self.key_event(protocol.event.KeyRelease, window, queued_key), event_mask=X.KeyReleaseMask
            )
        self.d.flush()

    def primary_selection(self):
        """The text the focused program offers as X's primary selection."""
        requestor = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        target = self.atom("BOARD_TEST_SELECTION")
        requestor.convert_selection(Xatom.PRIMARY, self.atom("UTF8_STRING"), target, X.CurrentTime)
        self.d.flush()

        def answered():
            while self.d.pending_events():
                event = self.d.next_event()
                if event.type == X.SelectionNotify:
                    return event
            return None

        event = wait_for(answered, "the primary selection")
        value = None
        if event.property != X.NONE:
            value = requestor.get_full_property(target, X.AnyPropertyType).value
            value = value.decode() if isinstance(value, bytes) else bytes(value).decode()
        requestor.destroy()
        return value


class Board:
    """The program, started in a fresh working directory."""

    def __init__(self, program, screen, scheduler, folder):
        self.screen = screen
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        env = dict(scheduler.env, DISPLAY=screen.name, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime)
        # The scheduler's default printer is the default: nothing else names one.
        for variable in ("PRINTER", "LPDEST"):
            env.pop(variable, None)
        self.log = open(os.path.join(folder, "board.log"), "w")
        self.process = subprocess.Popen([program], cwd=folder, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            # The first redraw shows the zoom window: the program is ready.
            self.main = wait_for(lambda: self.window(MAIN_TITLE), "the main window")
            wait_for(lambda: self.window(ZOOM_TITLE), "the zoom window")
        except BaseException:
            self.kill()
            raise

    def window(self, title):
        if self.process.poll() is not None:
            raise Failure("the program ended with status %d" % self.process.returncode)
        return self.screen.window(self.process.pid, title)

    def open_dialog(self, button):
        self.screen.click(self.main, *button)
        dialog = wait_for(lambda: self.window(DIALOG_TITLE), "the print dialog")
        wait_for(lambda: self.screen.has_focus(dialog), "the print dialog to take the keyboard")

    def answer_dialog(self, key):
        self.screen.press(key)
        wait_for(lambda: not self.window(DIALOG_TITLE), "the print dialog to close")

    def print_through_dialog(self, button):
        self.open_dialog(button)
        self.answer_dialog("Return")

    def enter(self, box, text):
        """Types `text` over the box's text and reads it back: selecting the
        box's text makes it X's primary selection, once the program has
        handled the keys."""
        self.screen.click(self.main, *box)
        self.screen.press("Control_L", "a")
        self.screen.type(text)
        self.screen.press("Control_L", "a")
        wait_for(lambda: self.screen.primary_selection() == text, "the calibration box to hold " + text)

    def seconds_to_end(self, queued_key=None):
        """Closes the main window once; the time the program took to end."""
        start = time.monotonic()
        self.screen.close(self.main, queued_key)
        try:
            status = self.process.wait(EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            left = [
                title for title in (MAIN_TITLE, ZOOM_TITLE, DIALOG_TITLE) if self.screen.window(self.process.pid, title)
            ]
            self.kill()
            raise Failure("the program still ran %d s after one close; windows shown: %s" % (EXIT_SECONDS, left))
        if status != 0:
            raise Failure("the program ended with status %d" % status)
        return time.monotonic() - start

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


# --- The printed sheets, read with poppler ---

COARSE_DPI = 75
RENDER_DPI = 300
FINE_DPI = 1200


def mm(pixels, dpi):
    return pixels * 25.4 / dpi


class Image:
    """A page or part of one rendered grey with anti-aliasing off, so that a
    pixel is ink or paper."""

    def __init__(self, pdf, page, dpi, area=None):
        prefix = pdf + ".render"
        command = ["pdftoppm", "-r", str(dpi), "-gray", "-aa", "no", "-aaVector", "no"]
        command += ["-f", str(page), "-l", str(page)]
        if area:
            x, y, w, h = area
            command += ["-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h)]
        run(*command, "-singlefile", pdf, prefix)
        with open(prefix + ".pgm", "rb") as f:
            if f.readline().strip() != b"P5":
                raise Failure("pdftoppm wrote no grey image")
            self.width, self.height = map(int, f.readline().split())
            f.readline()  # the largest grey value
            self.pixels = f.read()

    def row(self, y):
        return [v < 128 for v in self.pixels[y * self.width : (y + 1) * self.width]]

    def column(self, x):
        return [v < 128 for v in self.pixels[x :: self.width]]

    def fullest_row(self):
        return max(range(self.height), key=lambda y: sum(self.row(y)))

    def fullest_column(self):
        return max(range(self.width), key=lambda x: sum(self.column(x)))


def ink_extent(line, what):
    ink = [i for i, dark in enumerate(line) if dark]
    if not ink:
        raise Failure("no ink where the %s should be" % what)
    return ink[0], ink[-1]


def page_count(pdf):
    for line in run("pdfinfo", pdf).splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    raise Failure("pdfinfo gives no page count for " + pdf)


def paper_width_points(pdf):
    for line in run("pdfinfo", pdf).splitlines():
        if line.startswith("Page size:"):
            return float(line.split()[2])
    raise Failure("pdfinfo gives no page size for " + pdf)


def calibration_lines(pdf):
    """The lengths in mm of the calibration page's horizontal and vertical
    centre lines, each from one edge mark to the other, and the length of an
    edge mark, which is 100 printer dots."""
    page = Image(pdf, 1, COARSE_DPI)
    row, column = page.fullest_row(), page.fullest_column()
    scale = FINE_DPI // COARSE_DPI
    # Bands a few coarse pixels wide around the lines, at the fine resolution.
    across = Image(pdf, 1, FINE_DPI, (0, (row - 2) * scale, page.width * scale, 4 * scale))
    line_row = across.fullest_row()
    left, right = ink_extent(across.row(line_row), "horizontal centre line")
    down = Image(pdf, 1, FINE_DPI, ((column - 2) * scale, 0, 4 * scale, page.height * scale))
    top, bottom = ink_extent(down.column(down.fullest_column()), "vertical centre line")
    # The left edge mark crosses the horizontal line at its left end.
    y = (row - 2) * scale + line_row
    mark = Image(pdf, 1, FINE_DPI, (left, y - scale * 10, 1, scale * 20))
    mark_top, mark_bottom = ink_extent(mark.column(0), "left edge mark")
    return mm(right - left + 1, FINE_DPI), mm(bottom - top + 1, FINE_DPI), mm(mark_bottom - mark_top + 1, FINE_DPI)


def board_length(pdf, sheet_step_mm):
    """The number of sheets, and the board's length in mm with the sheets laid
    side by side: the job prints Page N first and Page 1 last, and each sheet
    lies `sheet_step_mm` to the right of the one before it in label order. A
    row 60 mm below the paper's top edge crosses the board's two ends and,
    between them, only its hatching."""
    pages = page_count(pdf)
    y = round(60 / 25.4 * RENDER_DPI)
    width = round(paper_width_points(pdf) / 72 * RENDER_DPI)
    ink = []
    for page in range(1, pages + 1):
        label = pages - page + 1
        strip = Image(pdf, page, RENDER_DPI, (0, y, width, 1)).row(0)
        offset = (label - 1) * sheet_step_mm / 25.4 * RENDER_DPI
        ink += [offset + x for x, dark in enumerate(strip) if dark]
    ink.sort()
    runs = []
    for x in ink:
        if runs and x - runs[-1][1] <= 1.5:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    if len(runs) < 2:
        raise Failure("the row across the sheets finds no board ends")
    left = sum(runs[0]) / 2
    right = sum(runs[-1]) / 2
    return pages, mm(right - left, RENDER_DPI)


# --- The cases ---


def print_and_close(program, screen, scheduler, folder):
    """One cycle; returns what it measured."""
    board = Board(program, screen, scheduler, folder)
    try:
        seen = scheduler.jobs_out()
        board.print_through_dialog(CALIBRATE)
        calibration = scheduler.next_job(seen)
        width_mm, height_mm, mark_mm = calibration_lines(calibration)
        typed_width, typed_height = round(width_mm), round(height_mm)
        board.enter(WIDTH_BOX, str(typed_width))
        board.enter(HEIGHT_BOX, str(typed_height))
        seen = scheduler.jobs_out()
        board.print_through_dialog(PRINT_OUTLINE)
        seconds = board.seconds_to_end()
    finally:
        board.kill()
    outline = scheduler.next_job(seen)
    # The line with its edge marks covers the printable width but for its
    # first dot; the sheets overlap by a twentieth of that width.
    dot_mm = mark_mm / 100
    printable_mm = width_mm + dot_mm
    pages, length_mm = board_length(outline, printable_mm * 19 / 20)
    due_mm = BOARD_MM * printable_mm / typed_width
    result = dict(
        width=width_mm, height=height_mm, typed=(typed_width, typed_height),
        pages=pages, length=length_mm, due=due_mm, seconds=seconds,
    )
    if abs(length_mm - due_mm) > 1:
        raise Failure("board %.2f mm on the sheets, %.2f mm due: %s" % (length_mm, due_mm, result))
    return result


def close_with_enter_queued(program, screen, scheduler, folder):
    """The close request followed at once by Enter on the focused "Print
    outline"; returns the seconds the program took to end."""
    board = Board(program, screen, scheduler, folder)
    try:
        board.open_dialog(PRINT_OUTLINE)
        board.answer_dialog("Escape")  # cancelled: "Print outline" keeps the focus
        return board.seconds_to_end(queued_key="Return")
    finally:
        board.kill()


def missing_tools():
    tools = ["cupsd", "lpadmin", "lpinfo", "lpstat", "Xvfb", "pdftoppm", "pdfinfo"]
    missing = [t for t in tools if not shutil.which(t, path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")]
    if not os.path.exists("/usr/lib/cups/backend/cups-pdf"):
        missing.append("the cups-pdf backend")
    if X is None:
        missing.append("python3-xlib")
    return missing


def run_cases(args, screen, scheduler, base):
    """Runs every case, each in a folder of its own; the number that failed."""
    failures = 0

    def attempt(title, case, report):
        nonlocal failures
        folder = tempfile.mkdtemp(dir=base)
        try:
            print(title + ": " + report(case(args.program, screen, scheduler, folder)), flush=True)
        except Failure as failure:
            failures += 1
            print("%s: FAIL: %s (log in %s)" % (title, failure, folder), flush=True)

    for cycle in range(1, args.cycles + 1):
        attempt(
            "cycle %d" % cycle,
            print_and_close,
            lambda r: "calibration lines %.2f x %.2f mm, typed %d and %d; outline on %d sheets, board %.2f mm "
            "(%.2f mm due); one close ended the program in %.2f s"
            % (r["width"], r["height"], *r["typed"], r["pages"], r["length"], r["due"], r["seconds"]),
        )
    for number in range(1, args.queued_enter + 1):
        attempt(
            "close with Enter queued behind it %d" % number,
            close_with_enter_queued,
            lambda seconds: "the program ended in %.2f s" % seconds,
        )
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True, help="the program to run")
    parser.add_argument("--cycles", type=int, default=5, help="print-and-close cycles")
    parser.add_argument("--queued-enter", type=int, default=3, help="closes with Enter queued behind them")
    args = parser.parse_args()

    if os.geteuid() != 0:
        print("SKIP: starting a CUPS scheduler with the cups-pdf backend needs root")
        return SKIPPED
    missing = missing_tools()
    if missing:
        print("FAIL: missing %s; install %s" % (", ".join(missing), PACKAGES))
        return 1
    os.environ["PATH"] += ":/usr/sbin:/sbin"
    # ctest ends a test that runs too long with SIGTERM: clean up on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))

    base = tempfile.mkdtemp(prefix="board-cups-")
    os.chmod(base, 0o755)  # the scheduler's filters run as user lp
    scheduler = Scheduler(base)
    screen = None
    failures = 1
    try:
        scheduler.start()
        screen = Screen()
        failures = run_cases(args, screen, scheduler, base)
    except Failure as failure:
        print("FAIL: %s" % failure)
    finally:
        if screen:
            screen.stop()
        scheduler.stop()
        if failures:
            print("kept for inspection: " + base)
        else:
            shutil.rmtree(base, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
