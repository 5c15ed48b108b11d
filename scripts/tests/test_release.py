#!/usr/bin/env python3
"""The release command end to end, on a small translation made here:

    test_release.py BUILD

BUILD is the release's build folder (QX_RELEASE_BUILD). The translation's trees hold Chinese
names; released, its program is installed for real (once) and its last line is the program's
SHA-256. Its archives, released as they are, give the same program. One broken input for
each step that looks at the input stops at that step with its one line and leaves no program.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tools"))

import zippack  # noqa: E402

BUILD = None
HELP = "获取游戏目录.docx"
STEMS = ["Translations", "Extras", "Localization", "Maps", "Bundles"]
TREES = {
    "Translations/Schinese.translation": b'"Schinese"\r\n{\r\n\t"Name" "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87"\r\n}\r\n',
    "Extras/Maps/Festive PEI/Schinese.dat": "Name 节日 PEI\n".encode(),
    "Localization/Schinese/Menu/菜单.dat": "Play 开始游戏\n".encode(),
    "Maps/地图/Schinese.dat": "Name 爱德华王子岛\n".encode(),
    "Bundles/Items/Food/Schinese.dat": "Name 罐头\n".encode(),
    "Bundles/Items/Food/空.dat": b"",
}
# Maps/ carries a manifest: its entries' order and times.
MAPS_ENTRIES = ("2019-05-04 03:02:10\t2019-05-04 03:02:10\t2019-05-04 03:02:10\t地图/\n"
                "2020-08-30 12:44:02\t2020-08-30 12:44:02\t2020-08-30 12:44:02\t地图/Schinese.dat\n")


def make_trees(folder, layout=TREES):
    for path, data in layout.items():
        full = os.path.join(folder, *path.split("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    with open(os.path.join(folder, "Maps.entries"), "w", encoding="utf-8") as f:
        f.write(MAPS_ENTRIES)


def without_tree(stem):
    def make(folder):
        make_trees(folder)
        shutil.rmtree(os.path.join(folder, stem))
    return make


def with_file(path, data):
    def make(folder):
        make_trees(folder, {**TREES, path: data})
    return make


def archives_with_an_unlisted_folder(folder):
    """The five archives, packed from the trees, but Maps.zip made by a zipper that writes no
    folder entries."""
    trees = os.path.join(folder, "trees")
    make_trees(trees)
    for stem in STEMS:
        zippack.pack(os.path.join(trees, stem), os.path.join(folder, stem + ".zip"))
    shutil.rmtree(trees)
    with zipfile.ZipFile(os.path.join(folder, "Maps.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("PEI/Schinese.dat", "Name PEI\n")


def release(translation, out, **environment):
    env = dict(os.environ, QX_RELEASE_BUILD=BUILD, **environment)
    return subprocess.run(["bash", os.path.join(REPO, "scripts", "release.sh"), translation, out],
                          capture_output=True, text=True, env=env)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class BrokenInput(unittest.TestCase):
    ROWS = [
        # (label, how the translation is made, step, what its line says)
        ("a name no Windows name may hold", with_file("Maps/地图/a|b.dat", b"x"), "pack",
         "Maps/: character '|' is not allowed in a Windows name: '地图/a|b.dat'"),
        ("a missing tree", without_tree("Bundles"), "pack", "has no tree Bundles/"),
        ("an archive that fails the payload check", archives_with_an_unlisted_folder, "check",
         'Maps.zip: entry "PEI/Schinese.dat": its folder "PEI/" is not listed before it'),
    ]

    def test_each_stops_at_its_step_with_one_line_and_no_program(self):
        for label, make, step, says in self.ROWS:
            with self.subTest(label), tempfile.TemporaryDirectory() as tmp:
                translation = os.path.join(tmp, "translation")
                os.makedirs(translation)
                make(translation)
                out = os.path.join(tmp, "out")
                os.makedirs(out)
                result = release(translation, out)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith(f"release failed at {step}: "), lines[0])
                self.assertIn(says, lines[0])
                self.assertEqual(os.listdir(out), [], "no program and no temporary file")


class Released(unittest.TestCase):
    def test_trees_installed_for_real_and_their_archives_give_the_same_program(self):
        with tempfile.TemporaryDirectory() as tmp:
            trees = os.path.join(tmp, "trees")
            make_trees(trees)
            out = os.path.join(tmp, "QXInstaller.exe")
            result = release(trees, out)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(result.stderr, "")
            lines = result.stdout.splitlines()
            self.assertEqual(lines[-1], f"{sha256(out)}  QXInstaller.exe")
            self.assertIn(f"holds no {HELP}: the committed one goes in", result.stdout)
            self.assertIn("pack: Maps/ -> Maps.zip (order and times from Maps.entries)", lines)
            self.assertTrue(any(l.startswith("  install check: passed: ") and "(13 entries" in l for l in lines),
                            result.stdout)
            self.assertIn("  Localization.zip        3 entries (2 folders + 1 files), "
                          f"{len(TREES['Localization/Schinese/Menu/菜单.dat'])} bytes unpacked, ", result.stdout)
            self.assertTrue(any(l.startswith(f"  program: {out}, {os.path.getsize(out)} bytes") for l in lines))
            self.assertTrue(any(l.startswith("  wall time: ") for l in lines))

            # The same five archives, as another release would take them: the same program.
            archives = os.path.join(tmp, "archives")
            os.makedirs(archives)
            for stem in STEMS:
                shutil.copyfile(os.path.join(BUILD, "payload", stem + ".zip"), os.path.join(archives, stem + ".zip"))
            again = os.path.join(tmp, "again.exe")
            result = release(archives, again, QX_RELEASE_SKIP_INSTALL="1")
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            for stem in STEMS:
                self.assertIn(f"pack: {stem}.zip: taken as it is", result.stdout)
            self.assertIn("install check: NOT RUN", result.stdout)
            self.assertEqual(sha256(again), sha256(out))


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main()
