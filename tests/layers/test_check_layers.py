#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_layers.py on small trees of its own: a tree that keeps the layers
passes, and each kind of breach is caught and named."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# A tree that keeps the layers: each folder's library and what it links.
FILES = {
    "platform/Ansi.h": "",
    "platform/Canvas.h": "",
    "catalogue/Tdata.h": '#include "platform/Ansi.h"\n',
    "design/Outline.h": '#include "platform/Canvas.h"\n',
    "printing/Print.h": '#include "design/Outline.h"\n',
    "commands/Commands.h": '#include "catalogue/Tdata.h"\n#include "printing/Print.h"\n',
    "forms/Unit1.h": '#include "commands/Commands.h"\n',
    "app/main.cpp": '#include "forms/Unit1.h"\n',
    "tests/test_unit1.cpp": '#include "forms/Unit1.h"\n#include "catalogue/Tdata.h"\n',
}
TARGETS = {
    # name: (folder, sources, links, passed on)
    "board_codepage": ("platform", ["Ansi.h"], [], []),
    "board_platform": ("platform", ["Canvas.h"], [], []),
    "board_catalogue": ("catalogue", ["Tdata.h"], ["board_codepage"], ["board_codepage"]),
    "board_design": ("design", ["Outline.h"], ["board_platform"], ["board_platform"]),
    "board_printing": ("printing", ["Print.h"], ["board_design"], ["board_design"]),
    "board_commands": ("commands", ["Commands.h"], ["board_catalogue", "board_printing"],
                       ["board_catalogue", "board_printing"]),
    "board_forms": ("forms", ["Unit1.h"], ["board_commands"], ["board_commands"]),
    "board": ("app", ["main.cpp"], ["board_forms"], []),
    "test_unit1": ("tests", ["test_unit1.cpp"], ["board_forms"], []),
}


