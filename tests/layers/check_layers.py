#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers as the code must keep them.

Each folder of the program is a layer and may include headers only from the
layers below it that it uses (LAYERS), however the include is spelt: quotes
or angle brackets, from the root or from the including file's own folder.
Each library links exactly the libraries whose headers its sources include,
and so no library above it; a test or benchmark includes only headers that
its links make visible, not ones it reaches through the root include
directory alone.

Some layers may not reach a layer even through the headers of the layers
they use (UNREACHABLE): the compiler, run as the build runs it, tells
every header each of their sources reads.

The targets come from the build tree: CMake writes, for each target, its
source directory, its sources, what it links and what it passes on to
whoever links it (tests/layers/CMakeLists.txt). Prints every breach and
exits 1 when there is one.
"""
import argparse
import os
import re
import subprocess
import sys

# folder: the folders its files may include besides its own. A name with a
# slash allows that one file only.
LAYERS = {
    "platform": set(),
    "catalogue": {"platform/Ansi.h"},  # the code page, below the catalogue
    "design": {"platform"},
    "printing": {"design", "platform"},
    "commands": {"catalogue", "design", "printing", "platform"},
    "forms": {"commands", "design", "platform"},
    "app": {"forms", "commands"},
}
# folder: the folders whose headers its translation units may not reach
# even through the headers of the layers it uses. The windows hold the
# catalogue only behind the commands' forward declarations.
UNREACHABLE = {
    "forms": {"catalogue"},
}
# Folders whose targets include what they test, measure or picture, from
# any layer.
TOP = ("tests", "bench", "docs")

# Every spelling the compiler takes: "name" and <name>, with or without
# spaces around the directive.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.MULTILINE)


class Target:
    def __init__(self, name, source_dir, sources, links, passes_on):
        self.name = name
        self.source_dir = source_dir
        self.sources = sources
        self.links = links
        self.passes_on = passes_on


def split_list(text):
    return [item for item in text.split(";") if item]


def read_targets(path):
    targets = {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                continue
            name, source_dir, sources, links, passes_on = fields
            # A library linked privately is linked, not passed on: its headers
            # stay out of sight of whoever links this one.
            passed = [item for item in split_list(passes_on) if not item.startswith("$<LINK_ONLY:")]
            targets[name] = Target(name, source_dir, split_list(sources), split_list(links), passed)
    return targets


def relative(root, path):
    return os.path.relpath(os.path.normpath(path), root).replace(os.sep, "/")


def folder_of(path):
    return path.split("/", 1)[0]


def includes_of(root, path):
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
    except OSError:
        return []
    found = []
    for quote, name in INCLUDE.findall(text):
        # As the compiler looks: "name" first beside the including file, then
        # both spellings from the root, the one include directory of ours.
        places = [os.path.dirname(path), ""] if quote == '"' else [""]
        for place in places:
            header = relative(root, os.path.join(root, place, name))
            if not (header == ".." or header.startswith("../")) and os.path.isfile(os.path.join(root, header)):
                found.append(header)
                break
    return found


def layer_files(root):
    for folder in LAYERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield relative(root, os.path.join(directory, name))


def allowed(folder, header):
    rules = LAYERS[folder]
    return folder_of(header) == folder or folder_of(header) in rules or header in rules


def check_includes(root):
    """No file of a layer includes one of a layer it may not use."""
    breaches = []
    for path in sorted(layer_files(root)):
        folder = folder_of(path)
        for header in includes_of(root, path):
            if folder_of(header) in LAYERS and not allowed(folder, header):
                breaches.append(f"{path} includes {header}: {folder}/ may not use {folder_of(header)}/")
    return breaches


def project_sources(root, target):
    files = []
    for source in target.sources:
        full = source if os.path.isabs(source) else os.path.join(target.source_dir, source)
        path = relative(root, full)
        if not path.startswith("..") and os.path.isfile(os.path.join(root, path)):
            files.append(path)
    return files


def is_copy(root, target):
    """A library built again elsewhere from a layer's sources (the fuzz
    target's catalogue, built with its coverage counters): the layer's own
    library owns them, and the copy links what that one links."""
    home = relative(root, target.source_dir)
    return any(folder_of(path) in LAYERS and folder_of(path) != folder_of(home)
               for path in project_sources(root, target))


def owners(root, targets):
    """The library each header of a layer belongs to."""
    owner = {}
    for target in targets.values():
        if is_copy(root, target):
            continue
        for path in project_sources(root, target):
            if folder_of(path) in LAYERS and path.endswith(".h"):
                owner[path] = target.name
    return owner


def check_targets(root, targets):
    breaches = []
    owner = owners(root, targets)
    for path in layer_files(root):
        if path.endswith(".h") and path not in owner:
            breaches.append(f"{path} belongs to no library: list it with the sources of its folder's library")
    library_folder = {}
    for target in targets.values():
        if is_copy(root, target):
            continue
        folders = {folder_of(path) for path in project_sources(root, target)}
        if len(folders) == 1 and folders <= set(LAYERS):
            library_folder[target.name] = folders.pop()

    # A copy stands for the library whose sources it builds.
    stands_for = {}
    for target in targets.values():
        if is_copy(root, target):
            stands_for[target.name] = {owner[path] for path in project_sources(root, target) if path in owner}

    for target in sorted(targets.values(), key=lambda t: t.name):
        if is_copy(root, target):
            continue
        sources = project_sources(root, target)
        folder = library_folder.get(target.name)
        included = {header for path in sources for header in includes_of(root, path) if header in owner}
        needed = {owner[header] for header in included} - {target.name}
        linked = {name for name in target.links if name in targets}
        if folder:
            for name in sorted(linked):
                linked_folder = library_folder.get(name)
                if linked_folder and linked_folder != folder and linked_folder not in LAYERS[folder] and not any(
                    rule.startswith(linked_folder + "/") for rule in LAYERS[folder]
                ):
                    breaches.append(f"{target.name} ({folder}/) links {name} ({linked_folder}/), a layer it may not use")
            for name in sorted(needed - linked):
                breaches.append(f"{target.name} includes headers of {name} but does not link it")
            for name in sorted(linked - needed):
                breaches.append(f"{target.name} links {name} but includes none of its headers")
        elif sources and folder_of(sources[0]) in TOP:
            visible = set()
            stack = list(linked)
            while stack:
                name = stack.pop()
                if name in visible:
                    continue
                visible.add(name)
                stack.extend(passed for passed in targets[name].passes_on if passed in targets)
                stack.extend(stands_for.get(name, ()))
            for name in sorted(needed - visible):
                headers = sorted(header for header in included if owner[header] == name)
                breaches.append(f"{target.name} includes {headers[0]} but nothing it links passes on {name}")
    return breaches


def read_compile(path, implicit):
    """For each target, what its sources are compiled with: include
    directories, definitions and options, as CMake wrote them. The
    compiler's own include directories stay its own: named again with -I,
    they would come before its C++ headers."""
    flags = {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 4:
                continue
            name, includes, definitions, options = fields
            flags[name] = (["-I" + item for item in split_list(includes) if item not in implicit] +
                           ["-D" + item for item in split_list(definitions)] + split_list(options))
    return flags


def headers_reached(compiler, flags, source):
    """Every file the compiler reads for `source`, through every header; an
    error when it cannot tell."""
    done = subprocess.run([compiler, *flags, "-M", source], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise OSError(done.stderr.strip() or f"{compiler} -M failed")
    rule = done.stdout.replace("\\\n", " ").split(":", 1)[-1]
    return [path.replace("\\ ", " ") for path in re.split(r"(?<!\\)\s+", rule) if path]


def check_reached(root, targets, compiler, compile_flags):
    """No translation unit of a layer reaches, through any header, a layer
    that UNREACHABLE keeps from it."""
    breaches = []
    for target in sorted(targets.values(), key=lambda t: t.name):
        sources = [path for path in project_sources(root, target) if path.endswith(".cpp")]
        folders = {folder_of(path) for path in sources}
        if len(folders) != 1 or not UNREACHABLE.get(next(iter(folders))) or is_copy(root, target):
            continue
        folder = folders.pop()
        if target.name not in compile_flags:
            breaches.append(f"{target.name}: how its sources are compiled was not written")
            continue
        for path in sorted(sources):
            try:
                reached = headers_reached(compiler, compile_flags[target.name], os.path.join(root, path))
            except OSError as error:
                breaches.append(f"{path}: what it includes could not be read: {error}")
                continue
            for header in sorted({relative(root, name) for name in reached}):
                if folder_of(header) in UNREACHABLE[folder]:
                    breaches.append(f"{path} reaches {header} through the headers it includes: "
                                    f"{folder}/ may not reach {folder_of(header)}/ even so")
    return breaches


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--targets", required=True, help="the targets CMake wrote for this build")
    parser.add_argument("--compile", help="how CMake compiles each target's sources, for the headers reached")
    parser.add_argument("--compiler", default="c++", help="the compiler that tells which headers a source reaches")
    parser.add_argument("--implicit", default="", help="the compiler's own include directories, separated by ':'")
    arguments = parser.parse_args(argv)
    root = os.path.abspath(arguments.root)
    targets = read_targets(arguments.targets)
    if not targets:
        print(f"{arguments.targets}: no targets", file=sys.stderr)
        return 1
    breaches = check_includes(root) + check_targets(root, targets)
    if arguments.compile:
        breaches += check_reached(root, targets, arguments.compiler,
                                  read_compile(arguments.compile, set(arguments.implicit.split(":"))))
    for breach in breaches:
        print(breach, file=sys.stderr)
    if breaches:
        print(f"{len(breaches)} breaches of the layers", file=sys.stderr)
        return 1
    print(f"layers kept: {len(list(layer_files(root)))} files, {len(targets)} targets")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
