"""Cross-play: each level's solution played on every other level of its set. A level is distinct when no
other level's solution wins it; a level that another one's solution wins asks nothing new of the player."""

import concurrent.futures
import sys
from dataclasses import dataclass, field

from level_sets import ROOT, SETS, ToolError, content_folders, countdown_of, levels_of, read_solution
from runner import run_level, run_seconds


@dataclass
class CrossRun:
    set_name: str
    solver: int  # the level whose solution is played
    target: int  # the level it is played on
    events: list
    keys: dict
    seconds: float


@dataclass
class CrossTable:
    """One set's cross-play: for each level, the other levels whose solutions win it."""

    set_name: str
    numbers: list
    won_by: dict = field(default_factory=dict)
    runs: int = 0
    errors: list = field(default_factory=list)

    def add(self, run, outcome):
        if outcome.error:
            self.errors.append(f"level {run.solver}'s solution on level {run.target}: {outcome.error}")
            return
        self.runs += 1
        if outcome.won:
            self.won_by.setdefault(run.target, []).append(run.solver)
            self.won_by[run.target].sort()

    def others(self, number):
        return self.won_by.get(number, [])

    def distinct(self):
        return [n for n in self.numbers if not self.others(n)]

    def summary(self):
        title = SETS[self.set_name]["title"]
        shared = [n for n in self.numbers if self.others(n)]
        text = (f"- {title} cross-play: {len(self.distinct())} of {len(self.numbers)} levels distinct (no other "
                f"level's solution wins them) in {self.runs} runs")
        if shared:
            text += "; won by another's solution: " + ", ".join(map(str, shared))
        if self.errors:
            text += f"; {len(self.errors)} runs failed ({self.errors[0]})"
        return text + "."


def won_by_cell(table, number):
    """The report's cell: the other levels whose solutions win this one, or a dash."""
    if table is None:
        return "–"
    others = table.others(number)
    return ", ".join(map(str, others)) if others else "–"


def plan(set_name, numbers, folders):
    """Every solution of the set played once (seed 1) on every other level of it. The keys a solution
    presets to choose its own level give way to the target level's."""
    solutions = {}
    for n in numbers:
        path = ROOT / SETS[set_name]["solutions"] / f"{n}.json"
        if path.is_file():
            try:
                solutions[n] = read_solution(path)
            except ToolError:
                pass  # the report's own runs of that solution say what is wrong with it
    runs = []
    for target in numbers:
        own = SETS[set_name]["prefs"](target)
        seconds_of = countdown_of(set_name, target, folders)
        for solver, (events, keys) in solutions.items():
            if solver != target:
                kept = {k: v for k, v in keys.items() if k not in own}
                runs.append(CrossRun(set_name, solver, target, events, kept,
                                     run_seconds(events, seconds_of, True)))
    return runs


def play_run(binary, run, folders):
    return run_level(binary, run.set_name, run.target, run.events, 1, run.seconds, folders, None, run.keys)


def table_text(table):
    """A markdown table of one set: each level, the other solutions that win it, and the other levels its
    own solution wins."""
    wins_of = {}
    for target, solvers in table.won_by.items():
        for s in solvers:
            wins_of.setdefault(s, []).append(target)
    lines = [f"| {SETS[table.set_name]['title']} level | won by other solutions | its solution also wins |",
             "|---:|---:|---:|"]
    for n in table.numbers:
        also = ", ".join(map(str, sorted(wins_of.get(n, [])))) or "–"
        lines.append(f"| {n} | {won_by_cell(table, n)} | {also} |")
    return "\n".join(lines)


def run_command(args):
    """`levels.py crossplay`: the cross-play tables of the sets asked for."""
    folders = content_folders(args.assets)
    sets = [s.strip() for s in args.sets.split(",") if s.strip()]
    for s in sets:
        if s not in SETS:
            raise ToolError(f"unknown set '{s}' (sets: {', '.join(SETS)})")
    tables, runs = {}, []
    for s in sets:
        numbers = [n for n in levels_of(s, folders) if n >= args.first]
        tables[s] = CrossTable(s, numbers)
        runs += [r for r in plan(s, levels_of(s, folders), folders) if r.target >= args.first]
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for run, outcome in zip(runs, pool.map(lambda r: play_run(args.pawline, r, folders), runs)):
            tables[run.set_name].add(run, outcome)
            done += 1
            if done % 100 == 0:
                print(f"  {done}/{len(runs)} runs", file=sys.stderr)
    for s in sets:
        print(table_text(tables[s]))
        print()
        print(tables[s].summary())
        print()
    return 0 if all(not t.errors for t in tables.values()) else 1