def run_check(files=None, targets=None, compiled=False):
    """The check's exit status and what it printed, on the tree above
    changed by `files` and `targets`; with `compiled`, the compiler tells
    which headers each source reaches."""
    tree = dict(FILES, **(files or {}))
    libraries = dict(TARGETS, **(targets or {}))
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                file.write(text)
        manifest = os.path.join(root, "targets.tsv")
        with open(manifest, "w", encoding="utf-8") as file:
            for name, (folder, sources, links, passed) in libraries.items():
                fields = [name, os.path.join(root, folder), ";".join(sources), ";".join(links), ";".join(passed)]
                file.write("\t".join(fields) + "\n")
        arguments = [sys.executable, CHECK, "--root", root, "--targets", manifest]
        if compiled:
            compile_manifest = os.path.join(root, "compile.tsv")
            with open(compile_manifest, "w", encoding="utf-8") as file:
                for name in libraries:
                    file.write(f"{name}\t{root}\t\t-std=c++20\n")
            arguments += ["--compile", compile_manifest, "--compiler", os.environ.get("CXX", "c++")]
        done = subprocess.run(arguments, capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class CheckLayersTest(unittest.TestCase):
    def assertCaught(self, expected, files=None, targets=None, compiled=False):
        status, said = run_check(files, targets, compiled)
        self.assertEqual(status, 1, said)
        self.assertIn(expected, said)

    def test_a_tree_that_keeps_the_layers_passes(self):
        status, said = run_check()
        self.assertEqual(status, 0, said)

    def test_an_include_from_a_higher_layer(self):
        self.assertCaught("catalogue/Tdata.h includes commands/Commands.h: catalogue/ may not use commands/",
                          files={"catalogue/Tdata.h": '#include "commands/Commands.h"\n'})

    def test_the_window_reaching_the_catalogue_past_the_commands(self):
        self.assertCaught("forms/Unit1.h includes catalogue/Tdata.h: forms/ may not use catalogue/",
                          files={"forms/Unit1.h": '#include "commands/Commands.h"\n#include "catalogue/Tdata.h"\n'})

    def test_every_spelling_of_an_include(self):
        # Each spelling the compiler takes, in a tree that breaks the layers
        # only through it: what it is, the file, its text, what the check says.
        spellings = [
            ("angle brackets", "forms/Unit1.h", '#include "commands/Commands.h"\n#include <catalogue/Tdata.h>\n',
             "forms/Unit1.h includes catalogue/Tdata.h: forms/ may not use catalogue/"),
            ("spaces in the directive", "forms/Unit1.h",
             '#include "commands/Commands.h"\n  #  include"catalogue/Tdata.h"\n',
             "forms/Unit1.h includes catalogue/Tdata.h: forms/ may not use catalogue/"),
            ("up from the including file", "design/Outline.h", '#include "../commands/Commands.h"\n',
             "design/Outline.h includes commands/Commands.h: design/ may not use commands/"),
            ("from its own folder, then up", "forms/Unit1.h",
             '#include "commands/Commands.h"\n#include "./../catalogue/Tdata.h"\n',
             "forms/Unit1.h includes catalogue/Tdata.h: forms/ may not use catalogue/"),
            ("the header beside it, of a library not linked", "platform/Canvas.h", '#include "Ansi.h"\n',
             "board_platform includes headers of board_codepage but does not link it"),
            ("./ beside it, of a library not linked", "platform/Canvas.h", '#include "./Ansi.h"\n',
             "board_platform includes headers of board_codepage but does not link it"),
            ("a test reaching up out of its folder", "tests/test_unit1.cpp",
             '#include "forms/Unit1.h"\n#include "../catalogue/Tdata.h"\n',
             "test_unit1 includes catalogue/Tdata.h but nothing it links passes on board_catalogue"),
        ]
        # The commands keep the catalogue to themselves: only a test that
        # does reach it is caught.
        commands_alone = {"board_commands": ("commands", ["Commands.h"], ["board_catalogue", "board_printing"],
                                             ["board_printing"])}
        for what, path, text, expected in spellings:
            with self.subTest(what):
                self.assertCaught(expected, files={path: text},
                                  targets=commands_alone if path.startswith("tests/") else None)

    def test_a_window_source_reaching_the_catalogue_through_other_headers(self):
        # The window's source includes only the commands, whose header
        # includes the catalogue; or includes a header the compiler cannot
        # find, so that what it reaches cannot be told.
        cases = [
            ("through the commands", '#include "forms/Unit1.h"\n',
             "forms/Unit1.cpp reaches catalogue/Tdata.h through the headers it includes: "
             "forms/ may not reach catalogue/ even so"),
            ("a header not found", '#include "forms/Unit1.h"\n#include "forms/Gone.h"\n',
             "forms/Unit1.cpp: what it includes could not be read"),
        ]
        window = {"board_forms": ("forms", ["Unit1.h", "Unit1.cpp"], ["board_commands"], ["board_commands"])}
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertCaught(expected, files={"forms/Unit1.cpp": text}, targets=window, compiled=True)

    def test_commands_that_keep_the_catalogue_behind_a_declaration_pass(self):
        status, said = run_check(
            files={
                "commands/Commands.h": 'class Tdata;\n#include "printing/Print.h"\n',
                "commands/Commands.cpp": '#include "commands/Commands.h"\n#include "catalogue/Tdata.h"\n',
                "forms/Unit1.cpp": '#include "forms/Unit1.h"\n',
            },
            targets={
                "board_commands": ("commands", ["Commands.h", "Commands.cpp"], ["board_catalogue", "board_printing"],
                                   ["board_catalogue", "board_printing"]),
                "board_forms": ("forms", ["Unit1.h", "Unit1.cpp"], ["board_commands"], ["board_commands"]),
            },
            compiled=True)
        self.assertEqual(status, 0, said)

    def test_the_catalogue_may_use_the_code_page_alone(self):
        self.assertCaught("catalogue/Tdata.h includes platform/Canvas.h",
                          files={"catalogue/Tdata.h": '#include "platform/Ansi.h"\n#include "platform/Canvas.h"\n'})

    def test_a_link_to_a_higher_layer(self):
        self.assertCaught("board_design (design/) links board_forms (forms/), a layer it may not use",
                          targets={"board_design": ("design", ["Outline.h"], ["board_platform", "board_forms"], [])})

    def test_an_include_of_a_library_not_linked(self):
        self.assertCaught("board_printing includes headers of board_design but does not link it",
                          targets={"board_printing": ("printing", ["Print.h"], [], [])})

    def test_a_link_without_an_include(self):
        self.assertCaught("board_catalogue links board_platform but includes none of its headers",
                          targets={"board_catalogue": ("catalogue", ["Tdata.h"], ["board_codepage", "board_platform"],
                                                       [])})

    def test_a_copy_of_a_library_built_elsewhere_stands_for_it(self):
        status, said = run_check(
            files={"tests/fuzz/fuzz.cpp": '#include "catalogue/Tdata.h"\n'},
            targets={
                "board_catalogue_copy": ("tests/fuzz", ["../../catalogue/Tdata.h"], ["board_codepage"],
                                         ["board_codepage"]),
                "fuzz": ("tests/fuzz", ["fuzz.cpp"], ["board_catalogue_copy"], []),
            })
        self.assertEqual(status, 0, said)

    def test_a_header_of_no_library(self):
        self.assertCaught("design/Zoom.h belongs to no library", files={"design/Zoom.h": ""})

    def test_a_test_reaching_a_library_its_links_do_not_pass_on(self):
        self.assertCaught("test_unit1 includes catalogue/Tdata.h but nothing it links passes on board_catalogue",
                          targets={"board_commands": ("commands", ["Commands.h"],
                                                      ["board_catalogue", "board_printing"], ["board_printing"])})


if __name__ == "__main__":
    unittest.main()
