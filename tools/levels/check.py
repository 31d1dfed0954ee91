"""levels.py check: every problem of every map, found without playing it.

Reads each map as Tiled wrote it and the game's own tables: the templates in assets/ (and their Tiled
templates in assets/Tiled/templates), the fields of every component (assets/Tiled/components.json, written by
`make tiled`), the budgets in the scenes. Then asks the game's own loader (`pawline --headless --level MAP
--frames 0`) for its verdict, which names the first error the way the game reports it. Prints one line per
problem ("MAP: where: what") and returns 1 when there is any."""

import json
import os
import subprocess
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from level_sets import ROOT

ASSETS = ROOT / "assets"
SCENERY = {"Prefabs/Ground", "Prefabs/Platform", "Prefabs/Wall", "Prefabs/Surface", "Prefabs/Lava", "Prefabs/Water",
           "Prefabs/Spikes", "Prefabs/Glass", "Prefabs/MovingLava", "Prefabs/MovingSpikes", "Prefabs/MovingPlatform",
           "Prefabs/ViduReRivar/Wall", "Prefabs/ViduReRivar/Spikes"}
HAZARD_LOOKS = {"lava": "Prefabs/Lava", "water": "Prefabs/Water"}
KINDS = {"int": {"number"}, "float": {"number"}, "bool": {"boolean"}, "string": {"string", "array", "object"},
         "file": {"string"}, "color": {"string", "array"}, "object": {"string", "null"}, "class": {"object"}}


class Map:
    def __init__(self, path):
        self.path = Path(path)
        self.problems = []

    def say(self, where, what):
        self.problems.append(f"{where}: {what}" if where else what)


def load_template(type_name, folders):
    for folder in folders:
        for ext in (".json", ".tmj"):
            p = Path(folder) / (type_name + ext)
            if p.exists():
                try:
                    return json.loads(p.read_text()) if ext == ".json" else {"name": p.stem, "components": []}
                except json.JSONDecodeError:
                    return None
    return None


def components_of(template, child=""):
    """Component types on the template's root, or on the child at a path."""
    node = template
    for part in [p for p in child.split("/") if p]:
        node = next((c for c in node.get("children", []) if c.get("name") == part), None)
        if node is None:
            return None
    if "prefab" in node:
        return None  # a nested instance: the game's loader checks it
    return {c.get("type") for c in node.get("components", [])}


def read_tx(path):
    obj = ET.parse(path).getroot().find("object")
    out = {k: v for k, v in obj.attrib.items()}
    for k in ("width", "height", "gid"):
        if k in out:
            out[k] = float(out[k])
    if obj.find("point") is not None:
        out["point"] = True
    props = obj.find("properties")
    if props is not None:
        out["properties"] = [{"name": p.get("name"), "type": p.get("type", "string"), "value": p.get("value", p.text)}
                             for p in props.findall("property")]
    return out


