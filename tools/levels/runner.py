"""One headless run of a level: `pawline --headless` with a script, its outcome read from the state dump."""

import json
import os
import re
import shutil
import subprocess
import tempfile
from dataclasses import dataclass

from level_sets import SETS, script_end

# GameController.STATE
FINISH, GAMEOVER = 2, 3
STATE_NAMES = {"DRAWING": 0, "PLAYING": 1, "FINISH": 2, "GAMEOVER": 3}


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
