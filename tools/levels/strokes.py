"""Strokes as players draw them: seeded random shapes, evenly resampled, and the scripts that draw them."""

import math
import random

from level_sets import AREA


def stroke_points(rng, area=None):
    """A seeded random stroke of one of the shapes players draw (a bar, an arc, a cup, a zigzag), centred
    in the area and, where the area is small, kept to its size."""
    x0, y0, x1, y1 = area or AREA
    kind = rng.choice(["bar", "arc", "cup", "zigzag"])
    mx, my = min(1.0, (x1 - x0) / 4), min(1.0, (y1 - y0) / 4)
    cx, cy = rng.uniform(x0 + mx, x1 - mx), rng.uniform(y0 + my, y1 - my)
    angle = rng.uniform(0, 2 * math.pi)
    size = rng.uniform(1.5, min(6.0, max(2.0, max(x1 - x0, y1 - y0))))
    pts = []
    if kind == "bar":
        for i in range(25):
            t = i / 24 - 0.5
            pts.append((t * size, 0.0))
    elif kind == "arc":
        r = size / 2
        sweep = rng.uniform(math.pi / 3, 1.6 * math.pi)
        for i in range(30):
            a = -sweep / 2 + sweep * i / 29
            pts.append((r * math.sin(a), r * math.cos(a) - r))
    elif kind == "cup":
        w, d = size, rng.uniform(0.8, 3.0)
        for i in range(30):
            t = i / 29
            if t < 1 / 3:
                pts.append((-w / 2, d * (1 - 3 * t)))
            elif t < 2 / 3:
                pts.append((-w / 2 + w * (t - 1 / 3) * 3, 0.0))
            else:
                pts.append((w / 2, d * (t - 2 / 3) * 3))
    else:
        teeth = rng.randint(2, 5)
        for i in range(teeth * 6 + 1):
            t = i / (teeth * 6)
            pts.append(((t - 0.5) * size, 0.5 * (1 if (i // 3) % 2 else -1) * (i % 3) / 2))
    c, s = math.cos(angle), math.sin(angle)
    pts = [(cx + c * px - s * py, cy + s * px + c * py) for px, py in pts]
    if area:
        pts = [(min(max(x, x0), x1), min(max(y, y0), y1)) for x, y in pts]
    return pts


def resample(points, spacing=0.12):
    """Points along the path at an even spacing, as a finger moving steadily would give."""
    out = [points[0]]
    carry = 0.0
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        d = spacing - carry
        while d <= seg:
            t = d / seg
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            d += spacing
        carry = seg - (d - spacing)
    if math.dist(out[-1], points[-1]) > 1e-6:
        out.append(points[-1])
    return out


def clamp_to_view(points):
    x0, y0, x1, y1 = -5.4, -9.4, 5.4, 9.4
    return [(min(max(x, x0), x1), min(max(y, y0), y1)) for x, y in points]


def stroke_script(points, start=0.5, per_frame=1 / 60):
    """A solution script drawing the stroke: press, one move a frame, release."""
    pts = clamp_to_view(resample(points))
    events = [{"t": round(start, 3), "type": "down", "world": [round(pts[0][0], 3), round(pts[0][1], 3)]}]
    t = start
    for x, y in pts[1:]:
        t += per_frame
        events.append({"t": round(t, 3), "type": "move", "world": [round(x, 3), round(y, 3)]})
    events.append({"t": round(t + per_frame, 3), "type": "up", "world": [round(pts[-1][0], 3), round(pts[-1][1], 3)]})
    return events


def random_stroke(set_name, number, k, area=None):
    return stroke_points(random.Random(f"{set_name}/{number}/{k}"), area)



def transform(points, scale=1.0, shift=(0.0, 0.0), turn=0.0, trim=(0.0, 0.0)):
    n = len(points)
    a, b = int(n * trim[0]), n - int(n * trim[1])
    pts = points[a:b] if b - a >= 2 else points
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    c, s = math.cos(turn), math.sin(turn)
    out = []
    for x, y in pts:
        dx, dy = (x - cx) * scale, (y - cy) * scale
        out.append((cx + shift[0] + c * dx - s * dy, cy + shift[1] + s * dx + c * dy))
    return out

