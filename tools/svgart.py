"""Shared helpers of the art scripts: palette access, colour maths and a small SVG writer.

The writer emits only what the game's SVG rasteriser (nanosvg inside SDL2_image) draws
correctly: paths, rect, circle, ellipse, polygon, stroke, fill, opacity and gradients with
percentage or userSpaceOnUse coordinates. It tracks the bounding box of everything drawn so
a sprite's canvas can be cut tightly around its pivot, and it keeps the outline width the same
in final pixels however deep a shape sits in scaled groups.
"""
import json
import math
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def load_theme():
    with open(ASSETS / "settings" / "theme.json", encoding="utf-8") as f:
        return json.load(f)


def load_data(name):
    with open(ASSETS / "Data" / f"{name}.json", encoding="utf-8") as f:
        return json.load(f)


# ---------------------------------------------------------------- numbers and colours


def num(v):
    """Short, stable text for a coordinate: two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def rgba(c):
    c = c.lstrip("#")
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    a = int(c[6:8], 16) / 255 if len(c) == 8 else 1.0
    return r, g, b, a


def hexc(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    ra, ga, ba_, _ = rgba(a)
    rb, gb, bb, _ = rgba(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba_ + (bb - ba_) * t)


def darken(c, t):
    return mix(c, "#000000", t)


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def opaque(c):
    return hexc(*rgba(c)[:3])


def alpha_of(c):
    return rgba(c)[3]


# ---------------------------------------------------------------- affine maths


def mat_mul(a, b):
    # (a, b, c, d, e, f) as in SVG: x' = a x + c y + e, y' = b x + d y + f
    return (
        a[0] * b[0] + a[2] * b[1],
        a[1] * b[0] + a[3] * b[1],
        a[0] * b[2] + a[2] * b[3],
        a[1] * b[2] + a[3] * b[3],
        a[0] * b[4] + a[2] * b[5] + a[4],
        a[1] * b[4] + a[3] * b[5] + a[5],
    )


def mat_apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


# ---------------------------------------------------------------- path builder


class P:
    """Path data with the points needed for its bounding box (curve control points and
    sampled arcs, a safe superset of the true extent)."""

    def __init__(self):
        self.cmds = []
        self.pts = []
        self.cur = (0.0, 0.0)
        self.start = (0.0, 0.0)

    def M(self, x, y):
        self.cmds.append(f"M{num(x)} {num(y)}")
        self.pts.append((x, y))
        self.cur = self.start = (x, y)
        return self

    def L(self, x, y):
        self.cmds.append(f"L{num(x)} {num(y)}")
        self.pts.append((x, y))
        self.cur = (x, y)
        return self

    def Q(self, cx, cy, x, y):
        self.cmds.append(f"Q{num(cx)} {num(cy)} {num(x)} {num(y)}")
        self.pts += [(cx, cy), (x, y)]
        self.cur = (x, y)
        return self

    def C(self, c1x, c1y, c2x, c2y, x, y):
        self.cmds.append(f"C{num(c1x)} {num(c1y)} {num(c2x)} {num(c2y)} {num(x)} {num(y)}")
        self.pts += [(c1x, c1y), (c2x, c2y), (x, y)]
        self.cur = (x, y)
        return self

    def A(self, r, x, y, large=0, sweep=1):
        """Circular arc of radius r to (x, y)."""
        self.cmds.append(f"A{num(r)} {num(r)} 0 {large} {sweep} {num(x)} {num(y)}")
        x0, y0 = self.cur
        self.pts += _arc_points(x0, y0, x, y, r, large, sweep)
        self.cur = (x, y)
        return self

    def Z(self):
        self.cmds.append("Z")
        self.cur = self.start
        return self

    def poly(self, pts, close=True):
        self.M(*pts[0])
        for p in pts[1:]:
            self.L(*p)
        if close:
            self.Z()
        return self

    def circle(self, cx, cy, r, ccw=False):
        """A full circle as two arcs (for holes in even-odd shapes)."""
        s = 0 if ccw else 1
        self.M(cx + r, cy).A(r, cx - r, cy, 0, s).A(r, cx + r, cy, 0, s).Z()
        return self

    def text(self):
        return " ".join(self.cmds)


def _arc_points(x0, y0, x1, y1, r, large, sweep):
    dx, dy = (x1 - x0) / 2, (y1 - y0) / 2
    d2 = dx * dx + dy * dy
    if d2 < 1e-12:
        return [(x1, y1)]
    r = max(r, math.sqrt(d2))
    h = math.sqrt(max(0.0, r * r - d2))
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    ln = math.sqrt(d2)
    ux, uy = -dy / ln, dx / ln
    sign = 1 if large != sweep else -1
    cx, cy = mx + sign * h * ux, my + sign * h * uy
    a0 = math.atan2(y0 - cy, x0 - cx)
    a1 = math.atan2(y1 - cy, x1 - cx)
    da = a1 - a0
    if sweep and da < 0:
        da += 2 * math.pi
    if not sweep and da > 0:
        da -= 2 * math.pi
    n = 24
    return [(cx + r * math.cos(a0 + da * i / n), cy + r * math.sin(a0 + da * i / n)) for i in range(n + 1)]


def rounded_poly(pts, r):
    """Closed path through pts with every corner rounded by up to r."""
    p = P()
    n = len(pts)
    rr = r if isinstance(r, (list, tuple)) else [r] * n
    segs = []
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        la = math.dist(a, b)
        lc = math.dist(b, c)
        k = min(rr[i], la / 2, lc / 2)
        pa = (b[0] + (a[0] - b[0]) * k / la, b[1] + (a[1] - b[1]) * k / la) if la else b
        pc = (b[0] + (c[0] - b[0]) * k / lc, b[1] + (c[1] - b[1]) * k / lc) if lc else b
        segs.append((pa, b, pc))
    p.M(*segs[0][2])
    for i in range(1, n + 1):
        pa, b, pc = segs[i % n]
        p.L(*pa)
        p.Q(b[0], b[1], pc[0], pc[1])
    p.Z()
    return p


def star_points(cx, cy, r_out, r_in, n, start=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(start + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_pts(cx, cy, r, a0, a1, n=24):
    """Points on a circle from angle a0 to a1 in degrees (SVG orientation: y down)."""
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
        for i in range(n + 1)
    ]


# ---------------------------------------------------------------- drawing


class Drawing:
    """Collects SVG elements under a transform stack and keeps their bounding box.

    `ow` is the outline width in final pixels; inside a scaled group it is divided by the scale
    so every outline in a picture has one width."""

    def __init__(self, outline, ow):
        self.outline = outline
        self.body = []
        self.defs = []
        self.grad_ids = {}
        self.stack = [(IDENTITY, ow)]
        self.bb = [math.inf, math.inf, -math.inf, -math.inf]

    # --- state

    @property
    def ow(self):
        return self.stack[-1][1]

    def push(self, x=0.0, y=0.0, s=1.0, rot=0.0, sx=None, sy=None, opacity=None):
        sx = s if sx is None else sx
        sy = s if sy is None else sy
        c, n = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        local = mat_mul((1, 0, 0, 1, x, y), mat_mul((c, n, -n, c, 0, 0), (sx, 0, 0, sy, 0, 0)))
        m, ow = self.stack[-1]
        scale = math.sqrt(abs(sx * sy))
        self.stack.append((mat_mul(m, local), ow / scale if scale else ow))
        parts = []
        if x or y:
            parts.append(f"translate({num(x)} {num(y)})")
        if rot:
            parts.append(f"rotate({num(rot)})")
        if sx != 1 or sy != 1:
            parts.append(f"scale({num(sx)} {num(sy)})" if sx != sy else f"scale({num(sx)})")
        attrs = f' transform="{" ".join(parts)}"' if parts else ""
        if opacity is not None:
            attrs += f' opacity="{num(opacity)}"'
        self.body.append(f"<g{attrs}>")

    def pop(self):
        self.stack.pop()
        self.body.append("</g>")

    def place(self, fn, x=0.0, y=0.0, s=1.0, rot=0.0, sx=None, sy=None, **kw):
        """Draw fn(self, **kw) (drawn around its own origin) at (x, y), scaled and turned."""
        self.push(x, y, s, rot, sx, sy)
        fn(self, **kw)
        self.pop()

    def grow(self, pts, pad=0.0):
        m = self.stack[-1][0]
        sc = math.sqrt(abs(m[0] * m[3] - m[1] * m[2]))
        for x, y in pts:
            X, Y = mat_apply(m, x, y)
            p = pad * sc
            self.bb[0] = min(self.bb[0], X - p)
            self.bb[1] = min(self.bb[1], Y - p)
            self.bb[2] = max(self.bb[2], X + p)
            self.bb[3] = max(self.bb[3], Y + p)

    # --- paint

    def _grad(self, kind, key, head, stops):
        full = (kind, key, tuple(stops))
        if full in self.grad_ids:
            return f"url(#{self.grad_ids[full]})"
        gid = f"g{len(self.grad_ids)}"
        self.grad_ids[full] = gid
        body = "".join(
            f'<stop offset="{num(o * 100)}%" stop-color="{opaque(c)}"'
            + (f' stop-opacity="{num(a * alpha_of(c))}"' if a * alpha_of(c) < 1 else "")
            + "/>"
            for o, c, a in stops
        )
        self.defs.append(f'<{kind} id="{gid}" {head}>{body}</{kind}>')
        return f"url(#{gid})"

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            out.append((s[0], s[1], s[2] if len(s) > 2 else 1.0))
        return out

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100):
        """Linear gradient in percentages of the shape's box."""
        head = f'x1="{num(x1)}%" y1="{num(y1)}%" x2="{num(x2)}%" y2="{num(y2)}%"'
        return self._grad("linearGradient", head, head, self._stops(stops))

    def lin_user(self, stops, x1, y1, x2, y2):
        """Linear gradient in user-space coordinates (the same across shapes)."""
        head = f'gradientUnits="userSpaceOnUse" x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"'
        return self._grad("linearGradient", head, head, self._stops(stops))

    def rad(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        head = f'cx="{num(cx)}%" cy="{num(cy)}%" r="{num(r)}%"'
        if fx is not None:
            head += f' fx="{num(fx)}%" fy="{num(fy)}%"'
        return self._grad("radialGradient", head, head, self._stops(stops))

    def shade(self, base, mode="d", at=0.6, dark=0.22, light=None, soft=0.06):
        """Soft two-tone fill: the base colour, turning darker toward the shaded side.
        mode d: bottom-right diagonal, v: bottom, h: right, u: top (for things lit from below)."""
        sh = darken(base, dark)
        stops = []
        if light:
            stops += [(0, lighten(base, light)), (max(0.0, at - 0.42), base)]
        else:
            stops += [(0, base)]
        stops += [(at, base), (min(1.0, at + soft), sh), (1, sh)]
        if mode == "d":
            return self.lin(stops, 0, 0, 100, 100)
        if mode == "v":
            return self.lin(stops, 0, 0, 0, 100)
        if mode == "h":
            return self.lin(stops, 0, 0, 100, 0)
        if mode == "u":
            return self.lin(stops, 0, 100, 0, 0)
        if mode == "r":
            return self.rad([(0, base), (at, base), (min(1.0, at + soft), sh), (1, sh)], 38, 36, 70)
        raise ValueError(mode)

    def _paint(self, fill, stroke, sw, opacity, cap=None, join="round", extra=""):
        a = []
        if fill is None or fill == "none":
            a.append('fill="none"')
        elif fill.startswith("url("):
            a.append(f'fill="{fill}"')
        else:
            a.append(f'fill="{opaque(fill)}"')
            if alpha_of(fill) < 1:
                a.append(f'fill-opacity="{num(alpha_of(fill))}"')
        if stroke:
            col = self.outline if stroke is True else stroke
            a.append(f'stroke="{opaque(col)}"')
            if alpha_of(col) < 1:
                a.append(f'stroke-opacity="{num(alpha_of(col))}"')
            a.append(f'stroke-width="{num(self.ow if sw is None else sw)}"')
            a.append(f'stroke-linejoin="{join}"')
            if cap:
                a.append(f'stroke-linecap="{cap}"')
        if opacity is not None and opacity < 1:
            a.append(f'opacity="{num(opacity)}"')
        return " ".join(a) + extra

    def _pad(self, stroke, sw):
        return (self.ow if sw is None else sw) / 2 if stroke else 0.0

    # --- shapes (stroke=True draws the dark outline; a colour string draws that colour)

    def rect(self, x, y, w, h, fill, rx=0, stroke=True, sw=None, opacity=None, ry=None):
        ry = rx if ry is None else ry
        r = f' rx="{num(rx)}" ry="{num(ry)}"' if rx or ry else ""
        self.body.append(
            f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{r} {self._paint(fill, stroke, sw, opacity)}/>'
        )
        self.grow([(x, y), (x + w, y + h), (x + w, y), (x, y + h)], self._pad(stroke, sw))

    def circle(self, cx, cy, r, fill, stroke=True, sw=None, opacity=None):
        self.body.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" {self._paint(fill, stroke, sw, opacity)}/>')
        self.grow([(cx - r, cy - r), (cx + r, cy + r), (cx + r, cy - r), (cx - r, cy + r)], self._pad(stroke, sw))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=True, sw=None, opacity=None):
        self.body.append(
            f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" {self._paint(fill, stroke, sw, opacity)}/>'
        )
        self.grow([(cx - rx, cy - ry), (cx + rx, cy + ry), (cx + rx, cy - ry), (cx - rx, cy + ry)], self._pad(stroke, sw))

    def poly(self, pts, fill, stroke=True, sw=None, opacity=None):
        s = " ".join(f"{num(x)},{num(y)}" for x, y in pts)
        self.body.append(f'<polygon points="{s}" {self._paint(fill, stroke, sw, opacity)}/>')
        self.grow(pts, self._pad(stroke, sw))

    def path(self, p, fill, stroke=True, sw=None, opacity=None, evenodd=False, cap=None):
        extra = ' fill-rule="evenodd"' if evenodd else ""
        self.body.append(f'<path d="{p.text()}" {self._paint(fill, stroke, sw, opacity, cap=cap, extra=extra)}/>')
        self.grow(p.pts, self._pad(stroke, sw))

    def rpoly(self, pts, r, fill, stroke=True, sw=None, opacity=None):
        self.path(rounded_poly(pts, r), fill, stroke, sw, opacity)

    def line(self, pts, color, width, cap="round", join="round", opacity=None):
        """An open stroked polyline (no fill)."""
        s = " ".join(f"{num(x)},{num(y)}" for x, y in pts)
        a = f'fill="none" stroke="{opaque(color)}" stroke-width="{num(width)}" stroke-linecap="{cap}" stroke-linejoin="{join}"'
        if alpha_of(color) < 1:
            a += f' stroke-opacity="{num(alpha_of(color))}"'
        if opacity is not None and opacity < 1:
            a += f' opacity="{num(opacity)}"'
        self.body.append(f'<polyline points="{s}" {a}/>')
        self.grow(pts, width / 2)

    def curve(self, p, color, width, cap="round", opacity=None):
        a = f'fill="none" stroke="{opaque(color)}" stroke-width="{num(width)}" stroke-linecap="{cap}" stroke-linejoin="round"'
        if alpha_of(color) < 1:
            a += f' stroke-opacity="{num(alpha_of(color))}"'
        if opacity is not None and opacity < 1:
            a += f' opacity="{num(opacity)}"'
        self.body.append(f'<path d="{p.text()}" {a}/>')
        self.grow(p.pts, width / 2)

    def tubes(self, lines, width, color, cap="round", light=None):
        """Outlined tubes (bike frames, bars): every outline first, then every colour, so
        joints merge cleanly. `lines` holds point lists or P paths."""
        for ln in lines:
            if isinstance(ln, P):
                self.curve(ln, self.outline, width + 2 * self.ow, cap)
            else:
                self.line(ln, self.outline, width + 2 * self.ow, cap)
        for ln in lines:
            if isinstance(ln, P):
                self.curve(ln, color, width, cap)
            else:
                self.line(ln, color, width, cap)
        if light:
            for ln in lines:
                if isinstance(ln, P):
                    continue
                off = [(x - width * 0.18, y - width * 0.18) for x, y in ln]
                self.line(off, light, width * 0.28, cap)

    # --- output

    def svg(self, w, h, x0=0.0, y0=0.0):
        """The picture as SVG text with the canvas (x0, y0, w, h) in drawing coordinates."""
        out = [
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(w)}" height="{num(h)}" viewBox="0 0 {num(w)} {num(h)}">'
        ]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        if x0 or y0:
            out.append(f'<g transform="translate({num(-x0)} {num(-y0)})">')
        out += self.body
        if x0 or y0:
            out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def bbox(self):
        return tuple(self.bb)


