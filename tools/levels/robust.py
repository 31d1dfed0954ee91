"""Robustness: a solution that wins the five proving seeds may still be marginal. A robust one also wins
under 30 seeds (the bees' paths) and when the whole stroke is drawn 0.15 units off in each of the four
directions (a player's hand is not exact); a level whose solution fails either is reported."""

import concurrent.futures
import sys
from dataclasses import dataclass, field

from level_sets import ROOT, SEEDS, SETS, ToolError, content_folders, countdown_of, levels_of, read_solution
from runner import run_level, run_seconds

ROBUST_SEEDS = tuple(range(1, 31))
SHIFT = 0.15
SHIFTS = ((SHIFT, 0.0), (-SHIFT, 0.0), (0.0, SHIFT), (0.0, -SHIFT))


def shift_events(events, dx, dy):
    """The script with every pointer position given in world units moved by (dx, dy); clicks on named
    objects and window-pixel positions stay where they are."""
    out = []
    for e in events:
        if isinstance(e, dict) and isinstance(e.get("world"), list) and len(e["world"]) == 2:
            x, y = e["world"]
            e = {**e, "world": [round(x + dx, 4), round(y + dy, 4)]}
        out.append(e)
    return out


def shift_name(shift):
    dx, dy = shift
    if dx:
        return ("right" if dx > 0 else "left") + f" {abs(dx):g}"
    return ("up" if dy > 0 else "down") + f" {abs(dy):g}"


@dataclass
class Robustness:
    """One level's robustness runs: its solution under each of the 30 seeds, and shifted each way under
    the five proving seeds."""

    seeds_won: int = 0
    seeds_run: int = 0
    shifted_won: int = 0
    shifted_run: int = 0
    lost: list = field(default_factory=list)  # what lost: "seed 17", "left 0.15 seed 2"
    errors: list = field(default_factory=list)

    def add(self, kind, outcome):
        """kind is ("seed", seed) or ("shift", shift, seed)."""
        label = f"seed {kind[1]}" if kind[0] == "seed" else f"{shift_name(kind[1])} seed {kind[2]}"
        if outcome.error:
            self.errors.append(f"{label}: {outcome.error}")
            return
        if kind[0] == "seed":
            self.seeds_run += 1
            self.seeds_won += outcome.won
        else:
            self.shifted_run += 1
            self.shifted_won += outcome.won
        if not outcome.won:
            self.lost.append(label)

    @property
    def robust(self):
        return (self.seeds_run == len(ROBUST_SEEDS) and self.seeds_won == self.seeds_run
                and self.shifted_run == len(SHIFTS) * len(SEEDS) and self.shifted_won == self.shifted_run)

    def seeds_cell(self):
        return f"{self.seeds_won}/{len(ROBUST_SEEDS)}" if self.seeds_run or self.errors else "–"

    def shifted_cell(self):
        return f"{self.shifted_won}/{len(SHIFTS) * len(SEEDS)}" if self.shifted_run or self.errors else "–"


def runs_of(events, keys, seconds):
    """The runs that test one solution, as (kind, events, seed, seconds, keys)."""
    out = [(("seed", seed), events, seed, seconds, keys) for seed in ROBUST_SEEDS]
    for shift in SHIFTS:
        moved = shift_events(events, *shift)
        out += [(("shift", shift, seed), moved, seed, seconds, keys) for seed in SEEDS]
    return out


def summary(set_name, results):
    """One line for a set: how many solutions are robust, and what the others lost."""
    title = SETS[set_name]["title"]
    weak = [(n, r) for n, r in sorted(results.items()) if not r.robust]
    text = (f"- {title} robustness: {len(results) - len(weak)} of {len(results)} solutions win under all "
            f"{len(ROBUST_SEEDS)} seeds and drawn {SHIFT:g} off each way")
    if weak:
        text += "; not: " + "; ".join(
            f"{n} ({', '.join((r.lost + r.errors)[:4])}{' …' if len(r.lost) + len(r.errors) > 4 else ''})"
            for n, r in weak)
    return text + "."


def run_command(args):
    """`levels.py robust`: every solution of the sets asked for under 30 seeds and the four shifts; the
    exit status is 1 when any is not robust."""
    folders = content_folders(args.assets)
    sets = [s.strip() for s in args.sets.split(",") if s.strip()]
    jobs, results = [], {}
    for s in sets:
        if s not in SETS:
            raise ToolError(f"unknown set '{s}' (sets: {', '.join(SETS)})")
        results[s] = {}
        for n in levels_of(s, folders):
            if n < args.first or (args.last and n > args.last):
                continue
            path = ROOT / SETS[s]["solutions"] / f"{n}.json"
            if not path.is_file():
                continue
            events, keys = read_solution(path)
            seconds = run_seconds(events, countdown_of(s, n, folders), False)
            results[s][n] = Robustness()
            jobs += [(s, n, *run) for run in runs_of(events, keys, seconds)]

    def work(job):
        s, n, kind, events, seed, seconds, keys = job
        return job, run_level(args.pawline, s, n, events, seed, seconds, folders, None, keys)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for done, ((s, n, kind, *_), outcome) in enumerate(pool.map(work, jobs), 1):
            results[s][n].add(kind, outcome)
            if done % 200 == 0:
                print(f"  {done}/{len(jobs)} runs", file=sys.stderr)
    for s in sets:
        for n, r in sorted(results[s].items()):
            print(f"{SETS[s]['title']} {n}: {r.seeds_cell()} seeds, {r.shifted_cell()} shifted"
                  + ("" if r.robust else f"  lost: {', '.join(r.lost + r.errors)}"))
        print(summary(s, results[s]))
    return 0 if all(r.robust for per in results.values() for r in per.values()) else 1
