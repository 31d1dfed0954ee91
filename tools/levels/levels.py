#!/usr/bin/env python3
"""Pawline's level tooling: proves and measures every level through the headless runner.

  levels.py report   the level report: every level of every set present, its solution replayed under five
                     seeds (wins, stars, ink against the budget), no stroke at all, and the share of seeded
                     random strokes that win (the measured difficulty), with each set's trend; prints a
                     markdown table, writes it and a contact sheet of every level to --out, and with
                     --readme puts the table into the README's level table.
  levels.py play     one level with one script: the outcome of each seed.
  levels.py prove    every solution wins under five seeds, no stroke and a far stroke lose.
  levels.py search   looks for a stroke that wins a level under every seed (random strokes, then a guided
                     search that trims the best one to use less ink) and prints it as a solution script.

Everything goes through `pawline --headless` and its state dump (see the README): a run is one process
with its own data folder, so runs go side by side on every core. Only Python's standard library is used.
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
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
FINISH, GAMEOVER = 2, 3
STATE_NAMES = {"DRAWING": 0, "PLAYING": 1, "FINISH": 2, "GAMEOVER": 3}


class ToolError(Exception):
    pass


# ---- the levels present ----------------------------------------------------------------------------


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
                if "DrawArea" in (o.get("type") or o.get("class") or "") and o.get("width") and o.get("height"):
                    x0 = (o["x"] - half_w) / tw
                    x1 = (o["x"] + o["width"] - half_w) / tw
                    y1 = (half_h - o["y"]) / th
                    y0 = (half_h - o["y"] - o["height"]) / th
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


# ---- one run ---------------------------------------------------------------------------------------


@dataclass
class Outcome:
    won: bool = False
    state: object = None
    stars: int = 0
    ink: float = None
    ink_limit: float = None
    error: str = ""


def components_of(dump, type_name):
    for obj in dump.get("objects", []):
        for c in obj.get("components", []):
            if c.get("type") == type_name:
                yield obj, c


def read_outcome(set_name, dump):
    out = Outcome()
    for message in (entry.get("message", "") for entry in dump.get("log", [])):
        m = re.fullmatch(r"([123]) Star", message.strip())
        if m:
            out.stars = int(m.group(1))
    for _, ui in components_of(dump, "UIManager"):
        out.ink = ui.get("posCounter")
        out.ink_limit = ui.get("inkLimit")
        break
    if set_name == "vrr":
        # Won: the win screen opened (a second after the last enemy was crushed) and the level not failed.
        out.error = "the state dump shows no SmashUIManager"
        by_path = {obj.get("path"): obj for obj in dump.get("objects", [])}
        for _, ui in components_of(dump, "SmashUIManager"):
            panel = by_path.get(ui.get("winPanel") or "")
            out.won = bool(panel and panel.get("activeInHierarchy")) and not ui.get("isFailed", False)
            out.stars = 3 if out.won else 0  # every Vidu Re Rivar win shows all three stars
            out.state = "won" if out.won else ("failed" if ui.get("isFailed") else "playing")
            out.error = ""
            break
        for _, manager in components_of(dump, "SmashLevelManager"):
            out.state = f"{out.state}, {manager.get('enemyCounter', 0)}/{len(manager.get('enemies') or [])} crushed"
            break
        return out
    for _, controller in components_of(dump, "GameController"):
        state = controller.get("currentState")
        if isinstance(state, str):
            state = STATE_NAMES.get(state, state)
        out.state = state
        # A Love level whose dogs meet after a sting ends in FINISH with the fail banner up: that is a loss.
        failed = any(obj.get("path") == "Canvas/Fail" and obj.get("activeInHierarchy")
                     for obj in dump.get("objects", []))
        out.won = state == FINISH and not failed
        break
    if out.state is None:
        out.error = "the state dump shows no GameController.currentState"
    return out


def run_level(binary, set_name, number, events, seed, seconds, folders, screenshot=None, keys=None):
    """One headless run of a level with a script; its outcome read from the state dump."""
    info = SETS[set_name]
    work = tempfile.mkdtemp(prefix="pawline_level_")
    try:
        args = [str(binary), "--headless", "--scene", info["scene"], "--seed", str(seed), "--seconds",
                f"{seconds:.3f}", "--data-dir", work, "--dump-state", os.path.join(work, "dump.json")]
        for folder in folders[:-1]:
            args += ["--assets", str(folder)]
        for key, value in {**info["prefs"](number), **(keys or {})}.items():
            args += ["--set", f"{key}={value}"]
        if events:
            script = os.path.join(work, "script.json")
            with open(script, "w") as f:
                json.dump(events, f)
            args += ["--script", script]
        if screenshot:
            args += ["--screenshot", str(screenshot)]
        try:
            proc = subprocess.run(args, capture_output=True, text=True, timeout=max(120, seconds * 4))
        except subprocess.TimeoutExpired:
            return Outcome(error="the run did not end")
        except OSError as e:
            return Outcome(error=f"cannot run {binary}: {e.strerror}")
        if proc.returncode != 0:
            lines = proc.stderr.strip().splitlines() or [f"exit status {proc.returncode}"]
            return Outcome(error=lines[-1])
        try:
            with open(os.path.join(work, "dump.json")) as f:
                dump = json.load(f)
        except (OSError, ValueError) as e:
            return Outcome(error=f"no state dump ({e})")
        return read_outcome(set_name, dump)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_seconds(events, countdown, with_stars):
    # The result comes when the countdown ends after the stroke; the stars a second later.
    return script_end(events) + countdown + (2.5 if with_stars else 0.8)


# ---- strokes ---------------------------------------------------------------------------------------

# Where random strokes go: the view is 11.25 x 20 units around the origin; keep off the HUD's rows.
AREA = (-5.0, -7.5, 5.0, 6.5)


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


# ---- the report ------------------------------------------------------------------------------------


@dataclass
class LevelRow:
    set_name: str
    number: int
    solution: str = ""
    seeds_won: int = 0
    stars: int = 0
    ink: float = None
    ink_limit: float = None
    idle_won: bool = False
    random_won: int = 0
    random_runs: int = 0
    solution_errors: int = 0
    idle_error: bool = False
    errors: list = field(default_factory=list)
    thumbnail: str = ""


def fmt_ink(row):
    if row.ink is None or row.ink_limit in (None, 0):
        return "–"
    return f"{row.ink:.0f} / {row.ink_limit:.0f} ({100 * row.ink / row.ink_limit:.0f} %)"


def report_table(rows, strokes):
    lines = ["| set | level | solution wins | stars | ink used / budget | no stroke | random strokes won |",
             "|---|---:|---:|---:|---:|:---:|---:|"]
    for r in rows:
        sol = f"{r.seeds_won}/{len(SEEDS)}" if r.solution else "no solution"
        if r.solution_errors:
            sol += f" ({r.solution_errors} runs failed)"
        stars = "★" * r.stars if r.stars else "–"
        idle = "error" if r.idle_error else ("**won**" if r.idle_won else "lost")
        share = f"{r.random_won}/{r.random_runs} ({100 * r.random_won / r.random_runs:.0f} %)" if r.random_runs else "–"
        lines.append(f"| {SETS[r.set_name]['title']} | {r.number} | {sol} | {stars} | {fmt_ink(r)} | {idle} | {share} |")
    return "\n".join(lines)


def trend_lines(rows):
    out = []
    for set_name in SETS:
        shares = [r.random_won / r.random_runs for r in rows if r.set_name == set_name and r.random_runs]
        if not shares:
            continue
        first, last = shares[:10], shares[-10:]
        mean = lambda xs: 100 * sum(xs) / len(xs)
        three = sum(1 for r in rows if r.set_name == set_name and r.stars == 3)
        solved = sum(1 for r in rows if r.set_name == set_name and r.solution and r.seeds_won == len(SEEDS))
        count = sum(1 for r in rows if r.set_name == set_name)
        out.append(f"- {SETS[set_name]['title']}: {count} levels, {solved} solved under every seed, "
                   f"three stars on {three}; random strokes win {mean(first):.0f} % of the time over the "
                   f"first {len(first)} levels and {mean(last):.0f} % over the last {len(last)}"
                   f"{' (falling)' if mean(last) < mean(first) else ''}.")
    return out


def build_report(args):
    binary = Path(args.pawline)
    if not binary.is_file():
        raise ToolError(f"no game at {binary}: build it first (make build)")
    folders = content_folders(args.assets)
    sets = [s.strip() for s in args.sets.split(",") if s.strip()]
    for s in sets:
        if s not in SETS:
            raise ToolError(f"unknown set '{s}' (sets: {', '.join(SETS)})")
    out_dir = Path(args.out)
    (out_dir / "thumbnails").mkdir(parents=True, exist_ok=True)

    rows, jobs = [], []
    for set_name in sets:
        for number in levels_of(set_name, folders):
            row = LevelRow(set_name, number)
            rows.append(row)
            countdown = countdown_of(set_name, number, folders)
            sol_path = ROOT / SETS[set_name]["solutions"] / f"{number}.json"
            if sol_path.is_file():
                row.solution = str(sol_path.relative_to(ROOT))
                try:
                    events, keys = read_solution(sol_path)
                    for seed in SEEDS:
                        jobs.append((row, "solution", seed, events, run_seconds(events, countdown, True), None, keys))
                except ToolError as e:
                    row.errors.append(str(e))
            jobs.append((row, "idle", 1, [], countdown + 3.0, None, None))
            row.thumbnail = str(out_dir / "thumbnails" / f"{set_name}-{number}.png")
            jobs.append((row, "thumbnail", 1, [], args.thumbnail_seconds, row.thumbnail, None))
            area = draw_area(set_name, number, folders)
            for k in range(args.strokes):
                events = stroke_script(random_stroke(set_name, number, k, area))
                jobs.append((row, "random", 1, events, run_seconds(events, countdown, False), None, None))
    if not rows:
        print("no levels found in " + ", ".join(str(f) for f in folders) + f" for the sets {', '.join(sets)}")
        return [], ""

    def work(job):
        row, kind, seed, events, seconds, shot, keys = job
        return job, run_level(binary, row.set_name, row.number, events, seed, seconds, folders, shot, keys)

    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (row, kind, seed, *_), outcome in pool.map(work, jobs):
            done += 1
            if not args.quiet and done % 50 == 0:
                print(f"  {done}/{len(jobs)} runs", file=sys.stderr)
            if outcome.error:
                row.errors.append(f"{kind} seed {seed}: {outcome.error}")
                row.solution_errors += kind == "solution"
                row.idle_error |= kind == "idle"
                continue
            if kind == "solution":
                row.seeds_won += outcome.won
                if seed == SEEDS[0]:
                    row.stars = outcome.stars if outcome.won else 0
                    row.ink, row.ink_limit = outcome.ink, outcome.ink_limit
            elif kind == "idle":
                row.idle_won = outcome.won
            elif kind == "random":
                row.random_runs += 1
                row.random_won += outcome.won

    table = report_table(rows, args.strokes)
    trends = trend_lines(rows)
    # One line per level: its first problem and how many runs had one.
    problems = [f"- {SETS[r.set_name]['title']} {r.number}: {r.errors[0]}"
                + (f" (and {len(r.errors) - 1} more runs)" if len(r.errors) > 1 else "") for r in rows if r.errors]
    text = "\n".join([table, ""] + trends)
    if problems:
        text += "\n\nProblems:\n" + "\n".join(problems)
    (out_dir / "report.md").write_text(text + "\n")

    sheet = Path(args.sheet_tool)
    if sheet.is_file():
        widest = max(sum(1 for r in rows if r.set_name == s) for s in sets)
        cmd = [str(sheet), str(out_dir / "contact_sheet.png"), str(min(10, max(widest, 1))), "108", "192"]
        for set_name in sets:
            set_rows = [r for r in rows if r.set_name == set_name]
            if set_rows:
                cmd += ["--title", SETS[set_name]["title"]]
                for r in set_rows:
                    cmd += [f"Level {r.number}", r.thumbnail]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        if proc.returncode not in (0, 1):
            print(f"contact sheet: {proc.stderr.strip()}", file=sys.stderr)
    else:
        print(f"no contact sheet: {sheet} is not built (make levels builds it)", file=sys.stderr)
    return rows, text


README_START = "<!-- level table: written by `make levels` -->"
README_END = "<!-- end of the level table -->"


def write_readme(text):
    readme = ROOT / "README.md"
    body = readme.read_text()
    if README_START not in body or README_END not in body:
        raise ToolError("README.md has no level table markers")
    head, rest = body.split(README_START, 1)
    _, tail = rest.split(README_END, 1)
    readme.write_text(head + README_START + "\n\n" + text.strip() + "\n\n" + README_END + tail)


# ---- play and search -------------------------------------------------------------------------------


def play(args):
    folders = content_folders(args.assets)
    events, keys = read_solution(args.script)
    countdown = countdown_of(args.set, args.level, folders)
    seconds = run_seconds(events, countdown, True)
    seeds = range(1, args.seeds + 1) if args.seeds else SEEDS
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(
            lambda seed: run_level(args.pawline, args.set, args.level, events, seed, seconds, folders, None, keys),
            seeds))
    wins = 0
    for seed, o in zip(seeds, results):
        wins += o.won
        detail = o.error or f"state {o.state}, {o.stars} stars, ink {o.ink} of {o.ink_limit}"
        print(f"seed {seed}: {'won' if o.won else 'lost'} ({detail})")
    print(f"{wins}/{len(seeds)} seeds won")
    return 0 if wins == len(seeds) else 1


def prove(args):
    """Every level with a solution: the solution wins under every seed; no stroke, and a short stroke far
    from the action, do not win. One line per level; the exit status is 1 when any level fails."""
    folders = content_folders(args.assets)
    sets = [x.strip() for x in args.sets.split(",") if x.strip()]
    jobs = []
    for set_name in sets:
        if set_name not in SETS:
            raise ToolError(f"unknown set '{set_name}' (sets: {', '.join(SETS)})")
        for number in levels_of(set_name, folders):
            if number < args.first:
                continue
            countdown = countdown_of(set_name, number, folders)
            path = ROOT / SETS[set_name]["solutions"] / f"{number}.json"
            if not path.is_file():
                jobs.append((set_name, number, "missing", 0, None, 0, None))
                continue
            events, keys = read_solution(path)
            for seed in SEEDS:
                jobs.append((set_name, number, "solution", seed, events, run_seconds(events, countdown, False), keys))
            jobs.append((set_name, number, "no stroke", 1, [], countdown + 3.0, None))
            if set_name != "vrr":
                far = stroke_script([(-5.0, 3.0), (-4.2, 3.0)])
                jobs.append((set_name, number, "far stroke", 1, far, run_seconds(far, countdown, False), None))

    def work(job):
        set_name, number, kind, seed, events, seconds, keys = job
        if kind == "missing":
            return job, None
        return job, run_level(args.pawline, set_name, number, events, seed, seconds, folders, None, keys)

    failures, levels_seen = [], set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (set_name, number, kind, seed, *_), o in pool.map(work, jobs):
            levels_seen.add((set_name, number))
            where = f"{SETS[set_name]['title']} {number}"
            if o is None:
                failures.append(f"{where}: no solution at {SETS[set_name]['solutions']}/{number}.json")
            elif o.error:
                failures.append(f"{where}: {kind} seed {seed}: {o.error}")
            elif kind == "solution" and not o.won:
                failures.append(f"{where}: the solution loses under seed {seed} (state {o.state})")
            elif kind != "solution" and o.won:
                failures.append(f"{where}: {kind} wins")
    for line in failures:
        print(line)
    print(f"{len(levels_seen)} levels checked, {len(failures)} problems")
    return 1 if failures else 0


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


def search(args):
    """Random strokes until some win, then a guided search: the winner that holds under every seed is
    trimmed, shrunk and nudged for as long as it keeps winning with less ink."""
    folders = content_folders(args.assets)
    if args.level not in levels_of(args.set, folders):
        raise ToolError(f"no level {args.level} in the {args.set} set")
    countdown = countdown_of(args.set, args.level, folders)
    rng = random.Random(args.seed)

    def evaluate(points, seeds):
        events = stroke_script(points)
        seconds = run_seconds(events, countdown, True)
        return [run_level(args.pawline, args.set, args.level, events, s, seconds, folders) for s in seeds]

    def cost(points, outcomes):
        # The ink the HUD counted, or (Vidu Re Rivar has no ink bar) the stroke's length in points.
        inks = [o.ink for o in outcomes if o.ink is not None]
        return max(inks) if inks else float(len(resample(points)))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        best, best_ink = None, float("inf")
        area = draw_area(args.set, args.level, folders)
        candidates = [stroke_points(random.Random(f"search/{args.seed}/{k}"), area) for k in range(args.tries)]
        batch = max(args.jobs * 4, 8)
        for start in range(0, len(candidates), batch):
            chunk = candidates[start:start + batch]
            firsts = list(pool.map(lambda p: evaluate(p, SEEDS[:1])[0], chunk))
            winners = [p for p, o in zip(chunk, firsts) if o.won]
            full = list(pool.map(lambda p: evaluate(p, SEEDS), winners))
            for p, outcomes in zip(winners, full):
                if all(o.won for o in outcomes) and cost(p, outcomes) < best_ink:
                    best, best_ink = p, cost(p, outcomes)
            print(f"  {start + len(chunk)} random strokes tried, best ink {best_ink}", file=sys.stderr)
            if best is not None and not args.keep_going:
                break
        if best is None:
            print(f"no stroke among {args.tries} won under every seed", file=sys.stderr)
            return 1
        # Guided: variations of the best stroke, kept when they still win everywhere with less ink.
        for step in range(args.refine):
            variants = []
            for _ in range(max(args.jobs, 2)):
                variants.append(transform(best, scale=rng.uniform(0.8, 1.02),
                                          shift=(rng.gauss(0, 0.3), rng.gauss(0, 0.3)),
                                          turn=rng.gauss(0, 0.1),
                                          trim=(rng.choice([0, 0, 0.05, 0.1]), rng.choice([0, 0, 0.05, 0.1]))))
            for p, outcomes in zip(variants, pool.map(lambda v: evaluate(v, SEEDS), variants)):
                if all(o.won for o in outcomes) and cost(p, outcomes) < best_ink:
                    best, best_ink = p, cost(p, outcomes)
            print(f"  refinement {step + 1}/{args.refine}: ink {best_ink}", file=sys.stderr)
    outcomes = evaluate(best, SEEDS)
    print(f"wins {sum(o.won for o in outcomes)}/{len(SEEDS)} seeds, {outcomes[0].stars} stars, "
          f"ink {outcomes[0].ink} of {outcomes[0].ink_limit}", file=sys.stderr)
    text = json.dumps(stroke_script(best), indent=None)
    text = text.replace("}, {", "},\n {")
    if args.out:
        Path(args.out).write_text(text + "\n")
    print(text)
    return 0


# ---- command line ----------------------------------------------------------------------------------


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pawline", default=str(ROOT / "build/release/src/app/pawline"), help="the game")
    parser.add_argument("--assets", action="append", default=[], help="a content folder searched first")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs side by side")
    sub = parser.add_subparsers(dest="command", required=True)

    r = sub.add_parser("report", help="the level report and contact sheet")
    r.add_argument("--sets", default=",".join(SETS))
    r.add_argument("--strokes", type=int, default=40, help="random strokes per level")
    r.add_argument("--out", default=str(ROOT / "build/levels"))
    r.add_argument("--sheet-tool", default=str(ROOT / "build/release/tools/levels/level_sheet"))
    r.add_argument("--thumbnail-seconds", type=float, default=0.5)
    r.add_argument("--readme", action="store_true", help="put the table into README.md")
    r.add_argument("--quiet", action="store_true")

    p = sub.add_parser("play", help="one level with one script, under five seeds")
    p.add_argument("set", choices=list(SETS))
    p.add_argument("level", type=int)
    p.add_argument("script")
    p.add_argument("--seeds", type=int, default=0,
                   help="play under seeds 1 to N instead of the five that prove a level (how often it wins)")

    v = sub.add_parser("prove", help="solutions win under five seeds, weak attempts lose")
    v.add_argument("--sets", default=",".join(SETS))
    v.add_argument("--from", dest="first", type=int, default=1, help="levels from this number on")

    s = sub.add_parser("search", help="look for a stroke that wins a level")
    s.add_argument("set", choices=list(SETS))
    s.add_argument("level", type=int)
    s.add_argument("--tries", type=int, default=200, help="random strokes at most")
    s.add_argument("--refine", type=int, default=6, help="rounds of the guided search")
    s.add_argument("--seed", type=int, default=1)
    s.add_argument("--keep-going", action="store_true", help="try every random stroke, keep the best")
    s.add_argument("--out", help="also write the script here")

    args = parser.parse_args(argv)
    try:
        if args.command == "report":
            rows, text = build_report(args)
            if text:
                print(text)
                print(f"\nwritten: {Path(args.out) / 'report.md'}, {Path(args.out) / 'contact_sheet.png'}")
                if args.readme:
                    write_readme(text)
            return 0
        if args.command == "play":
            return play(args)
        if args.command == "prove":
            return prove(args)
        return search(args)
    except ToolError as e:
        print(f"levels: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
