"""The level report: every level of every set present, its solution replayed under five seeds, no stroke,
the share of seeded random strokes that win, and the cross-play of the solutions; a markdown table, a
contact sheet, and the README's level table."""

import concurrent.futures
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

import crossplay
import robust
from level_sets import ROOT, SEEDS, SETS, ToolError, content_folders, countdown_of, draw_area, levels_of, read_solution
from runner import run_level, run_seconds
from strokes import random_stroke, stroke_script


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
    robustness: robust.Robustness = None  # the 30 seeds and the shifted strokes, when they were run


def fmt_ink(row):
    if row.ink is None or row.ink_limit in (None, 0):
        return "–"
    return f"{row.ink:.0f} / {row.ink_limit:.0f} ({100 * row.ink / row.ink_limit:.0f} %)"


def report_table(rows, strokes, cross=None):
    """The level table; with cross-play tables, a column of the other levels whose solutions win each one."""
    cross = cross or {}
    head = ("| set | level | solution wins | 30 seeds | drawn 0.15 off | stars | ink used / budget | no stroke "
            "| random strokes won |")
    rule = "|---|---:|---:|---:|---:|---:|---:|:---:|---:|"
    if cross:
        head += " won by other solutions |"
        rule += "---:|"
    lines = [head, rule]
    for r in rows:
        sol = f"{r.seeds_won}/{len(SEEDS)}" if r.solution else "no solution"
        if r.solution_errors:
            sol += f" ({r.solution_errors} runs failed)"
        stars = "★" * r.stars if r.stars else "–"
        idle = "error" if r.idle_error else ("**won**" if r.idle_won else "lost")
        share = f"{r.random_won}/{r.random_runs} ({100 * r.random_won / r.random_runs:.0f} %)" if r.random_runs else "–"
        seeds30 = r.robustness.seeds_cell() if r.robustness else "–"
        shifted = r.robustness.shifted_cell() if r.robustness else "–"
        line = (f"| {SETS[r.set_name]['title']} | {r.number} | {sol} | {seeds30} | {shifted} | {stars} | {fmt_ink(r)} "
                f"| {idle} | {share} |")
        if cross:
            line += f" {crossplay.won_by_cell(cross.get(r.set_name), r.number)} |"
        lines.append(line)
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

    rows, jobs, cross = [], [], {}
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
                    if args.robust:
                        row.robustness = robust.Robustness()
                        seconds = run_seconds(events, countdown, False)
                        jobs += [(row, kind, seed, moved, seconds, None, keys)
                                 for kind, moved, seed, _, _ in robust.runs_of(events, keys, seconds)]
                except ToolError as e:
                    row.errors.append(str(e))
            jobs.append((row, "idle", 1, [], countdown + 3.0, None, None))
            row.thumbnail = str(out_dir / "thumbnails" / f"{set_name}-{number}.png")
            jobs.append((row, "thumbnail", 1, [], args.thumbnail_seconds, row.thumbnail, None))
            area = draw_area(set_name, number, folders)
            for k in range(args.strokes):
                events = stroke_script(random_stroke(set_name, number, k, area))
                jobs.append((row, "random", 1, events, run_seconds(events, countdown, False), None, None))
        if args.crossplay:
            numbers = levels_of(set_name, folders)
            cross[set_name] = crossplay.CrossTable(set_name, numbers)
            jobs += [(None, "cross", 1, run, run.seconds, None, None) for run in crossplay.plan(set_name, numbers, folders)]
    if not rows:
        print("no levels found in " + ", ".join(str(f) for f in folders) + f" for the sets {', '.join(sets)}")
        return [], ""

    def work(job):
        row, kind, seed, events, seconds, shot, keys = job
        if kind == "cross":
            return job, crossplay.play_run(binary, events, folders)
        return job, run_level(binary, row.set_name, row.number, events, seed, seconds, folders, shot, keys)

    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (row, kind, seed, events, *_), outcome in pool.map(work, jobs):
            done += 1
            if not args.quiet and done % 50 == 0:
                print(f"  {done}/{len(jobs)} runs", file=sys.stderr)
            if kind == "cross":
                cross[events.set_name].add(events, outcome)
                continue
            if isinstance(kind, tuple):  # a robustness run
                row.robustness.add(kind, outcome)
                continue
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

    table = report_table(rows, args.strokes, cross)
    trends = trend_lines(rows) + [cross[s].summary() for s in sets if s in cross]
    if args.robust:
        trends += [robust.summary(s, {r.number: r.robustness for r in rows if r.set_name == s and r.robustness})
                   for s in sets if any(r.set_name == s and r.robustness for r in rows)]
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

