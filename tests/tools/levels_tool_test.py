#!/usr/bin/env python3
"""Checks of the level tools: reading results from state dumps, the strokes they draw, the README table and
the cross-play of solutions."""

import math
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "levels"))
import crossplay  # noqa: E402
import level_sets  # noqa: E402
import report  # noqa: E402
import runner  # noqa: E402
import strokes  # noqa: E402


def dump(components, log=(), extra_objects=()):
    return {"objects": [{"path": "Controller", "components": components}] + list(extra_objects),
            "log": [{"level": "error", "message": m} for m in log]}


class Outcomes(unittest.TestCase):
    def test_results_read_from_dumps(self):
        ui = {"type": "UIManager", "posCounter": 30.0, "inkLimit": 100.0}
        cases = [
            ("rescue won", "classic", dump([{"type": "GameController", "currentState": 2}, ui], ["3 Star"]),
             True, 3, ""),
            ("rescue lost", "classic", dump([{"type": "GameController", "currentState": 3}, ui]), False, 0, ""),
            ("state by name", "love", dump([{"type": "GameController", "currentState": "FINISH"}], ["2 Star"]),
             True, 2, ""),
            ("love dogs met after a sting", "love",
             dump([{"type": "GameController", "currentState": 2}, ui],
                  extra_objects=[{"path": "Canvas/Fail", "activeInHierarchy": True, "components": []}]),
             False, 0, ""),
            ("fail banner hidden", "love",
             dump([{"type": "GameController", "currentState": 2}, ui], ["3 Star"],
                  extra_objects=[{"path": "Canvas/Fail", "activeInHierarchy": False, "components": []}]),
             True, 3, ""),
            ("still playing", "classic", dump([{"type": "GameController", "currentState": 1}]), False, 0, ""),
            ("no controller", "classic", dump([ui]), False, 0, "the state dump shows no GameController.currentState"),
            ("other log lines", "classic", dump([{"type": "GameController", "currentState": 2}], ["13 Stars", "Star"]),
             True, 0, ""),
            ("vrr won", "vrr",
             dump([{"type": "SmashUIManager", "winPanel": "Canvas/Win", "isFailed": False}],
                  extra_objects=[{"path": "Canvas/Win", "activeInHierarchy": True, "components": []}]), True, 3, ""),
            ("vrr failed", "vrr",
             dump([{"type": "SmashUIManager", "winPanel": "Canvas/Win", "isFailed": True}],
                  extra_objects=[{"path": "Canvas/Win", "activeInHierarchy": True, "components": []}]), False, 0, ""),
            ("vrr win screen hidden", "vrr",
             dump([{"type": "SmashUIManager", "winPanel": "Canvas/Win", "isFailed": False}],
                  extra_objects=[{"path": "Canvas/Win", "activeInHierarchy": False, "components": []}]), False, 0, ""),
            ("vrr without its HUD", "vrr", dump([]), False, 0, "the state dump shows no SmashUIManager"),
        ]
        for what, set_name, d, won, stars, error in cases:
            with self.subTest(what):
                o = runner.read_outcome(set_name, d)
                self.assertEqual((o.won, o.stars, o.error), (won, stars, error))

    def test_ink_comes_from_the_hud(self):
        o = runner.read_outcome("classic", dump([{"type": "GameController", "currentState": 2},
                                                 {"type": "UIManager", "posCounter": 12.0, "inkLimit": 80.0}]))
        self.assertEqual((o.ink, o.ink_limit), (12.0, 80.0))

    def test_a_failing_game_is_one_error_line(self):
        with tempfile.TemporaryDirectory() as d:
            game = Path(d) / "pawline"
            game.write_text("#!/bin/sh\necho 'pawline: first' >&2\necho 'pawline: no scene Level' >&2\nexit 2\n")
            game.chmod(0o755)
            o = runner.run_level(game, "classic", 1, [], 1, 1.0, [Path(d)])
            self.assertEqual(o.error, "pawline: no scene Level")
            self.assertFalse(o.won)
            # A game that cannot be started at all (being rebuilt, say) is an error of that run only.
            game.chmod(0o644)
            o = runner.run_level(game, "classic", 1, [], 1, 1.0, [Path(d)])
            self.assertEqual(o.error, f"cannot run {game}: Permission denied")


