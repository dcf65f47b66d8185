#!/usr/bin/env python3
"""Converts the chosen @fontsource faces (WOFF) into plain TrueType files in assets/fonts/.

Title.ttf: Cinzel Bold (display face for titles); Body.ttf: Alegreya Regular (body text).
Both are under the SIL Open Font License 1.1; their licence files are copied beside them.

The body face draws old-style figures by default (a "0" like a small "o", a "3"
that hangs below the line), which read badly as coin counts and damage numbers.
Its `lnum` feature (lining figures) is frozen in: the character map sends the
digits straight to the lining glyphs, so every renderer draws them without
having to apply OpenType features.

The title face's figures are lining, but its 3, 5 and 9 dip well below the
baseline (the "3" under the sword hung below its neighbours): they are seated
on the line, squeezed a few percent from below so their tops stay where they are.
"""

import os
import shutil
import sys

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
MODULES = os.path.join(HERE, "node_modules", "@fontsource")

FACES = [
    # (output name, package, woff file, licence copy name, figure fix: an OpenType feature made
    # the default, or "seat" for figures pulled onto the baseline)
    ("Title.ttf", "cinzel", "cinzel-latin-700-normal.woff", "Title-OFL.txt", "seat"),
    ("Body.ttf", "alegreya", "alegreya-latin-400-normal.woff", "Body-OFL.txt", "lnum"),
]


def freeze_feature(font, tag):
    """Points the cmap at the glyphs `tag`'s single substitutions choose."""
    if "GSUB" not in font:
        return 0
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != tag:
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:  # extension: the real subtable inside
                    sub = sub.ExtSubTable
                if hasattr(sub, "mapping"):
                    mapping.update(sub.mapping)
    changed = 0
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]
                changed += 1
    return changed


def seat_figures(font):
    """Pulls digits that dip below the round-letter overshoot back onto the line."""
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    glyf = font["glyf"]
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    floor = glyf[cmap[ord("o")]].yMin  # how far round letters overshoot the line
    seated = 0
    for code in range(ord("0"), ord("9") + 1):
        name = cmap[code]
        glyph = glyf[name]
        if glyph.numberOfContours == 0 or glyph.yMin >= floor:
            continue
        sy = (glyph.yMax - floor) / (glyph.yMax - glyph.yMin)
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(TransformPen(pen, (1, 0, 0, sy, 0, glyph.yMax * (1 - sy))))
        glyf[name] = pen.glyph()
        glyf[name].recalcBounds(glyf)
        seated += 1
    return seated


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets", "fonts")
    os.makedirs(out, exist_ok=True)
    for name, package, woff, licence, frozen in FACES:
        # recalcTimestamp=False: the zeroed dates below reach the file, so rebuilds are byte-identical.
        font = TTFont(os.path.join(MODULES, package, "files", woff), recalcTimestamp=False)
        font.flavor = None          # WOFF -> plain sfnt
        if frozen == "seat":
            print("seated", seat_figures(font), "figures on the baseline")
        elif frozen:
            print("froze", frozen, "into", freeze_feature(font, frozen), "character map entries")
        # fixed timestamps keep the file byte-identical between builds
        if "head" in font:
            font["head"].created = font["head"].modified = 0
        font.save(os.path.join(out, name), reorderTables=True)
        shutil.copyfile(os.path.join(MODULES, package, "LICENSE"), os.path.join(out, licence))
        print("font", name, "from", package, woff)
    return 0


if __name__ == "__main__":
    sys.exit(main())
