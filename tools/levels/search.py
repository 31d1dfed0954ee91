"""The search for a winning stroke: seeded random strokes until some win under every seed, then a guided
search that trims the best one to use less ink."""

import concurrent.futures
import json
import random
import sys
from pathlib import Path

from level_sets import SEEDS, ToolError, content_folders, countdown_of, draw_area, levels_of
from runner import run_level, run_seconds
from strokes import resample, stroke_points, stroke_script, transform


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

