"""Small SVG building blocks for Grimhollow's pictures.

Every picture is written as an SVG text and rasterised by rsvg-convert, so the
look lives in a handful of functions here: the dark framed tile, the parchment
silhouette with its accent glow, frames, fog and noise. Icons come from the
game-icons.net set shipped by the npm package @iconify-json/game-icons.
"""

import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS_JSON = os.path.join(HERE, "node_modules", "@iconify-json", "game-icons", "icons.json")

_icons = None
USED = set()   # every icon drawn, for the credits


def icon_body(name):
    """SVG body (512 x 512 space) of one game-icons.net icon."""
    global _icons
    if _icons is None:
        with open(ICONS_JSON, encoding="utf-8") as handle:
            _icons = json.load(handle)["icons"]
    if name not in _icons:
        raise KeyError(f"icon '{name}' is not in the game-icons set")
    USED.add(name)
    return _icons[name]["body"]


def icon(name, fill, scale=1.0, dx=0.0, dy=0.0, size=256, extra="", rotate=0.0, flip=False):
    """An icon placed in a size x size picture: centred, scaled to `scale` of the
    picture, moved by (dx, dy) in picture units, filled with `fill`."""
    body = icon_body(name).replace("currentColor", fill)
    s = size * scale / 512.0
    ox = size / 2 - 256 * s + dx
    oy = size / 2 - 256 * s + dy
    flipping = f" translate(512 0) scale(-1 1)" if flip else ""
    turn = f" rotate({rotate} 256 256)" if rotate else ""
    return (f'<g transform="translate({ox:.2f} {oy:.2f}) scale({s:.4f}){turn}{flipping}" '
            f'fill="{fill}" {extra}>{body}</g>')


def svg(width, height, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            f'<defs>{defs}</defs>{body}</svg>')


def mix(a, b, t):
    """Blend two #rrggbb colours."""
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


FRAMES = {
    # name: (light, mid, dark) of the metal
    "iron": ("#b8b4ad", "#6d6a66", "#2e2c2a"),
    "bronze": ("#e0b27a", "#8f5f2c", "#3d2611"),
    "silver": ("#f2f4f7", "#9aa4b0", "#3f4650"),
    "gold": ("#fff0b0", "#d4a23c", "#6b4510"),
    "steel": ("#cfe1f2", "#5f84a8", "#1f3347"),
    "ember": ("#ffd08a", "#d0561c", "#4a1306"),
}

PARCHMENT = ("#fbf1d6", "#e6d3a4", "#b89a62")


def common_defs(uid, accent, frame="bronze", glow_blur=22.0, seed=3):
    """Gradients and filters used by tiles; `uid` keeps ids unique per file."""
    light, mid, dark = FRAMES[frame]
    p0, p1, p2 = PARCHMENT
    return f'''
<linearGradient id="{uid}frame" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="{light}"/><stop offset="0.45" stop-color="{mid}"/>
  <stop offset="0.55" stop-color="{dark}"/><stop offset="1" stop-color="{mid}"/>
</linearGradient>
<linearGradient id="{uid}parch" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="512">
  <stop offset="0" stop-color="{p0}"/><stop offset="0.55" stop-color="{p1}"/><stop offset="1" stop-color="{p2}"/>
</linearGradient>
<filter id="{uid}glow" x="-40%" y="-40%" width="180%" height="180%">
  <feGaussianBlur stdDeviation="{glow_blur}"/>
</filter>
<filter id="{uid}shadow" x="-20%" y="-20%" width="140%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="6"/>
  <feOffset dx="0" dy="10" result="b"/>
  <feFlood flood-color="#000000" flood-opacity="0.75"/>
  <feComposite in2="b" operator="in" result="s"/>
  <feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="{uid}noise" x="0" y="0" width="100%" height="100%">
  <feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="{seed}"/>
  <feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -1.1 0.95"/>
</filter>
'''