FORBIDDEN = ("<text", "<filter", "filter=", "class=", "<style", "<clipPath", "clip-path", "<mask", "mask=", "href", "<image", "<use")


def check_svg(text, path):
    """The rasteriser's limits: refuse what it would drop or draw wrongly."""
    if not str(path).endswith(".svg"):
        return
    for bad in FORBIDDEN:
        if bad in text:
            raise SystemExit(f"{path}: uses {bad!r}, which the game's SVG renderer does not support")
    for m in re.finditer(r"<(linear|radial)Gradient ([^>]*)>", text):
        attrs = m.group(2)
        if "userSpaceOnUse" in attrs:
            continue
        for v in re.findall(r'\b(?:x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]*)"', attrs):
            if not v.endswith("%"):
                raise SystemExit(f"{path}: gradient coordinate {v!r} must be a percentage or use userSpaceOnUse")


def write_text(path, text, written):
    path = Path(path)
    check_svg(text, path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    written.add(path.resolve())


def remove_stale(folders, written, suffixes=(".svg",)):
    """Deletes generated files in our own folders that this run did not write."""
    gone = []
    for folder in folders:
        folder = Path(folder)
        if not folder.exists():
            continue
        for f in sorted(folder.rglob("*")):
            if f.is_file() and f.suffix in suffixes and f.resolve() not in written:
                f.unlink()
                gone.append(f)
    return gone


# ---------------------------------------------------------------- polygon helpers


def rrect_pts(x, y, w, h, r, n=6):
    """A rounded rectangle as a convex polygon (for clipping)."""
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def circle_pts(cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def clip_convex(subject, clip):
    """Sutherland-Hodgman: subject polygon clipped to a convex polygon (either winding)."""
    area = sum(clip[i - 1][0] * clip[i][1] - clip[i][0] * clip[i - 1][1] for i in range(len(clip)))
    sgn = 1 if area > 0 else -1

    def inside(p, a, b):
        return sgn * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def cross(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-12:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i - 1], clip[i]
        inp, out = out, []
        if not inp:
            break
        for j in range(len(inp)):
            p, q = inp[j - 1], inp[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
    return out


def half_plane(poly, y_split, below=True):
    """The part of a convex polygon below (or above) a horizontal line (SVG y grows down)."""
    big = 1e5
    if below:
        clip = [(-big, y_split), (big, y_split), (big, big), (-big, big)]
    else:
        clip = [(-big, -big), (big, -big), (big, y_split), (-big, y_split)]
    return clip_convex(poly, clip)
