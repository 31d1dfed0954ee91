"""Playing and proving: one level with one script under several seeds, and every shipped solution
proven (it wins under five seeds; no stroke and a far stroke lose)."""

import concurrent.futures

from level_sets import ROOT, SEEDS, SETS, ToolError, content_folders, countdown_of, levels_of, read_solution
from runner import run_level, run_seconds
from strokes import stroke_script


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

