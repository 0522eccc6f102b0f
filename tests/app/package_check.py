#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package as a packager checks it.

cpack builds the package of this build tree into a directory of the test's
own; lintian must report no error, and the package must carry the licence
where Debian looks for it (/usr/share/doc/board/copyright, machine-readable,
naming this program's licence and dxflib's), its changelog, the guide with its
pictures, and the metainfo with the project's licence.
"""

import argparse
import glob
import subprocess
import sys
import tempfile

LICENCE = "GPL-3.0-or-later"
DXFLIB_LICENCE = "GPL-2.0-or-later"


def run(*args, cwd=None):
    return subprocess.run(args, cwd=cwd, check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    build_dir = parser.parse_args().build_dir
    failures = []
    with tempfile.TemporaryDirectory() as out:
        run("cpack", "-G", "DEB", "-B", out, cwd=build_dir)
        debs = glob.glob(f"{out}/board_*.deb")
        if len(debs) != 1:
            print(f"cpack made {debs}, not one package")
            return 1
        deb = debs[0]
        lint = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True)
        print(lint.stdout, lint.stderr, sep="")
        if lint.returncode != 0:
            failures.append("lintian reports an error")

        files = run("dpkg-deb", "-c", deb)
        for wanted in ("./usr/share/doc/board/copyright", "./usr/share/doc/board/changelog.gz",
                       "./usr/share/doc/board/guide.md", "./usr/share/doc/board/pictures/main-window.png"):
            if wanted not in files:
                failures.append(f"the package lacks {wanted}")

        unpacked = f"{out}/root"
        run("dpkg-deb", "-x", deb, unpacked)
        copyright = open(f"{unpacked}/usr/share/doc/board/copyright").read()
        if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
            failures.append("the copyright file is not machine-readable")
        for licence in (LICENCE, DXFLIB_LICENCE):
            if f"License: {licence}" not in copyright:
                failures.append(f"the copyright file does not name {licence}")
        metainfo = "".join(open(p).read() for p in glob.glob(f"{unpacked}/usr/share/metainfo/*.xml"))
        if f"<project_license>{LICENCE}</project_license>" not in metainfo:
            failures.append("the metainfo does not give the project's licence")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