def check_map(path, folders, schema, scenes, pawline):
    m = Map(path)
    try:
        data = json.loads(Path(path).read_text())
    except (OSError, json.JSONDecodeError) as e:
        m.say("", f"cannot be read: {e}")
        return m
    if data.get("orientation", "orthogonal") != "orthogonal" or data.get("infinite"):
        m.say("map", "levels are finite orthogonal maps")
    tw, th = data.get("tilewidth", 32), data.get("tileheight", 32)
    W, H = data.get("width", 0) * tw, data.get("height", 0) * th
    if (data.get("width"), data.get("height")) != (12, 20):
        m.say("map", f"a level is 12 x 20 tiles (what the camera shows), not {data.get('width')} x {data.get('height')}")
    root = Path(path).stem
    props = {p.get("name"): p for p in data.get("properties", [])}
    component = props.get("component", {}).get("value")
    objects = []  # (path, id, object with its template merged)

    def walk(layers, parent, ox, oy):
        for layer in layers:
            lp = f"{parent}/{layer.get('name', 'Layer')}"
            x, y = ox + layer.get("offsetx", 0), oy + layer.get("offsety", 0)
            walk(layer.get("layers", []), lp, x, y)
            for o in layer.get("objects", []):
                if "template" in o:
                    tx = Path(path).parent / o["template"]
                    try:
                        merged = read_tx(tx)
                    except (OSError, ET.ParseError) as e:
                        m.say(f"object with Tiled id {o.get('id')}", f"template {o['template']}: {e}")
                        continue
                    merged.update({k: v for k, v in o.items() if k not in ("properties", "template")})
                    names = {p["name"] for p in o.get("properties", [])}
                    merged["properties"] = [p for p in merged.get("properties", []) if p["name"] not in names] + \
                        o.get("properties", [])
                    o = merged
                name = o.get("name") or Path(o.get("type") or o.get("class") or "?").name
                objects.append((f"{lp}/{name}", o.get("id"), o, x, y))

    walk(data.get("layers", []), root, 0, 0)
    paths = {p: o for p, _, o, _, _ in objects}
    for opath, oid, o, ox, oy in objects:
        where = f"object '{opath}' (Tiled id {oid})"
        t = o.get("type") or o.get("class") or ""
        template = load_template(t, folders) if t else None
        if not t:
            m.say(where, "no type: name the template it places (for example Prefabs/Hive)")
            continue
        if template is None:
            m.say(where, f"unknown template '{t}'")
            continue
        # Where it stands: a point's place, a tile's or a rectangle's centre.
        x, y, w, h = o.get("x", 0) + ox, o.get("y", 0) + oy, o.get("width", 0), o.get("height", 0)
        if "gid" in o:
            cx, cy = x + w / 2, y - h / 2
        elif o.get("point") or "polygon" in o or "polyline" in o or (w <= 0 and h <= 0):
            cx, cy = x, y
        else:
            cx, cy = x + w / 2, y + h / 2
        o["_centre"] = (cx, cy)
        if not (-0.01 <= cx <= W + 0.01 and -0.01 <= cy <= H + 0.01):
            m.say(where, f"stands outside the view at ({(cx - W / 2) / tw:.2f}, {(H / 2 - cy) / th:.2f})")
        for p in o.get("properties", []):
            name, kind, value = p.get("name", ""), p.get("type", "string"), p.get("value")
            if name in ("tag", "layer", "active"):
                continue
            child, _, rest = name.rpartition(":")
            comp, dot, field = rest.partition(".")
            if p.get("type") == "class":
                comp, field = rest, ""
            elif not dot or not field:
                m.say(where, f"property '{name}': expected Component.field (Rigidbody2D.mass) or tag, layer, active")
                continue
            on = components_of(template, child)
            if on is None:
                if child and not any(c.get("name") == child.split("/")[0] for c in template.get("children", [])):
                    m.say(where, f"property '{name}': the template has no child '{child}'")
                continue
            if comp not in on:
                m.say(where, f"property '{name}': the template has no component {comp}" + (f" on '{child}'" if child else ""))
                continue
            fields = schema.get(comp)
            if fields is None or not field:
                continue
            if field not in fields:
                m.say(where, f"property '{name}': unknown field (the {comp} fields are {', '.join(sorted(fields))})")
                continue
            expected = fields[field]
            if kind in KINDS and expected not in KINDS[kind] and not (kind == "string" and isinstance(value, str) and value.strip()[:1] in "[{"):
                m.say(where, f"property '{name}': a {kind} property for a field that holds a {expected}")
            if name == "ShapeRenderer.look" and value in HAZARD_LOOKS and t != HAZARD_LOOKS[value]:
                m.say(where, f"the look '{value}' is a hazard but '{t}' does not kill: place {HAZARD_LOOKS[value]}")
    # Map properties set fields of the level's component.
    for name, p in props.items():
        if name != "component" and component in schema and name not in schema[component]:
            m.say("map", f"property '{name}': {component} has no such field")
    # The level's own checks.
    dogs = [(p, o) for p, _, o, _, _ in objects if (o.get("type") or o.get("class")) == "Prefabs/Dog"]
    if component == "Level":
        raw = props.get("dogList", {}).get("value")
        listed = []
        if raw is None:
            example = dogs[0][0] if dogs else f"{root}/Actors/Dog"
            m.say("map", f"no 'dogList': list the dog holders by path, for example [\"{example}\"]")
        else:
            try:
                listed = json.loads(raw) if isinstance(raw, str) else raw
            except json.JSONDecodeError:
                m.say("map", "property 'dogList': not a JSON list")
            if not listed and raw is not None:
                m.say("map", "property 'dogList' names no dog")
            for entry in listed:
                if entry not in paths:
                    m.say("map", f"property 'dogList': no object at path '{entry}'")
                elif (paths[entry].get("type") or paths[entry].get("class")) != "Prefabs/Dog":
                    m.say("map", f"property 'dogList': '{entry}' is not a dog (Prefabs/Dog)")
        for p, _ in dogs:
            if listed and p not in listed:
                m.say(f"object '{p}'", "the dog is not in 'dogList', so it would hang in the air")
        if not any((o.get("type") or o.get("class")) == "Prefabs/Hive" for _, _, o, _, _ in objects):
            m.say("map", "no hive (Prefabs/Hive): nothing threatens the dogs, so any stroke would win")
    elif component == "SmashLevelManager":
        if not any((o.get("type") or o.get("class")) == "Prefabs/ViduReRivar/Enemy" for _, _, o, _, _ in objects):
            m.say("map", "no enemy (Prefabs/ViduReRivar/Enemy): there is nothing to crush")
    else:
        m.say("map", "property 'component' must be Level or SmashLevelManager")
    # A dog standing inside scenery.
    for p, dog in dogs:
        dx, dy = dog["_centre"]
        for sp, _, s, sx, sy in objects:
            if (s.get("type") or s.get("class")) not in SCENERY or "_centre" not in s:
                continue
            if inside(dx, dy, s, sx, sy):
                m.say(f"object '{p}'", f"the dog stands inside '{sp}'")
    # Budgets in the scene's tables.
    number = level_number(Path(path).stem)
    if number and component == "Level":
        for table in ("maxInk", "timelvl"):
            values = scenes.get(("Level", table))
            if values is not None and len(values) < number:
                m.say("map", f"level {number} has no entry in the Level scene's '{table}' (it has {len(values)})")
    if number and component == "SmashLevelManager":
        timer = scenes.get(("ViduReRivar", "timer"))
        if timer is not None and len(timer) <= number:
            m.say("map", f"level {number} has no entry in the ViduReRivar scene's 'timer' (it has {len(timer)})")
    # The game's own loader.
    if pawline and Path(pawline).exists() and not m.problems:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
        with tempfile.TemporaryDirectory() as tmp:
            run = subprocess.run([pawline, "--headless", "--level", str(path), "--frames", "0", "--data-dir", tmp],
                                 capture_output=True, text=True, env=env)
        if run.returncode != 0:
            for line in run.stderr.splitlines():
                if "could not be played" not in line:
                    m.say("the game", line.removeprefix("pawline: "))
    return m


