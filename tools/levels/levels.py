#!/usr/bin/env python3
"""Pawline's level tooling: proves and measures every level through the headless runner.

  levels.py report   the level report: every level of every set present, its solution replayed under five
                     seeds (wins, stars, ink against the budget), its robustness (under 30 seeds, and
                     drawn 0.15 units off each way), no stroke at all, and the share of seeded
                     random strokes that win (the measured difficulty), with each set's trend, and the
                     cross-play of the solutions (which other solutions win each level); prints a
                     markdown table, writes it and a contact sheet of every level to --out, and with
                     --readme puts the table into the README's level table.
  levels.py check    every problem of every map without playing it (templates, fields, types, the dog
                     list, objects outside the view, dogs inside walls, budgets in the scene's tables).
  levels.py play     one level with one script: the outcome of each seed.
  levels.py prove    every solution wins under five seeds, no stroke and a far stroke lose.
  levels.py search   looks for a stroke that wins a level under every seed (random strokes, then a guided
                     search that trims the best one to use less ink) and prints it as a solution script.
  levels.py crossplay
                     each level's solution played on every other level of its set: which levels another
                     solution wins, and how many are distinct (won by no other solution).
  levels.py robust   every solution under 30 seeds and drawn 0.15 units left, right, up and down (each under
                     the five proving seeds): which are marginal, and what they lost.

Everything goes through `pawline --headless` and its state dump (see the README): a run is one process
with its own data folder, so runs go side by side on every core. Only Python's standard library is used.
The work is split by role: level_sets (the sets and their files), runner (one run), strokes, report,
crossplay, robust, prove (play and prove) and search.
"""

import argparse
import os
import sys
from pathlib import Path

import check
import crossplay
import prove
import report
import robust
import search
from level_sets import ROOT, SETS, ToolError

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
    r.add_argument("--no-robust", dest="robust", action="store_false",
                   help="leave out the 30 seeds and the shifted strokes")
    r.add_argument("--no-crossplay", dest="crossplay", action="store_false",
                   help="leave out the cross-play of the solutions")

    c = sub.add_parser("crossplay", help="each solution played on every other level of its set")
    c.add_argument("--sets", default=",".join(SETS))
    c.add_argument("--from", dest="first", type=int, default=1, help="only levels from this number on")

    b = sub.add_parser("robust", help="solutions under 30 seeds and drawn 0.15 off each way")
    b.add_argument("--sets", default=",".join(SETS))
    b.add_argument("--from", dest="first", type=int, default=1, help="levels from this number on")
    b.add_argument("--to", dest="last", type=int, default=0, help="levels up to this number")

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

    k = sub.add_parser("check", help="every problem of every map, without playing it")
    k.add_argument("maps", nargs="*", help="maps to check (default: every map of every set)")

    args = parser.parse_args(argv)
    try:
        if args.command == "report":
            rows, text = report.build_report(args)
            if text:
                print(text)
                print(f"\nwritten: {Path(args.out) / 'report.md'}, {Path(args.out) / 'contact_sheet.png'}")
                if args.readme:
                    report.write_readme(text)
            return 0
        if args.command == "check":
            return check.run_command(args)
        if args.command == "play":
            return prove.play(args)
        if args.command == "prove":
            return prove.prove(args)
        if args.command == "robust":
            return robust.run_command(args)
        if args.command == "crossplay":
            return crossplay.run_command(args)
        return search.search(args)
    except ToolError as e:
        print(f"levels: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
