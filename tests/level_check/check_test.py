"""The map linter names each problem of a map where it is: one table of small maps, each with the lines
it must print."""

import json
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PAWLINE = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/release/src/app/pawline")
EXAMPLE = json.loads((ROOT / "examples/Levels/Level1.tmj").read_text())


def variant(change):
    m = json.loads(json.dumps(EXAMPLE))
    change(m)
    return m


def objects(m):
    return m["layers"][0]["objects"]


def props(m):
    return {p["name"]: p for p in m["properties"]}


CASES = [
    ("the README's example", lambda m: None, []),
    ("unknown template", lambda m: objects(m)[2].update(type="Prefabs/Hyve"),
     ["object 'Level1/Level/Hive' (Tiled id 3): unknown template 'Prefabs/Hyve'",
      "map: no hive (Prefabs/Hive): nothing threatens the dogs, so any stroke would win"]),
    ("unknown field", lambda m: objects(m)[2]["properties"][0].update(name="BeeCellular.genDelai"),
     ["object 'Level1/Level/Hive' (Tiled id 3): property 'BeeCellular.genDelai': unknown field (the BeeCellular fields are beeTemplate, beeTotalInCell, currentBeeTotal, currentGenDelay, genDelay, genTimer)"]),
    ("wrong type", lambda m: objects(m)[2]["properties"][0].update(type="bool", value=True),
     ["object 'Level1/Level/Hive' (Tiled id 3): property 'BeeCellular.genDelay': a bool property for a field that "
      "holds a number"]),
    ("no body on the holder", lambda m: objects(m)[3]["properties"][0].update(name="Rigidbody2D.mass"),
     ["object 'Level1/Level/Rex' (Tiled id 4): property 'Rigidbody2D.mass': the template has no component "
      "Rigidbody2D"]),
    ("unknown level field", lambda m: m["properties"].append({"name": "beeDelay", "type": "float", "value": 1}),
     ["map: property 'beeDelay': Level has no such field"]),
    ("no dog list", lambda m: m["properties"].pop(1),
     ["map: no 'dogList': list the dog holders by path, for example [\"Level1/Level/Rex\"]"]),
    ("dog list to nothing", lambda m: props(m)["dogList"].update(value="[\"Level1/Level/Max\"]"),
     ["map: property 'dogList': no object at path 'Level1/Level/Max'",
      "object 'Level1/Level/Rex': the dog is not in 'dogList', so it would hang in the air"]),
    ("outside the view", lambda m: objects(m)[2].update(x=400),
     ["object 'Level1/Level/Hive' (Tiled id 3): stands outside the view at (6.50, 5.00)"]),
    ("dog in the wall", lambda m: objects(m)[3].update(y=600),
     ["object 'Level1/Level/Rex': the dog stands inside 'Level1/Level/Floor'"]),
    ("hazard look", lambda m: objects(m)[0].setdefault("properties", []).append(
        {"name": "ShapeRenderer.look", "type": "string", "value": "lava"}),
     ["object 'Level1/Level/Floor' (Tiled id 1): the look 'lava' is a hazard but 'Prefabs/Ground' does not kill: "
      "place Prefabs/Lava"]),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for what, change, expected in CASES:
            path = Path(tmp) / "Levels" / "Level1.tmj"
            path.parent.mkdir(exist_ok=True)
            path.write_text(json.dumps(variant(change)))
            run = subprocess.run([sys.executable, str(ROOT / "tools/levels/levels.py"), "--pawline", PAWLINE, "check",
                                  str(path)], capture_output=True, text=True)
            lines = [l.split(": ", 1)[1] for l in run.stdout.splitlines() if l.startswith(str(path))]
            ok = lines == expected and run.returncode == (1 if expected else 0)
            if not ok:
                failures += 1
                print(f"FAIL {what}:\n  got      {lines} (status {run.returncode})\n  expected {expected}")
    # Beyond the scene's tables: a classic level 99 has no ink budget or countdown.
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "Levels" / "Level99.tmj"
        path.parent.mkdir()
        m = variant(lambda m: props(m)["dogList"].update(value="[\"Level99/Level/Rex\"]"))
        path.write_text(json.dumps(m))
        run = subprocess.run([sys.executable, str(ROOT / "tools/levels/levels.py"), "--pawline", PAWLINE, "check",
                              str(path)], capture_output=True, text=True)
        if "level 99 has no entry in the Level scene's 'maxInk'" not in run.stdout:
            failures += 1
            print(f"FAIL budgets: {run.stdout}")
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases named as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
