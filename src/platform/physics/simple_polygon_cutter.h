#pragma once

// The steps of decomposePolygon that work on one simple polygon, and what they share with the rest of
// the pipeline; used by polygon_decomposer.cpp and band_decomposer.cpp only.

#include <clipper.hpp>
#include <span>

#include "platform/physics/polygon_decomposer.h"

namespace pawline::polygon_cutting {

// Clipper works on integers: a 0.1 mm grid keeps every stroke detail and, at the physics range of
// 100 km, stays inside Clipper's fast 64-bit range.
constexpr double clipperScale = 1.0e4;

// Exact in 64 bits: coordinates stay within ±1e9 grid units, so each product is below 4e18.
inline int orientation(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                       const ClipperLib::IntPoint& c) {
    const ClipperLib::cInt v = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

/// The area of a counter-clockwise convex piece, square units.
float areaOf(std::span<const Vec2> p);

/// Adds the convex pieces of a simple polygon (in grid units, either winding) to out: its repeated points
/// and straight angles dropped, ear-clipped fattest ear first, and the triangles merged into pieces of
/// at most 8 points Box2D accepts (Hertel–Mehlhorn). A ring whose pieces would cover more than the ring
/// itself (rounding left it crossing itself) adds nothing.
void cutSimplePolygon(const ClipperLib::Path& path, ConvexDecomposition& out);

}  // namespace pawline::polygon_cutting
