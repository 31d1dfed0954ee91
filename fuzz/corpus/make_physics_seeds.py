#!/usr/bin/env python3
"""Writes the seed inputs of physics_fuzz into this folder's physics/ directory: degenerate strokes
and paths of the kinds players and levels produce. Format: mode byte, parameter byte, float32 pairs."""
import math
import os
import struct

PATHS, STROKE, CONVEX, EDGE = 0, 1, 2, 3
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "physics")


def seed(name, mode, parameter, points):
    data = bytes([mode, parameter]) + b"".join(struct.pack("<ff", x, y) for x, y in points)
    with open(os.path.join(here, name + ".bin"), "wb") as f:
        f.write(data)


nan, inf = float("nan"), float("inf")
seed("stroke_one_point_repeated", STROKE, 40, [(3.0, 3.0)] * 50)
seed("stroke_back_and_forth", STROKE, 40, [((i % 2) * 2.0, 0.0) for i in range(200)])
seed("stroke_self_crossing_loops", STROKE, 40,
     [(t * 0.01 + math.cos(t), math.sin(t)) for t in (i * 0.1 for i in range(300))])
seed("stroke_2000_points", STROKE, 30, [(i * 0.05, math.sin(i * 0.01) * 5.0) for i in range(2000)])
seed("stroke_spiral", STROKE, 40,
     [((0.5 + 0.15 * t) * math.cos(t), (0.5 + 0.15 * t) * math.sin(t)) for t in (i * 0.05 for i in range(500))])
seed("stroke_far_away", STROKE, 40, [(99900.0 + i * 0.1, -99900.0) for i in range(30)])
seed("stroke_beyond_range", STROKE, 40, [(1e30, 0.0), (0.0, 0.0), (1.0, 1e30), (-3e38, 2.0)])
seed("stroke_nan_inf", STROKE, 40, [(0.0, 0.0), (nan, 1.0), (1.0, 0.0), (inf, -inf), (2.0, 0.5), (nan, nan)])
seed("stroke_zero_width", STROKE, 0, [(0.0, 0.0), (1.0, 0.0), (2.0, 0.1)])
seed("stroke_tiny_steps", STROKE, 40, [(i * 0.0001, (i % 3) * 0.0001) for i in range(100)])
seed("paths_figure_eight", PATHS, 0, [(0, 0), (2, 2), (2, 0), (0, 2)])
seed("paths_square_with_hole", PATHS, 1, [(0, 0), (4, 0), (4, 4), (0, 4), (1, 1), (1, 3), (3, 3), (3, 1)])
seed("paths_sliver", PATHS, 0, [(0, 0), (1, 0), (1, 0.001), (0, 0.001)])
seed("paths_concave_u", PATHS, 0, [(0, 0), (3, 0), (3, 3), (2, 3), (2, 1), (1, 1), (1, 3), (0, 3)])
seed("paths_duplicates", PATHS, 0, [(0, 0), (0, 0), (1, 0), (1, 0), (1, 1), (0, 1), (0, 1), (0, 0)])
seed("convex_square", CONVEX, 0, [(0, 0), (1, 0), (1, 1), (0, 1)])
seed("convex_collinear", CONVEX, 0, [(0, 0), (1, 0), (2, 0)])
seed("convex_welded", CONVEX, 0, [(0, 0), (1, 0), (1.001, 0.0005), (0, 1)])
seed("edge_repeated_points", EDGE, 0, [(0, 0), (0, 0), (1, 0), (1, 0.001), (2, 0), (nan, 0), (3, 0)])
# Found by the fuzzer: a denormal inertia that Box2D inverted to infinity.
seed("convex_denormal_inertia", CONVEX, 0, [(2.94273e-43, 0.0), (-0.0, 8.82818e-44), (0.0, 8.96831e-44)])
