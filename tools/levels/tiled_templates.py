#!/usr/bin/env python3
"""Places the objects of level maps from the game's Tiled object templates (assets/Tiled/templates, written by
`pawline --export-tiled assets/Tiled` or `make tiled`), so Tiled shows each dog, hive and ledge as the game
draws it and a designer drags new ones from the templates panel.

  python3 tools/levels/tiled_templates.py                 # every shipped map
  python3 tools/levels/tiled_templates.py MAP.tmj ...     # these maps
  python3 tools/levels/tiled_templates.py --check         # only say which maps are not yet converted

A point becomes a tile object of its template's picture (centred where the point was), a rectangle a tile
object of the same place and size; polygons, polylines and ellipses keep their shape and their type. Objects
already placed from a template are left alone, so running it again changes nothing. Each converted map is
then loaded by the game before and after (`pawline --headless --level MAP --frames 0 --dump-state`) and must
give the very same objects, or the map is left as it was."""

import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
TILED = ASSETS / "Tiled"
RECTANGLE_COMPONENTS = {"BoxCollider2D", "PolygonCollider2D", "ShapeRenderer"}


def read_template(tx):
    """The template's object: name, type, gid, width, height (None when it is not a tile)."""
    obj = ET.parse(tx).getroot().find("object")
    gid = obj.get("gid")
    return {"name": obj.get("name", ""), "type": obj.get("type", ""), "gid": int(gid) if gid else None,
            "width": float(obj.get("width", 0)), "height": float(obj.get("height", 0)),
            "point": obj.find("point") is not None}


def drawn_as_rectangle(template_type):
    """As the game's loader decides: a template whose root has a box, a polygon collider or a shape."""
    path = ASSETS / (template_type + ".json")
    if not path.exists():
        return None
    root = json.loads(path.read_text())
    return any(c.get("type") in RECTANGLE_COMPONENTS for c in root.get("components", []))


def kind_of(o):
    if "template" in o:
        return "templated"
    for k in ("polygon", "polyline", "ellipse", "gid", "text"):
        if o.get(k):
            return k
    if o.get("point") or (o.get("width", 0) <= 0 and o.get("height", 0) <= 0):
        return "point"
    return "rectangle"


def convert_object(o, map_dir):
    t = o.get("type") or o.get("class") or ""
    if not t.startswith("Prefabs/"):
        return o
    tx = TILED / "templates" / (t[len("Prefabs/"):] + ".tx")
    if not tx.exists():
        return o
    # Scenery in another look is placed from that look's template, which carries the look.
    props = list(o.get("properties", []))
    look = next((p for p in props if p.get("name") == "ShapeRenderer.look"), None)
    if look is not None:
        variant = TILED / "templates" / (t[len("Prefabs/"):] + "-" + str(look.get("value")) + ".tx")
        if variant.exists():
            tx = variant
            props.remove(look)
    tpl = read_template(tx)
    rect_template = drawn_as_rectangle(t)
    kind = kind_of(o)
    if rect_template is None or kind not in ("point", "rectangle") or (kind == "rectangle") != rect_template:
        return o
    theta = math.radians(o.get("rotation", 0) or 0)
    c, s = math.cos(theta), math.sin(theta)
    x, y = o.get("x", 0), o.get("y", 0)
    out = {"id": o["id"], "template": os.path.relpath(tx, map_dir).replace(os.sep, "/")}
    if o.get("name", "") and o["name"] != tpl["name"]:
        out["name"] = o["name"]
    if tpl["gid"] is not None:
        if kind == "point":
            # The picture's centre where the point was: its bottom-left corner half a picture away.
            hw, hh = tpl["width"] / 2, tpl["height"] / 2
            x, y = x - (hw * c + hh * s), y - (hw * s - hh * c)
        else:
            # The rectangle's bottom-left corner, turned with it about its top-left one.
            h = o["height"]
            x, y = x - h * s, y + h * c
    out["x"], out["y"] = x, y
    if kind == "rectangle" and (o["width"] != tpl["width"] or o["height"] != tpl["height"]):
        out["width"], out["height"] = o["width"], o["height"]
    if o.get("rotation"):
        out["rotation"] = o["rotation"]
    if o.get("visible") is False:
        out["visible"] = False
    if props:
        out["properties"] = props
    return out