def tile(uid, layers, accent, accent2=None, frame="bronze", size=256, seed=3,
         ornaments=0, glow=0.85, bg=None, rim=True):
    """A dark framed tile with parchment silhouettes and an accent glow.

    layers: list of dicts {icon, scale, dx, dy, fill (None = parchment),
    glow (bool), rotate, flip, opacity}.
    ornaments: 0 none, 1 corner studs, 2 studs and gems, 3 full gold filigree.
    """
    accent2 = accent2 or accent
    base = bg or mix("#0d0b10", accent, 0.16)
    edge = mix("#050406", accent, 0.05)
    defs = common_defs(uid, accent, frame, seed=seed)
    defs += f'''
<radialGradient id="{uid}bg" cx="0.5" cy="0.42" r="0.75">
  <stop offset="0" stop-color="{mix(base, accent2, 0.28)}"/>
  <stop offset="0.55" stop-color="{base}"/>
  <stop offset="1" stop-color="{edge}"/>
</radialGradient>
<radialGradient id="{uid}halo" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="{accent}" stop-opacity="0.55"/>
  <stop offset="1" stop-color="{accent}" stop-opacity="0"/>
</radialGradient>'''
    m = size * 0.035          # margin to the frame
    r = size * 0.09           # corner radius
    w = size * 0.035          # frame width
    out = [f'<rect x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" rx="{r}" fill="url(#{uid}bg)"/>',
           f'<rect x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" rx="{r}" '
           f'filter="url(#{uid}noise)" opacity="0.22"/>',
           f'<ellipse cx="{size / 2}" cy="{size * 0.52}" rx="{size * 0.42}" ry="{size * 0.40}" fill="url(#{uid}halo)"/>']
    for layer in layers:
        if layer.get("glow", True) and glow > 0:
            out.append(f'<g filter="url(#{uid}glow)" opacity="{glow}">' +
                       icon(layer["icon"], layer.get("glowfill", accent), layer.get("scale", 0.74),
                            layer.get("dx", 0), layer.get("dy", 0), size,
                            rotate=layer.get("rotate", 0), flip=layer.get("flip", False)) + '</g>')
    for i, layer in enumerate(layers):
        fill = layer.get("fill") or f"url(#{uid}parch)"
        tone = layer.get("tone")
        if tone:
            # A creature's own two tones, lit from the upper left, in the 512-unit icon space.
            light, dark = tone
            defs += f'''
<linearGradient id="{uid}tone{i}" gradientUnits="userSpaceOnUse" x1="96" y1="40" x2="400" y2="500">
  <stop offset="0" stop-color="{mix(light, '#ffffff', 0.25)}"/><stop offset="0.45" stop-color="{light}"/>
  <stop offset="1" stop-color="{dark}"/>
</linearGradient>'''
            fill = f"url(#{uid}tone{i})"
        opacity = layer.get("opacity", 1)
        args = (layer.get("scale", 0.74), layer.get("dx", 0), layer.get("dy", 0), size)
        kw = dict(rotate=layer.get("rotate", 0), flip=layer.get("flip", False))
        out.append(f'<g filter="url(#{uid}shadow)" opacity="{opacity}">' + icon(layer["icon"], fill, *args, **kw) + '</g>')
        rim_color = layer.get("rim")
        if rim_color:
            # A thin rim of the dungeon's accent along the outline, as if lit from behind.
            out.append(f'<g opacity="0.85">' +
                       icon(layer["icon"], "none", *args, **kw,
                            extra=f'stroke="{rim_color}" stroke-width="9" stroke-linejoin="round"') + '</g>')
        for mark in layer.get("marks", []):
            # Small accents (eyes, a gem): (cx, cy, r, colour) in picture units.
            cx, cy, r, colour = mark
            out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 2.2}" fill="{colour}" opacity="0.35" filter="url(#{uid}glow)"/>'
                       f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>')
    # vignette inside the frame so the silhouette sits in light
    defs += f'''
<radialGradient id="{uid}vig" cx="0.5" cy="0.5" r="0.72">
  <stop offset="0.62" stop-color="#000" stop-opacity="0"/>
  <stop offset="1" stop-color="#000" stop-opacity="0.7"/>
</radialGradient>'''
    out.append(f'<rect x="{m}" y="{m}" width="{size - 2 * m}" height="{size - 2 * m}" rx="{r}" fill="url(#{uid}vig)"/>')
    out.append(frame_rect(uid, size, size, m, r, w, accent, rim))
    out.append(corner_ornaments(uid, size, size, m, ornaments, accent))
    return svg(size, size, defs, "".join(out))


def frame_rect(uid, width, height, m, r, w, accent, rim=True):
    parts = [f'<rect x="{m}" y="{m}" width="{width - 2 * m}" height="{height - 2 * m}" rx="{r}" '
             f'fill="none" stroke="#000" stroke-opacity="0.8" stroke-width="{w * 1.8}"/>',
             f'<rect x="{m}" y="{m}" width="{width - 2 * m}" height="{height - 2 * m}" rx="{r}" '
             f'fill="none" stroke="url(#{uid}frame)" stroke-width="{w}"/>']
    if rim:
        i = m + w * 1.1
        parts.append(f'<rect x="{i}" y="{i}" width="{width - 2 * i}" height="{height - 2 * i}" rx="{r * 0.8}" '
                     f'fill="none" stroke="{accent}" stroke-opacity="0.55" stroke-width="{max(1.0, w * 0.22)}"/>')
    return "".join(parts)


def corner_ornaments(uid, width, height, m, level, accent):
    if level <= 0:
        return ""
    out = []
    k = min(width, height)
    d = m + k * 0.045
    spots = [(d, d), (width - d, d), (d, height - d), (width - d, height - d)]
    for (x, y) in spots:
        out.append(f'<circle cx="{x}" cy="{y}" r="{k * 0.028}" fill="url(#{uid}frame)" stroke="#000" stroke-width="1.2"/>')
        if level >= 2:
            out.append(f'<circle cx="{x}" cy="{y}" r="{k * 0.013}" fill="{accent}"/>')
    if level >= 3:
        # small diamonds at the middle of each side
        for (x, y) in [(width / 2, m), (width / 2, height - m), (m, height / 2), (width - m, height / 2)]:
            s = k * 0.03
            out.append(f'<path d="M{x} {y - s} L{x + s} {y} L{x} {y + s} L{x - s} {y} Z" fill="url(#{uid}frame)" '
                       f'stroke="#000" stroke-width="1"/>')
            out.append(f'<circle cx="{x}" cy="{y}" r="{s * 0.4}" fill="{accent}"/>')
    return "".join(out)


def sparkles(count, size, color, seed, margin=0.16):
    """Little four-pointed stars scattered around a picture."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        x = rnd.uniform(size * margin, size * (1 - margin))
        y = rnd.uniform(size * margin, size * (1 - margin))
        s = rnd.uniform(size * 0.018, size * 0.04)
        out.append(f'<path d="M{x} {y - s} Q{x} {y} {x + s} {y} Q{x} {y} {x} {y + s} Q{x} {y} {x - s} {y} '
                   f'Q{x} {y} {x} {y - s} Z" fill="{color}" opacity="0.95"/>')
    return "".join(out)
