#pragma once

// The geometry the painter's parts share: polygon area, convexity, ear clipping, clipping against a convex
// polygon, and the anti-aliasing constants. For the painter's own files only.

#include <SDL2/SDL.h>

#include <cmath>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/painter.h"

namespace pawline::painter_geometry {

constexpr float fringeWidth = 1.0f;     // pixels of the anti-aliasing fade
constexpr float curveTolerance = 0.3f;  // pixels a chord may stray from its arc
constexpr size_t batchVertexLimit = 60000;

inline float signedArea(std::span<const Vec2> p) {
    float area = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

inline Vec2 normalized(Vec2 v) {
    const float len = v.length();
    return len > 1e-12f ? v / len : Vec2{0.0f, 0.0f};
}

inline SDL_Color toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline Painter::Vertex mix(const Painter::Vertex& a, const Painter::Vertex& b, float t) {
    return {lerp(a.position, b.position, t), lerp(a.color, b.color, t), lerp(a.uv, b.uv, t)};
}

// Sutherland-Hodgman against one convex polygon of positive area.
template <class V, class Pos, class Mix>
std::vector<V> clipConvex(std::vector<V> poly, std::span<const Vec2> clip, Pos pos, Mix mixFn) {
    for (size_t e = 0, n = clip.size(); e < n && !poly.empty(); ++e) {
        const Vec2 a = clip[e];
        const Vec2 edge = clip[(e + 1) % n] - a;
        std::vector<V> out;
        out.reserve(poly.size() + 2);
        for (size_t i = 0, m = poly.size(); i < m; ++i) {
            const V& cur = poly[i];
            const V& nxt = poly[(i + 1) % m];
            const float dc = cross(edge, pos(cur) - a);
            const float dn = cross(edge, pos(nxt) - a);
            if (dc >= 0.0f) out.push_back(cur);
            if ((dc >= 0.0f) != (dn >= 0.0f)) out.push_back(mixFn(cur, nxt, dc / (dc - dn)));
        }
        poly.swap(out);
    }
    return poly;
}

// Drops points closer than eps to their predecessor (and the last when it repeats the first).
inline void dedupe(std::vector<Vec2>& p, std::vector<Color>* colors, bool closed, float eps) {
    if (p.size() < 2) return;
    size_t w = 1;
    for (size_t r = 1; r < p.size(); ++r) {
        if ((p[r] - p[w - 1]).lengthSquared() > eps * eps) {
            p[w] = p[r];
            if (colors) (*colors)[w] = (*colors)[r];
            ++w;
        }
    }
    if (closed && w > 2 && (p[w - 1] - p[0]).lengthSquared() <= eps * eps) --w;
    p.resize(w);
    if (colors) colors->resize(w);
}

inline bool isConvex(std::span<const Vec2> p) {
    const size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const float c = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) < 1e-9f) continue;
        const int s = c > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Ear clipping of a simple polygon; indices into p, three per triangle.
inline void triangulate(std::span<const Vec2> p, std::vector<int>& out) {
    const int n = static_cast<int>(p.size());
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    const float orient = signedArea(p) >= 0.0f ? 1.0f : -1.0f;
    auto inside = [&](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        return cross(b - a, q - a) * orient >= 0.0f && cross(c - b, q - b) * orient >= 0.0f &&
               cross(a - c, q - c) * orient >= 0.0f;
    };
    size_t guard = 0;
    while (v.size() > 3 && guard < v.size()) {
        bool clipped = false;
        for (size_t i = 0; i < v.size(); ++i) {
            const int ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            const Vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)],
                       c = p[static_cast<size_t>(ic)];
            if (cross(b - a, c - b) * orient <= 0.0f) continue;
            bool ear = true;
            for (int j : v) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(p[static_cast<size_t>(j)], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A polygon with no ear left is degenerate (self-touching); the fan below covers the rest.
        guard = clipped ? 0 : guard + v.size();
        if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
}

}  // namespace pawline::painter_geometry
