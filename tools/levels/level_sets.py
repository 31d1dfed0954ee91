"""The level sets: where their maps and solutions live, the scene that plays them, their countdowns and
drawing areas, and the solution scripts."""

import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SEEDS = (1, 2, 3, 4, 5)

# The level sets: where their maps and solutions live, the scene that plays them and the saved keys that
# choose a level (level numbers count from 1).
SETS = {
    "classic": {
        "title": "Classic",
        "folder": "Levels",
        "solutions": "tests/levels/classic",
        "scene": "Level",
        "prefs": lambda n: {"LoveMode": 0, "ChallangeMode": 0, "CurrentLevel": n - 1},
        "countdown": "timelvl",
        "countdown_index": lambda n: n - 1,
    },
    "love": {
        "title": "Love",
        "folder": "LoveMode",
        "solutions": "tests/levels/love",
        "scene": "Level",
        "prefs": lambda n: {"LoveMode": 1, "ChallangeMode": 0, "LoveLevel": n - 1},
        "countdown": "timelvl",
        "countdown_index": lambda n: n - 1,
    },
    "vrr": {
        "title": "Vidu Re Rivar",
        "folder": "ViduReRivar",
        "solutions": "tests/levels/vrr",
        "scene": "ViduReRivar",
        "prefs": lambda n: {"SmashLevels": n},
        "countdown": "timer",
        "countdown_index": lambda n: n,  # indexed by the level number
    },
}

# GameController.STATE

class ToolError(Exception):
    pass



# Where random strokes go: the view is 11.25 x 20 units around the origin; keep off the HUD's rows.
AREA = (-5.0, -7.5, 5.0, 6.5)


def content_folders(extra):
    return [Path(f) for f in extra] + [ROOT / "assets"]


def levels_of(set_name, folders):
    """Level numbers of a set found in the content folders (a .json template or a .tmj map)."""
    numbers = set()
    for folder in folders:
        base = folder / SETS[set_name]["folder"]
        if not base.is_dir():
            continue
        for f in base.iterdir():
            m = re.fullmatch(r"Level(\d+)\.(tmj|json)", f.name)
            if m and int(m.group(1)) > 0:
                numbers.add(int(m.group(1)))
    return sorted(numbers)


def scene_file(scene, folders):
    for folder in folders:
        f = folder / "Scenes" / (scene + ".json")
        if f.is_file():
            return f
    return None


def find_key(node, key):
    """The first value of key anywhere in a JSON tree."""
    if isinstance(node, dict):
        if key in node:
            return node[key]
        children = node.values()
    elif isinstance(node, list):
        children = node
    else:
        return None
    for child in children:
        found = find_key(child, key)
        if found is not None:
            return found
    return None


def countdown_of(set_name, number, folders, fallback=12.0):
    """The level's countdown in seconds, from its scene's tuning list (or a generous guess)."""
    f = scene_file(SETS[set_name]["scene"], folders)
    if not f:
        return fallback
    try:
        table = find_key(json.loads(f.read_text()), SETS[set_name]["countdown"])
    except (OSError, ValueError):
        return fallback
    i = SETS[set_name]["countdown_index"](number)
    if isinstance(table, list) and 0 <= i < len(table) and isinstance(table[i], (int, float)) and table[i] > 0:
        return float(table[i])
    return fallback


def map_file(set_name, number, folders):
    for folder in folders:
        f = folder / SETS[set_name]["folder"] / f"Level{number}.tmj"
        if f.is_file():
            return f
    return None


def draw_area(set_name, number, folders):
    """Where random strokes go: a Vidu Re Rivar level's drawing area (its DrawArea rectangle), else the view
    clear of the HUD."""
    f = map_file(set_name, number, folders)
    if set_name != "vrr" or not f:
        return AREA
    try:
        m = json.loads(f.read_text())
        tw, th = m["tilewidth"], m["tileheight"]
        half_w, half_h = m["width"] * tw / 2, m["height"] * th / 2
        for layer in m.get("layers", []):
            for o in layer.get("objects", []):
                kind = o.get("type") or o.get("class") or o.get("template") or ""
                if "DrawArea" in kind and o.get("width") and o.get("height"):
                    # A tile object (placed from a template) hangs from its bottom-left corner, a plain
                    # rectangle from its top-left.
                    top = o["y"] - o["height"] if ("gid" in o or "template" in o) else o["y"]
                    x0 = (o["x"] - half_w) / tw
                    x1 = (o["x"] + o["width"] - half_w) / tw
                    y1 = (half_h - top) / th
                    y0 = (half_h - top - o["height"]) / th
                    return (x0, y0, x1, y1)
    except (OSError, ValueError, KeyError, TypeError):
        pass
    return AREA


def read_script(path):
    """A solution's input events: a list of events, or {"events": [...], "set": {saved keys}}."""
    return read_solution(path)[0]


def read_solution(path):
    """A solution's input events and the saved keys it presets ({"set": {...}}, which the runner also reads
    from a script)."""
    try:
        doc = json.loads(Path(path).read_text())
    except OSError as e:
        raise ToolError(f"cannot read {path}: {e.strerror}")
    except ValueError as e:
        raise ToolError(f"{path}: not JSON ({e})")
    keys = {}
    if isinstance(doc, dict):
        keys = doc.get("set", {})
        if not isinstance(keys, dict) or not all(isinstance(v, int) for v in keys.values()):
            raise ToolError(f"{path}: \"set\" must map saved keys to whole numbers")
        doc = doc.get("events", doc.get("script"))
    if not isinstance(doc, list):
        raise ToolError(f"{path}: expected a list of input events")
    return doc, keys


def script_end(events):
    return max((float(e.get("t", 0)) for e in events if isinstance(e, dict)), default=0.0)

