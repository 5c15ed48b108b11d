#!/usr/bin/env python3
"""The payload steps of scripts/release.sh:

    release_payload.py pack TRANSLATION PAYLOAD COMMITTED_HELP
        Makes the folder PAYLOAD (emptied first) hold the six files the build embeds, from
        TRANSLATION: its five trees packed with tools/zippack.py (with the manifest
        <Archive>.entries beside a tree where there is one), or its five archives as they
        are; its help document, or COMMITTED_HELP where it has none. Says what it does on
        stdout, with progress while a large tree is packed. PAYLOAD.sources then lists each
        file a copy was taken from: its name in PAYLOAD, a tab, the file copied.
    release_payload.py figures PAYLOAD
        One line for each of the six files: entries, bytes unpacked, bytes.
    release_payload.py entries PAYLOAD
        How many entries the five archives hold together.
    release_payload.py install-fault LOG
        The first failure of the install check's log (a GoogleTest run) as one line.

A fault is one line on stderr and exit code 1.
"""

import os
import re
import shutil
import sys
import time
import zipfile

TOOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools")
sys.path.insert(0, TOOLS)

import payload_check  # noqa: E402
import zippack  # noqa: E402

ARCHIVES = [name for name, _ in payload_check.ARCHIVES]
HELP = payload_check.HELP_DOCUMENT
# Packing progress is shown at most this often (seconds), so a small tree prints no more
# than its start and its end.
PROGRESS_EVERY = 1.0


class Fault(Exception):
    pass


def stem(archive):
    return archive[:-len(".zip")]


def form_of(translation):
    """"trees" or "archives": which of the two forms translation holds in full."""
    if not os.path.isdir(translation):
        raise Fault(f"{translation} is not a folder")
    trees = [a for a in ARCHIVES if os.path.isdir(os.path.join(translation, stem(a)))]
    archives = [a for a in ARCHIVES if os.path.isfile(os.path.join(translation, a))]
    both = ("the five trees " + ", ".join(stem(a) + "/" for a in ARCHIVES) +
            ", or the five archives " + ", ".join(ARCHIVES))
    if len(trees) == len(ARCHIVES) and len(archives) == len(ARCHIVES):
        raise Fault(f"{translation} holds both the five trees and the five archives: keep one of the two")
    if len(trees) == len(ARCHIVES):
        return "trees"
    if len(archives) == len(ARCHIVES):
        return "archives"
    if trees:
        missing = ", ".join(stem(a) + "/" for a in ARCHIVES if a not in trees)
        raise Fault(f"{translation} has no tree {missing} (a translation holds {both})")
    if archives:
        missing = ", ".join(a for a in ARCHIVES if a not in archives)
        raise Fault(f"{translation} has no archive {missing} (a translation holds {both})")
    raise Fault(f"{translation} holds neither trees nor archives (a translation holds {both})")


class Progress:
    """Prints "pack: NAME: N of M entries packed" now and then while a tree is packed."""

    def __init__(self, name):
        self.name = name
        self.last = time.monotonic()

    def __call__(self, done, total):
        now = time.monotonic()
        if now - self.last >= PROGRESS_EVERY and done < total:
            print(f"pack: {self.name}: {done} of {total} entries packed", flush=True)
            self.last = now


def pack(translation, payload, committed_help):
    form = form_of(translation)
    if os.path.isdir(payload):
        shutil.rmtree(payload)
    if os.path.exists(payload + ".sources"):
        os.remove(payload + ".sources")
    os.makedirs(payload)
    copied = []

    def copy(name, source):
        shutil.copyfile(source, os.path.join(payload, name))
        copied.append(f"{name}\t{source}\n")

    for archive in ARCHIVES:
        output = os.path.join(payload, archive)
        if form == "archives":
            copy(archive, os.path.join(translation, archive))
            print(f"pack: {archive}: taken as it is", flush=True)
            continue
        tree = os.path.join(translation, stem(archive))
        manifest = tree + ".entries"
        manifest = manifest if os.path.isfile(manifest) else None
        begun = time.monotonic()
        print(f"pack: {stem(archive)}/ -> {archive}" + (f" (order and times from {os.path.basename(manifest)})"
                                                          if manifest else ""), flush=True)
        try:
            packed = zippack.pack(tree, output, manifest, Progress(stem(archive)))
        except zippack.PackError as e:
            raise Fault(f"{stem(archive)}/: {e}")
        print(f"pack: {archive}: {len(packed)} entries in {time.monotonic() - begun:.1f} s", flush=True)
    if form == "trees":
        for archive in ARCHIVES:
            if os.path.exists(os.path.join(translation, archive)):
                print(f"pack: {archive} beside the trees is not used (the tree {stem(archive)}/ is)", flush=True)
    own = os.path.join(translation, HELP)
    if os.path.isfile(own):
        copy(HELP, own)
        print(f"pack: help document: {own}", flush=True)
    else:
        copy(HELP, committed_help)
        print(f"pack: {translation} holds no {HELP}: the committed one goes in ({committed_help})", flush=True)
    with open(payload + ".sources", "w", encoding="utf-8") as f:
        f.writelines(copied)


def figures(payload):
    lines = []
    for archive in ARCHIVES:
        path = os.path.join(payload, archive)
        with zipfile.ZipFile(path) as z:
            infos = z.infolist()
        folders = sum(i.is_dir() for i in infos)
        unpacked = sum(i.file_size for i in infos)
        lines.append(f"{archive:<18} {len(infos):>6} entries ({folders} folders + {len(infos) - folders} files), "
                     f"{unpacked} bytes unpacked, {os.path.getsize(path)} bytes")
    help_path = os.path.join(payload, HELP)
    lines.append(f"{HELP:<14} {os.path.getsize(help_path)} bytes")
    return lines


def entries(payload):
    total = 0
    for archive in ARCHIVES:
        with zipfile.ZipFile(os.path.join(payload, archive)) as z:
            total += len(z.infolist())
    return total


def install_fault(log):
    """The first failure GoogleTest reported: its place and message on one line; else the
    last line of the log."""
    with open(log, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines):
        match = re.search(r"([^\\/\s]+:\d+): Failure$", line)
        if match:
            message = []
            for following in lines[number + 1:]:
                if not following.strip() or following.startswith("["):
                    break
                message.append(following.strip())
            return f"{match.group(1)}: " + " ".join(message)
    shown = [line for line in lines if line.strip()]
    return shown[-1] if shown else "no output"


def main(argv):
    try:
        if len(argv) == 4 and argv[0] == "pack":
            pack(*argv[1:])
        elif len(argv) == 2 and argv[0] == "figures":
            print("\n".join(figures(argv[1])))
        elif len(argv) == 2 and argv[0] == "entries":
            print(entries(argv[1]))
        elif len(argv) == 2 and argv[0] == "install-fault":
            print(install_fault(argv[1]))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (Fault, OSError, zipfile.BadZipFile) as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