class Strokes(unittest.TestCase):
    def test_random_strokes_are_valid_scripts_inside_the_view(self):
        for k in range(60):
            with self.subTest(stroke=k):
                events = strokes.stroke_script(strokes.random_stroke("classic", 3, k))
                self.assertEqual(events[0]["type"], "down")
                self.assertEqual(events[-1]["type"], "up")
                self.assertTrue(all(e["type"] == "move" for e in events[1:-1]))
                times = [e["t"] for e in events]
                self.assertEqual(times, sorted(times))
                self.assertEqual(len(set(times)), len(times), "one pointer event a frame")
                for e in events:
                    x, y = e["world"]
                    self.assertTrue(-5.4 <= x <= 5.4 and -9.4 <= y <= 9.4, e)
                gaps = [math.dist(a["world"], b["world"]) for a, b in zip(events[1:-1], events[2:-1])]
                self.assertLessEqual(max(gaps, default=0), 0.125)

    def test_strokes_repeat_for_the_same_level_and_number(self):
        self.assertEqual(strokes.random_stroke("love", 2, 5), strokes.random_stroke("love", 2, 5))
        self.assertNotEqual(strokes.random_stroke("love", 2, 5), strokes.random_stroke("love", 3, 5))

    def test_resampling_keeps_both_ends(self):
        pts = strokes.resample([(0, 0), (1, 0), (1, 1)], spacing=0.3)
        self.assertEqual(pts[0], (0, 0))
        self.assertEqual(pts[-1], (1, 1))
        self.assertTrue(all(math.dist(a, b) <= 0.3 + 1e-9 for a, b in zip(pts, pts[1:])))


class Readme(unittest.TestCase):
    def test_table_goes_between_the_markers(self):
        with tempfile.TemporaryDirectory() as d:
            readme = Path(d) / "README.md"
            readme.write_text(f"intro\n{report.README_START}\nold table\n{report.README_END}\nafter\n")
            with mock.patch.object(report, "ROOT", Path(d)):
                report.write_readme("| new |")
                self.assertEqual(readme.read_text(),
                                 f"intro\n{report.README_START}\n\n| new |\n\n{report.README_END}\nafter\n")
                readme.write_text("no markers\n")
                with self.assertRaises(level_sets.ToolError):
                    report.write_readme("| new |")

    def test_solution_files_in_either_shape(self):
        with tempfile.TemporaryDirectory() as d:
            cases = [('[{"t": 1, "type": "down", "world": [0, 0]}]', 1, {}),
                     ('{"set": {"CurrentLevel": 6}, "events": [{"t": 1, "type": "down", "world": [0, 0]}]}', 1,
                      {"CurrentLevel": 6})]
            f = Path(d) / "1.json"
            for text, count, keys in cases:
                f.write_text(text)
                events, found = level_sets.read_solution(f)
                self.assertEqual((len(events), found), (count, keys))
            for broken in ['{"t": 1}', '{"set": {"CurrentLevel": "six"}, "events": []}', '[{"t": 1']:
                with self.subTest(broken):
                    f.write_text(broken)
                    with self.assertRaises(level_sets.ToolError):
                        level_sets.read_solution(f)


class CrossPlay(unittest.TestCase):
    def test_every_solution_is_played_on_every_other_level_with_that_level_chosen(self):
        with tempfile.TemporaryDirectory() as d:
            sols = Path(d) / "tests/levels/love"
            sols.mkdir(parents=True)
            for n in (1, 2):
                (sols / f"{n}.json").write_text(
                    f'{{"set": {{"LoveMode": 1, "LoveLevel": {n - 1}, "coins": 5}}, '
                    f'"events": [{{"t": 1, "type": "down", "world": [0, 0]}}]}}')
            with mock.patch.object(crossplay, "ROOT", Path(d)):
                runs = crossplay.plan("love", [1, 2, 3], [Path(d)])
        # Level 3 has no solution of its own but is still played by the others; no level plays itself.
        self.assertEqual(sorted((r.solver, r.target) for r in runs), [(1, 2), (1, 3), (2, 1), (2, 3)])
        for r in runs:
            # The keys that choose the solution's own level give way to the target's; others are kept.
            self.assertEqual(r.keys, {"coins": 5})
            self.assertGreater(r.seconds, 1.0)

    def test_distinct_levels_and_the_report_column(self):
        table = crossplay.CrossTable("vrr", [1, 2, 3, 4])
        won, lost = runner.Outcome(won=True), runner.Outcome(won=False)
        for solver, target, outcome in [(1, 2, lost), (3, 2, won), (1, 4, won), (2, 4, won), (4, 1, lost),
                                        (2, 3, runner.Outcome(error="the run did not end"))]:
            table.add(crossplay.CrossRun("vrr", solver, target, [], {}, 1.0), outcome)
        self.assertEqual(table.distinct(), [1, 3])
        self.assertEqual(table.others(4), [1, 2])
        self.assertEqual(table.runs, 5)
        self.assertIn("2 of 4 levels distinct", table.summary())
        self.assertIn("in 5 runs; won by another's solution: 2, 4", table.summary())
        self.assertIn("1 runs failed (level 2's solution on level 3: the run did not end)", table.summary())
        rows = [report.LevelRow("vrr", n) for n in (1, 4)]
        lines = report.report_table(rows, 40, {"vrr": table}).splitlines()
        self.assertTrue(lines[0].endswith("| won by other solutions |"))
        self.assertTrue(lines[2].endswith("| – |"))
        self.assertTrue(lines[3].endswith("| 1, 2 |"))
        # Without cross-play the table keeps its columns.
        self.assertNotIn("won by", report.report_table(rows, 40).splitlines()[0])
        self.assertIn("| 4 | 1, 2 | – |", crossplay.table_text(table))


if __name__ == "__main__":
    unittest.main()