def convert_map(m, map_path):
    map_dir = map_path.parent
    changed = False

    def walk(layers):
        nonlocal changed
        for layer in layers:
            walk(layer.get("layers", []))
            objects = layer.get("objects")
            if objects is None:
                continue
            for i, o in enumerate(objects):
                new = convert_object(o, map_dir)
                if new is not o:
                    objects[i] = new
                    changed = True

    walk(m.get("layers", []))
    tileset = os.path.relpath(TILED / "pawline.tsj", map_dir).replace(os.sep, "/")
    if changed and not any(ts.get("source") == tileset for ts in m.get("tilesets", [])):
        m["tilesets"] = [ts for ts in m.get("tilesets", [])] + [{"firstgid": 1, "source": tileset}]
    return changed


def dump_objects(pawline, map_path, data_dir):
    dump = Path(data_dir) / "dump.json"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    run = subprocess.run([pawline, "--headless", "--level", str(map_path), "--frames", "0", "--data-dir",
                          str(Path(data_dir) / "data"), "--dump-state", str(dump)],
                         capture_output=True, text=True, env=env)
    if run.returncode != 0 or not dump.exists():
        return None, run.stderr.strip()
    return [o for o in json.loads(dump.read_text())["objects"]], ""


def same(a, b, path="objects"):
    """Where two dumps differ (numbers to 1e-4), or None."""
    if isinstance(a, float) or isinstance(b, float):
        if isinstance(a, (int, float)) and isinstance(b, (int, float)) and abs(a - b) <= 1e-4:
            return None
        return f"{path}: {a!r} != {b!r}"
    if type(a) != type(b):
        return f"{path}: {a!r} != {b!r}"
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            d = same(a.get(k), b.get(k), f"{path}.{k}")
            if d:
                return d
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{path}: {len(a)} items != {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            d = same(x, y, f"{path}[{i}]")
            if d:
                return d
        return None
    return None if a == b else f"{path}: {a!r} != {b!r}"


def shipped_maps():
    return sorted(p for folder in ("Levels", "LoveMode", "ViduReRivar") for p in (ASSETS / folder).glob("*.tmj"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("maps", nargs="*", help="maps to convert (default: every shipped map)")
    parser.add_argument("--check", action="store_true", help="only list the maps that are not converted")
    parser.add_argument("--pawline", default=str(ROOT / "build/release/src/app/pawline"))
    args = parser.parse_args(argv)
    if not (TILED / "pawline.tsj").exists():
        print(f"tiled_templates: no {TILED / 'pawline.tsj'}: run `make tiled` first", file=sys.stderr)
        return 2
    maps = [Path(m).resolve() for m in args.maps] or shipped_maps()
    status = 0
    for path in maps:
        original = path.read_text()
        m = json.loads(original)
        if not convert_map(m, path):
            print(f"{path.relative_to(ROOT) if path.is_relative_to(ROOT) else path}: already placed from templates")
            continue
        shown = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
        if args.check:
            print(f"{shown}: not converted")
            status = 1
            continue
        with tempfile.TemporaryDirectory() as tmp:
            # The map as it was, under the same name (the root is named after the file) and set folder.
            before_map = Path(tmp) / "before" / path.parent.name / path.name
            before_map.parent.mkdir(parents=True)
            before_map.write_text(original)
            before, err = dump_objects(args.pawline, before_map, Path(tmp) / "b")
            if before is None:
                print(f"{shown}: does not load as it is, left alone: {err}", file=sys.stderr)
                status = 1
                continue
            path.write_text(json.dumps(m, indent=1) + "\n")
            after, err = dump_objects(args.pawline, path, Path(tmp) / "a")
            difference = same(before, after) if after is not None else err
            if difference:
                path.write_text(original)
                print(f"{shown}: would not load the same, left alone: {difference}", file=sys.stderr)
                status = 1
                continue
        print(f"{shown}: placed from templates, loads the same")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