def inside(x, y, s, ox, oy):
    if "polygon" in s:
        pts = [(ox + s["x"] + p["x"], oy + s["y"] + p["y"]) for p in s["polygon"]]
    elif "polyline" in s or s.get("rotation"):
        return False
    else:
        x0 = ox + s.get("x", 0)
        y0 = oy + s.get("y", 0) - (s.get("height", 0) if "gid" in s else 0)
        pts = [(x0, y0), (x0 + s.get("width", 0), y0), (x0 + s.get("width", 0), y0 + s.get("height", 0)),
               (x0, y0 + s.get("height", 0))]
    hit = False
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def level_number(stem):
    return int(stem[5:]) if stem.startswith("Level") and stem[5:].isdigit() else 0


def scene_tables(folders):
    out = {}
    for scene, comp, fields in (("Level", "GameController", ("maxInk",)), ("Level", "UIManager", ("timelvl",)),
                                ("ViduReRivar", "SmashUIManager", ("timer",))):
        for folder in folders:
            p = Path(folder) / "Scenes" / (scene + ".json")
            if not p.exists():
                continue
            stack = json.loads(p.read_text())["objects"]
            while stack:
                o = stack.pop()
                stack.extend(o.get("children", []))
                for c in o.get("components", []):
                    if c.get("type") == comp:
                        for f in fields:
                            if f in c:
                                out[(scene, f)] = c[f]
            break
    return out


def shipped_maps(folders):
    maps = []
    for folder in folders:
        for sub in ("Levels", "LoveMode", "ViduReRivar"):
            maps += sorted((Path(folder) / sub).glob("*.tmj"))
    return maps


def run_command(args):
    folders = [Path(f) for f in args.assets] + [ASSETS]
    # The fields of the game being checked against: exported by it now, else the copy in assets/Tiled.
    schema_file = ASSETS / "Tiled" / "components.json"
    with tempfile.TemporaryDirectory() as tmp:
        if args.pawline and Path(args.pawline).exists():
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
            subprocess.run([args.pawline, "--export-tiled", tmp], capture_output=True, env=env)
            if (Path(tmp) / "components.json").exists():
                schema_file = Path(tmp) / "components.json"
        schema = json.loads(schema_file.read_text()) if schema_file.exists() else {}
    maps = [Path(m) for m in args.maps] or shipped_maps(folders)
    scenes = scene_tables(folders)
    bad = 0
    for path in maps:
        m = check_map(path, folders, schema, scenes, args.pawline)
        shown = path.resolve().relative_to(ROOT) if path.resolve().is_relative_to(ROOT) else path
        for p in m.problems:
            print(f"{shown}: {p}")
        bad += bool(m.problems)
    print(f"{len(maps)} maps checked: " + (f"{bad} with problems" if bad else "no problems"))
    return 1 if bad else 0
