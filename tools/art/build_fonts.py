#!/usr/bin/env python3
"""Converts the chosen @fontsource faces (WOFF) into plain TrueType files in assets/fonts/.

Title.ttf: Cinzel Bold (display face for titles); Body.ttf: Alegreya Regular (body text).
Both are under the SIL Open Font License 1.1; their licence files are copied beside them.
"""

import os
import shutil
import sys

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
MODULES = os.path.join(HERE, "node_modules", "@fontsource")

FACES = [
    # (output name, package, woff file, licence copy name)
    ("Title.ttf", "cinzel", "cinzel-latin-700-normal.woff", "Title-OFL.txt"),
    ("Body.ttf", "alegreya", "alegreya-latin-400-normal.woff", "Body-OFL.txt"),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets", "fonts")
    os.makedirs(out, exist_ok=True)
    for name, package, woff, licence in FACES:
        font = TTFont(os.path.join(MODULES, package, "files", woff))
        font.flavor = None          # WOFF -> plain sfnt
        # fixed timestamps keep the file byte-identical between builds
        if "head" in font:
            font["head"].created = font["head"].modified = 0
        font.save(os.path.join(out, name), reorderTables=True)
        shutil.copyfile(os.path.join(MODULES, package, "LICENSE"), os.path.join(out, licence))
        print("font", name, "from", package, woff)
    return 0


if __name__ == "__main__":
    sys.exit(main())
