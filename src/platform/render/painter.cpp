/*
 * Turns shapes, lines, images and text into coloured triangles in pixel space and hands them to
 * SDL in batches. Shapes are built in local coordinates, mapped through the current transform,
 * tinted, and passed to emitTriangle, which clips them and appends them to a shared vertex and
 * index buffer. A batch has one texture and one blend mode; changing either, filling the buffer or
 * copying an image directly calls flush first, which keeps the drawing order. Smooth edges come
 * from an extra strip that fades to transparent. Call begin before a frame's shapes and flush
 * after them, since queued triangles reach SDL only through flush.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/pixel_runs.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

namespace pawline {

namespace {

constexpr float fringeWidth = 1.0f;     // pixels of the anti-aliasing fade
constexpr float curveTolerance = 0.3f;  // pixels a chord may stray from its arc
constexpr size_t batchVertexLimit = 60000;

// Shoelace sum. The order (0,0), (1,0), (1,1), (0,1) gives +1 and the reverse gives -1; callers
// use the sign to tell the winding. Fewer than three points give 0.
float signedArea(std::span<const Vec2> p) {
    float area = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// A vector too short to have a direction gives zero rather than a division by almost nothing;
// strokePath tests for that result.
Vec2 normalized(Vec2 v) {
    const float len = v.length();
    return len > 1e-12f ? v / len : Vec2{0.0f, 0.0f};
}

// Clamps before scaling, so a component pushed above 1 by a tint or lighten saturates instead of
// wrapping round. Adding 0.5 rounds to nearest: 0.5 becomes 128.
SDL_Color toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Interpolates position, colour and texture coordinate with the same t, so a gradient or image
// runs on unchanged up to a cut edge.
Painter::Vertex mix(const Painter::Vertex& a, const Painter::Vertex& b, float t) {
    return {lerp(a.position, b.position, t), lerp(a.color, b.color, t), lerp(a.uv, b.uv, t)};
}

// Sutherland-Hodgman against one convex polygon of positive area.
template <class V, class Pos, class Mix>
std::vector<V> clipConvex(std::vector<V> poly, std::span<const Vec2> clip, Pos pos, Mix mixFn) {
    // Each pass cuts the polygon by the line through one clip edge and feeds the next pass. Inside
    // means a cross product of zero or more, which is why the clip needs positive area.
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
            // The two distances have different signs here, so the divisor cannot be zero. With dc
            // = 3 and dn = -1 the crossing lies at t = 3 / 4 of the way from cur to nxt.
            if ((dc >= 0.0f) != (dn >= 0.0f)) out.push_back(mixFn(cur, nxt, dc / (dc - dn)));
        }
        poly.swap(out);
    }
    return poly;
}

// Drops points closer than eps to their predecessor (and the last when it repeats the first).
void dedupe(std::vector<Vec2>& p, std::vector<Color>* colors, bool closed, float eps) {
    if (p.size() < 2) return;
    // w counts the points kept so far, compacted in place. Each point is compared with the last
    // one kept, not its direct neighbour, so many tiny steps still add up: with eps 0.01, points
    // at 0, 0.006 and 0.012 keep the first and third.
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

// Walks the corners and fails as soon as two of them turn opposite ways. Nearly straight corners
// count for neither side, so extra points along an edge do no harm.
bool isConvex(std::span<const Vec2> p) {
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
void triangulate(std::span<const Vec2> p, std::vector<int>& out) {
    // Cuts off one corner triangle at a time until three vertices remain, which the fan at the end
    // emits. A simple polygon of n points gives n - 2 triangles, so a hexagon gives four.
    const int n = static_cast<int>(p.size());
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    // Multiplying the cross products by the winding sign lets the tests below work for both point
    // orders.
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
            // A corner that bends inwards or runs straight cannot be an ear.
            if (cross(b - a, c - b) * orient <= 0.0f) continue;
            bool ear = true;
            // Another vertex inside the candidate, or on its border, means that cutting here could
            // cover area outside the polygon.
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
            // Removing a vertex changes both neighbouring corners, so the search starts again from
            // the front.
            break;
        }
        // A polygon with no ear left is degenerate (self-touching); the fan below covers the rest.
        guard = clipped ? 0 : guard + v.size();
        if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
}

}  // namespace

// Keeps a bare pointer to the renderer and gives the same one to the text cache, so the renderer
// has to outlive the painter.
Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer), text_(std::make_unique<TextCache>(renderer)) {
    SDL_RendererInfo info;
    // SDL's software renderer blends each triangle through a temporary surface; opaque triangles drawn
    // without blending are written straight to the target, several times faster.
    splitOpaque_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Defined here, where the cache types are complete, because unique_ptr needs the full type to
// delete its object.
Painter::~Painter() = default;

// The surface lets copyTexture write pixel runs straight into the target. The text cache is told
// to keep runs only while there is such a surface; null turns both off.
void Painter::setSoftwareTarget(SDL_Surface* surface) {
    softwareTarget_ = surface;
    text_->keepRuns(surface != nullptr);
}

void Painter::useSpriteCache(bool on) {
    if (!on) {
        // Queued triangles may still refer to a texture held by the cache, so they are drawn
        // before it is destroyed.
        flush();
        sprites_.reset();
    } else if (!sprites_) {
        sprites_ = std::make_unique<SpriteCache>(renderer_);
    }
}

// Starts a frame with a fresh transform and tint, no clips and a triangle count of zero.
// Unbalanced save or pushClip calls of the previous frame therefore do not carry over.
void Painter::begin(int widthPixels, int heightPixels) {
    width_ = widthPixels;
    height_ = heightPixels;
    state_ = State{};
    stack_.clear();
    clips_.clear();
    triangles_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::flush() {
    if (!indices_.empty()) {
        // The draw blend mode governs untextured geometry; a textured batch is blended by the mode
        // set on its texture.
        SDL_SetRenderDrawBlendMode(renderer_, opaqueBatch_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        triangles_ += indices_.size() / 3;
    }
    // Clears the buffers but leaves texture_ and opaqueBatch_ alone, so drawing can go on with the
    // same batch settings.
    vertices_.clear();
    indices_.clear();
}

void Painter::save() {
    stack_.push_back(state_);
    // The clip depth is noted on the saved copy, so restore knows how many clips were active at
    // this point.
    stack_.back().clipDepth = clips_.size();
}

// Brings back transform and tint and drops clips pushed since the matching save. With one clip at
// save and three now, one remains. A call without a save does nothing.
void Painter::restore() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
    // The minimum matters when clips from before the save were popped meanwhile: a plain resize
    // would grow the list with entries nobody pushed.
    clips_.resize(std::min(clips_.size(), state_.clipDepth));
}

// Tints accumulate by multiplication, so two nested alphas of 0.5 give 0.25. A restore is what
// takes one off again.
void Painter::multiplyTint(Color tint) {
    state_.tint = multiply(state_.tint, tint);
}

Color Painter::tinted(Color c) const {
    return multiply(c, state_.tint);
}

// The polygon is mapped to pixels at once, so later changes of the transform do not move the clip.
void Painter::pushClip(std::span<const Vec2> convexPolygon) {
    std::vector<Vec2> px;
    px.reserve(convexPolygon.size());
    for (Vec2 p : convexPolygon) px.push_back(state_.transform.apply(p));
    // The clippers take positive winding as given, and a mirroring transform or the caller's point
    // order can reverse it.
    if (signedArea(px) < 0.0f) std::reverse(px.begin(), px.end());
    // Cutting against the current top folds the outer clips into the new one, so emitClipped tests
    // triangles against the top entry alone.
    if (!clips_.empty()) {
        px = clipConvex(
            std::move(px), clips_.back(), [](Vec2 p) { return p; },
            [](Vec2 a, Vec2 b, float t) { return lerp(a, b, t); });
    }
    clips_.push_back(std::move(px));
}

void Painter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// ---- emission ----

void Painter::useTexture(SDL_Texture* texture) {
    if (texture == texture_) return;
    // What is queued belongs to the old texture and must be drawn before the switch. A null
    // texture means plain vertex colours.
    flush();
    texture_ = texture;
}

void Painter::pushVertex(const Vertex& v) {
    SDL_Vertex out;
    out.position = {v.position.x, v.position.y};
    out.color = toSdl(v.color);
    out.tex_coord = {v.uv.x, v.uv.y};
    vertices_.push_back(out);
}

// The common end of the drawing paths that use triangles. Vertices arrive in pixels with the tint
// already applied; the triangle joins the current batch, clipped if a clip is active.
void Painter::emitTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (splitOpaque_) {
        // One translucent corner makes the whole triangle blended. A solid shape thus goes out
        // opaque, while its fringe, whose outer alpha is 0, goes into a blended batch after it.
        const bool opaque = !texture_ && a.color.a >= 1.0f && b.color.a >= 1.0f && c.color.a >= 1.0f;
        if (opaque != opaqueBatch_) {
            flush();
            opaqueBatch_ = opaque;
        }
    }
    if (!clips_.empty()) {
        emitClipped(a, b, c);
        return;
    }
    // Checked between whole triangles, so indices and their vertices stay in the same batch. The
    // base index must be read after this flush, or it would point past the emptied buffer.
    if (vertices_.size() > batchVertexLimit) flush();
    const int base = static_cast<int>(vertices_.size());
    pushVertex(a);
    pushVertex(b);
    pushVertex(c);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// The same cut as clipConvex, but on two member buffers that keep their capacity, since this runs
// for each triangle while a clip is active. Each edge of a convex clip can add one vertex, so a
// rectangle may turn a triangle into seven corners.
void Painter::emitClipped(const Vertex& a, const Vertex& b, const Vertex& c) {
    std::vector<Vertex>& poly = clipIn_;
    std::vector<Vertex>& out = clipOut_;
    poly.assign({a, b, c});
    const std::vector<Vec2>& clip = clips_.back();
    for (size_t e = 0, n = clip.size(); e < n && !poly.empty(); ++e) {
        const Vec2 origin = clip[e];
        const Vec2 edge = clip[(e + 1) % n] - origin;
        out.clear();
        for (size_t i = 0, m = poly.size(); i < m; ++i) {
            const Vertex& cur = poly[i];
            const Vertex& nxt = poly[(i + 1) % m];
            const float dc = cross(edge, cur.position - origin);
            const float dn = cross(edge, nxt.position - origin);
            if (dc >= 0.0f) out.push_back(cur);
            if ((dc >= 0.0f) != (dn >= 0.0f)) out.push_back(mix(cur, nxt, dc / (dc - dn)));
        }
        poly.swap(out);
    }
    // Fewer than three corners left means the triangle lies outside the clip.
    if (poly.size() < 3) return;
    if (vertices_.size() > batchVertexLimit) flush();
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : poly) pushVertex(v);
    // A convex piece stays convex when cut, so a fan from its first vertex covers it: five corners
    // give three triangles.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void Painter::emitQuadStrip(std::span<const Vec2> inner, std::span<const Vec2> outer,
                            std::span<const Color> colors, bool closed) {
    // inner carries the colours, outer fades to transparent.
    const size_t n = inner.size();
    // A closed strip has one quad more, joining the last point to the first. An open one needs at
    // least one point, as n - 1 is unsigned; the callers have checked for two.
    const size_t quads = closed ? n : n - 1;
    for (size_t i = 0; i < quads; ++i) {
        const size_t j = (i + 1) % n;
        const Vertex a{inner[i], colors[i], {}}, b{inner[j], colors[j], {}};
        const Vertex c{outer[j], withAlpha(colors[j], 0.0f), {}}, d{outer[i], withAlpha(colors[i], 0.0f), {}};
        emitTriangle(a, b, c);
        emitTriangle(a, c, d);
    }
}

// Adds a rim one pixel wide around an outline, from the shape's own colours to the same colours at
// alpha 0. The shape itself keeps its size; the fade lies outside it.
void Painter::emitFringe(std::span<const Vec2> px, std::span<const Color> colors, bool closed) {
    const size_t n = px.size();
    if (n < 2) return;
    const float orient = signedArea(px) >= 0.0f ? 1.0f : -1.0f;
    auto outward = [&](Vec2 from, Vec2 to) {
        const Vec2 e = normalized(to - from);
        // For positive winding this quarter turn points away from the shape: the edge direction
        // (1, 0) gives (0, -1). orient flips it for the other winding.
        return Vec2{e.y, -e.x} * orient;
    };
    std::vector<Vec2>& outer = fringe_;
    outer.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = px[(i + n - 1) % n], cur = px[i], next = px[(i + 1) % n];
        const Vec2 n0 = outward(prev, cur), n1 = outward(cur, next);
        Vec2 m = n0 + n1;
        // The two normals cancel where the outline doubles back on itself, so one of them is used
        // alone.
        if (m.lengthSquared() < 1e-6f) {
            m = n0;
        } else {
            m = normalized(m);
            const float cosHalf = std::max(dot(m, n0), 0.34f);  // keeps spikes of sharp corners short
            // Lengthening the corner offset keeps the rim one pixel away from both edges: at a
            // right angle cosHalf is 0.707 and the offset 1.41 pixels. The lower bound of 0.34
            // limits it to about 2.9.
            m = m * (1.0f / cosHalf);
        }
        outer[i] = cur + m * fringeWidth;
    }
    emitQuadStrip(px, outer, colors, closed);
}

// Takes convex points in pixels with one tinted colour each, and fills them as a fan from the
// first point, with a fringe if asked for.
void Painter::fillConvexPixels(std::span<const Vec2> points, std::span<const Color> colors, bool aa) {
    std::vector<Vec2>& p = convexPx_;
    std::vector<Color>& c = convexColors_;
    p.assign(points.begin(), points.end());
    c.assign(colors.begin(), colors.end());
    // Points closer than a hundredth of a pixel would give empty triangles and unreliable fringe
    // normals. Their colours are dropped along with them.
    dedupe(p, &c, true, 0.01f);
    // A shape that shrinks to fewer than three distinct points draws nothing.
    if (p.size() < 3) return;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        emitTriangle({p[0], c[0], {}}, {p[i], c[i], {}}, {p[i + 1], c[i + 1], {}});
    }
    if (aa && antialias_) emitFringe(p, c, true);
}

// The way from local shapes to pixels. The paint is sampled at the untransformed point, because
// its gradient is given in the shape's own coordinates, and the tint is applied afterwards.
void Painter::fillLocalConvex(std::span<const Vec2> points, const Paint& paint) {
    if (paint.kind == Paint::Kind::radial && points.size() >= 3) {
        fillRadial(points, paint);
        return;
    }
    // These buffers must stay separate from scratch_, which several callers pass in as points;
    // clearing that one here would empty the input.
    scratchPx_.clear();
    scratchColors_.clear();
    for (Vec2 p : points) {
        scratchPx_.push_back(state_.transform.apply(p));
        scratchColors_.push_back(tinted(paint.at(p)));
    }
    fillConvexPixels(scratchPx_, scratchColors_, true);
}

void Painter::fillRadial(std::span<const Vec2> points, const Paint& paint) {
    // A radial gradient needs vertices inside the shape: rings between the centre and the rim, so the colour
    // is sampled where it changes.
    Vec2 centre;
    for (Vec2 p : points) centre += p;
    // The mean of the corners lies inside a convex shape, so the rings can shrink towards it. It
    // need not be the gradient's own centre; the paint is sampled at each ring point whatever its
    // position.
    centre = centre / static_cast<float>(points.size());
    constexpr int rings = 3;
    const size_t n = points.size();
    std::vector<Vec2> px((rings + 1) * n);
    std::vector<Color> colors((rings + 1) * n);
    for (int r = 0; r <= rings; ++r) {
        // Rings lie at 0.25, 0.5, 0.75 and 1 of the way to the rim. Ring r fills the n entries
        // from r * n in both arrays, and the last one is the outline itself.
        const float t = static_cast<float>(r + 1) / static_cast<float>(rings + 1);
        for (size_t i = 0; i < n; ++i) {
            const Vec2 local = lerp(centre, points[i], t);
            px[static_cast<size_t>(r) * n + i] = state_.transform.apply(local);
            colors[static_cast<size_t>(r) * n + i] = tinted(paint.at(local));
        }
    }
    // A fan covers the middle out to the first ring, then bands of quads join the rings. That
    // makes 7n triangles, or 56 for an outline of eight points.
    const Vertex c{state_.transform.apply(centre), tinted(paint.at(centre)), {}};
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        emitTriangle(c, {px[i], colors[i], {}}, {px[j], colors[j], {}});
    }
    for (int r = 0; r < rings; ++r) {
        const size_t a = static_cast<size_t>(r) * n, b = a + n;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const Vertex v0{px[a + i], colors[a + i], {}}, v1{px[a + j], colors[a + j], {}};
            const Vertex v2{px[b + j], colors[b + j], {}}, v3{px[b + i], colors[b + i], {}};
            emitTriangle(v0, v1, v2);
            emitTriangle(v0, v2, v3);
        }
    }
    if (antialias_) {
        // Only the outermost ring borders the background, so the fringe is built from that row.
        const std::span<const Vec2> rim(px.data() + rings * n, n);
        const std::span<const Color> rimColors(colors.data() + rings * n, n);
        emitFringe(rim, rimColors, true);
    }
}

// ---- shapes ----

int Painter::segmentsFor(float pixelRadius, float sweep) const {
    // Finds how many chords keep an arc within curveTolerance. A chord spanning an angle s strays
    // r * (1 - cos(s / 2)) from its circle, solved here for s. At 10 pixels the step is 0.49
    // radians, so a full circle takes 13 segments. The floor of 0.5 on the radius keeps the
    // division in range for tiny or zero radii.
    const float r = std::max(pixelRadius, 0.5f);
    const float step = 2.0f * std::acos(std::max(1.0f - curveTolerance / r, -1.0f));
    const int n = static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3f)));
    return std::clamp(n, 3, 256);
}

// Appends segments + 1 points, both ends included, and does not clear out first, so callers can
// chain several arcs into one outline. A to below from runs the other way.
void Painter::arcPoints(std::vector<Vec2>& out, Vec2 centre, Vec2 radii, float from, float to, int segments,
                        float rotation) const {
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 local{std::cos(a) * radii.x, std::sin(a) * radii.y};
        out.push_back(centre + (rotation != 0.0f ? pawline::rotate(local, rotation) : local));
    }
}

void Painter::fillCircle(Vec2 centre, float radius, const Paint& paint) {
    fillEllipse(centre, {radius, radius}, paint);
}

void Painter::fillEllipse(Vec2 centre, Vec2 radii, const Paint& paint, float rotation) {
    if (radii.x <= 0.0f || radii.y <= 0.0f) return;
    // The larger radius decides the count, so the flatter direction gets more points than it
    // needs.
    const int n = segmentsFor(std::max(radii.x, radii.y) * pixelScale(), 2.0f * pi);
    scratch_.clear();
    // The full turn stops one step short, since a last point at the start would be a duplicate.
    // With n = 12 this is 330 degrees in 11 steps, giving 12 points 30 degrees apart.
    arcPoints(scratch_, centre, radii, 0.0f, 2.0f * pi * (1.0f - 1.0f / static_cast<float>(n)), n - 1,
              rotation);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillRect(Vec2 centre, Vec2 halfSize, const Paint& paint) {
    const Vec2 pts[4] = {centre + Vec2{-halfSize.x, -halfSize.y}, centre + Vec2{halfSize.x, -halfSize.y},
                         centre + Vec2{halfSize.x, halfSize.y}, centre + Vec2{-halfSize.x, halfSize.y}};
    fillLocalConvex(pts, paint);
}

void Painter::fillRoundedRect(Vec2 centre, Vec2 halfSize, float radius, const Paint& paint) {
    // A radius above half the shorter side would make the corner arcs overlap; at the limit the
    // shorter sides become half circles.
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    // Rounding below half a pixel would not show, so four corners do.
    if (radius * pixelScale() < 0.5f) {
        fillRect(centre, halfSize, paint);
        return;
    }
    const int n = std::max(2, segmentsFor(radius * pixelScale(), pi * 0.5f));
    const Vec2 inner{halfSize.x - radius, halfSize.y - radius};
    scratch_.clear();
    // The four arcs follow one another by rising angle, and the straight sides arise from joining
    // the end of one to the start of the next. Where a side has no length the two points coincide.
    arcPoints(scratch_, centre + Vec2{inner.x, inner.y}, {radius, radius}, 0.0f, pi * 0.5f, n);
    arcPoints(scratch_, centre + Vec2{-inner.x, inner.y}, {radius, radius}, pi * 0.5f, pi, n);
    arcPoints(scratch_, centre + Vec2{-inner.x, -inner.y}, {radius, radius}, pi, pi * 1.5f, n);
    arcPoints(scratch_, centre + Vec2{inner.x, -inner.y}, {radius, radius}, pi * 1.5f, pi * 2.0f, n);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillPie(Vec2 centre, float radius, float from, float to, const Paint& paint) {
    // A full turn drawn as a pie would get fringe edges along its two coinciding radii, a visible
    // seam. The slack absorbs rounding in the angles.
    if (std::fabs(to - from) >= 2.0f * pi - 1e-4f) {
        fillCircle(centre, radius, paint);
        return;
    }
    scratch_.clear();
    arcPoints(scratch_, centre, {radius, radius}, from, to, segmentsFor(radius * pixelScale(), to - from));
    fillFan(centre, scratch_, paint, false);
}

// The rim may bend inwards, as long as a straight line from the centre to each point of it stays
// within the shape; the fan needs no triangulation then.
void Painter::fillStarShaped(Vec2 centre, std::span<const Vec2> rim, const Paint& paint) {
    fillFan(centre, rim, paint, true);
}

// Fills triangles between the centre and consecutive rim points. With wrap the last point also
// joins the first; without it the gap stays open, as for a pie.
void Painter::fillFan(Vec2 centre, std::span<const Vec2> rim, const Paint& paint, bool wrap) {
    if (rim.size() < 2) return;
    const Vertex c{state_.transform.apply(centre), tinted(paint.at(centre)), {}};
    std::vector<Vec2> px;
    std::vector<Color> colors;
    for (Vec2 p : rim) {
        px.push_back(state_.transform.apply(p));
        colors.push_back(tinted(paint.at(p)));
    }
    const size_t n = px.size();
    for (size_t i = 0; i < (wrap ? n : n - 1); ++i) {
        const size_t j = (i + 1) % n;
        emitTriangle(c, {px[i], colors[i], {}}, {px[j], colors[j], {}});
    }
    if (!antialias_) return;
    if (!wrap) {
        // An open rim (a pie's arc) closes through the centre.
        px.insert(px.begin(), c.position);
        colors.insert(colors.begin(), c.color);
    }
    emitFringe(px, colors, true);
}

void Painter::fillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint) {
    const Vec2 d = b - a;
    // Without a length there is no direction for the caps, and the capsule is just a circle.
    if (d.lengthSquared() < 1e-12f) {
        fillCircle(a, radius, paint);
        return;
    }
    const float angle = std::atan2(d.y, d.x);
    const int n = segmentsFor(radius * pixelScale(), pi);
    scratch_.clear();
    // The outline is two half circles. For a capsule along +x, the arc at b runs from -90 to 90
    // degrees and the one at a from 90 to 270; the jumps between them are the long sides.
    arcPoints(scratch_, b, {radius, radius}, angle - pi * 0.5f, angle + pi * 0.5f, n);
    arcPoints(scratch_, a, {radius, radius}, angle + pi * 0.5f, angle + pi * 1.5f, n);
    fillLocalConvex(scratch_, paint);
}

void Painter::fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint) {
    const Vec2 pts[3] = {a, b, c};
    fillLocalConvex(pts, paint);
}

void Painter::fillPolygon(std::span<const Vec2> points, const Paint& paint) {
    std::vector<Vec2> local(points.begin(), points.end());
    dedupe(local, nullptr, true, 1e-6f);
    if (local.size() < 3) return;
    // The convex path is cheaper and also gives radial paints their inner rings. A concave polygon
    // is triangulated instead, with the paint sampled at its corners.
    if (isConvex(local)) {
        fillLocalConvex(local, paint);
        return;
    }
    std::vector<Vec2> px;
    std::vector<Color> colors;
    for (Vec2 p : local) {
        px.push_back(state_.transform.apply(p));
        colors.push_back(tinted(paint.at(p)));
    }
    std::vector<int> tris;
    // The result is indices, so triangles sharing a corner also share its position and colour.
    triangulate(px, tris);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto ia = static_cast<size_t>(tris[i]), ib = static_cast<size_t>(tris[i + 1]),
                   ic = static_cast<size_t>(tris[i + 2]);
        emitTriangle({px[ia], colors[ia], {}}, {px[ib], colors[ib], {}}, {px[ic], colors[ic], {}});
    }
    if (antialias_) emitFringe(px, colors, true);
}

// ---- outlines ----

void Painter::strokePath(std::span<const Vec2> points, bool closed, float width, Color color) {
    // Builds a band between two offset copies of the path. Offsets are taken in local units and
    // then transformed, so a stretching transform stretches the width too. Corners are mitred; the
    // ends of an open path are cut square.
    std::vector<Vec2> p(points.begin(), points.end());
    dedupe(p, nullptr, closed, 1e-6f);
    const size_t n = p.size();
    if (n < 2 || width <= 0.0f) return;
    // On a closed path this makes outer the side away from the enclosed area, whatever the
    // winding.
    const float orient = closed && signedArea(p) < 0.0f ? -1.0f : 1.0f;
    auto normalOf = [&](Vec2 from, Vec2 to) {
        const Vec2 e = normalized(to - from);
        return Vec2{e.y, -e.x} * orient;
    };
    std::vector<Vec2> inner(n), outer(n);
    const float half = width * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 m;
        if (!closed && i == 0) {
            m = normalOf(p[0], p[1]);
        } else if (!closed && i == n - 1) {
            m = normalOf(p[n - 2], p[n - 1]);
        } else {
            const Vec2 n0 = normalOf(p[(i + n - 1) % n], p[i]), n1 = normalOf(p[i], p[(i + 1) % n]);
            m = normalized(n0 + n1);
            // The normalized sum has length one, or zero where the path turns straight back; in
            // that case the incoming normal serves alone.
            if (m.lengthSquared() < 0.5f) m = n0;
            // Lengthens the offset at a corner so that the band keeps its width along both edges,
            // up to about 2.9 times the half width.
            m = m * (1.0f / std::max(dot(m, n0), 0.34f));
        }
        inner[i] = state_.transform.apply(p[i] - m * half);
        outer[i] = state_.transform.apply(p[i] + m * half);
    }
    Color c = tinted(color);
    const float pixelWidth = width * pixelScale();
    // Below one pixel the alpha drops with the width: 0.25 pixels leaves a quarter of it.
    if (pixelWidth < 1.0f) c.a *= std::max(pixelWidth, 0.0f);
    const size_t quads = closed ? n : n - 1;
    for (size_t i = 0; i < quads; ++i) {
        const size_t j = (i + 1) % n;
        emitTriangle({inner[i], c, {}}, {inner[j], c, {}}, {outer[j], c, {}});
        emitTriangle({inner[i], c, {}}, {outer[j], c, {}}, {outer[i], c, {}});
    }
    if (!antialias_) return;
    std::vector<Vec2> outerFringe(n), innerFringe(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 across = normalized(outer[i] - inner[i]);
        // At a mitred corner the band is longer across than the stroke is wide, by 1.41 at a right
        // angle. The fringe grows by the same ratio, held between 1 and 3, so the fade looks
        // equally wide along the edges.
        const float stretch = std::min((outer[i] - inner[i]).length() / std::max(pixelWidth, 1e-3f), 3.0f);
        outerFringe[i] = outer[i] + across * (fringeWidth * std::max(stretch, 1.0f));
        innerFringe[i] = inner[i] - across * (fringeWidth * std::max(stretch, 1.0f));
    }
    std::vector<Color> colors(n, c);
    if (closed) {
        emitQuadStrip(outer, outerFringe, colors, true);
        emitQuadStrip(inner, innerFringe, colors, true);
    } else {
        emitQuadStrip(outer, outerFringe, colors, false);
        emitQuadStrip(inner, innerFringe, colors, false);
    }
}

void Painter::strokeCircle(Vec2 centre, float radius, float width, Color color) {
    strokeEllipse(centre, {radius, radius}, width, color);
}

void Painter::strokeEllipse(Vec2 centre, Vec2 radii, float width, Color color, float rotation) {
    // Counted for the outer edge of the stroke, where a chord strays furthest from the curve.
    const int n = segmentsFor((std::max(radii.x, radii.y) + width * 0.5f) * pixelScale(), 2.0f * pi);
    std::vector<Vec2> pts;
    arcPoints(pts, centre, radii, 0.0f, 2.0f * pi * (1.0f - 1.0f / static_cast<float>(n)), n - 1, rotation);
    strokePath(pts, true, width, color);
}

void Painter::strokeRoundedRect(Vec2 centre, Vec2 halfSize, float radius, float width, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const int n = std::max(2, segmentsFor(radius * pixelScale(), pi * 0.5f));
    const Vec2 inner{halfSize.x - radius, halfSize.y - radius};
    std::vector<Vec2> pts;
    // With a radius of zero each arc repeats a single corner; strokePath drops the repeats and
    // leaves a plain rectangle with mitred corners.
    arcPoints(pts, centre + Vec2{inner.x, inner.y}, {radius, radius}, 0.0f, pi * 0.5f, n);
    arcPoints(pts, centre + Vec2{-inner.x, inner.y}, {radius, radius}, pi * 0.5f, pi, n);
    arcPoints(pts, centre + Vec2{-inner.x, -inner.y}, {radius, radius}, pi, pi * 1.5f, n);
    arcPoints(pts, centre + Vec2{inner.x, -inner.y}, {radius, radius}, pi * 1.5f, pi * 2.0f, n);
    strokePath(pts, true, width, color);
}

// Drawn as a polyline rather than by strokePath, so its joins and its minimum pixel width apply,
// and the ends follow the default cap setting of LineStyle.
void Painter::strokeArc(Vec2 centre, float radius, float from, float to, float width, Color color) {
    std::vector<Vec2> pts;
    arcPoints(pts, centre, {radius, radius}, from, to, segmentsFor(radius * pixelScale(), to - from));
    LineStyle style;
    style.startWidth = style.endWidth = width;
    style.startColor = style.endColor = color;
    polyline(pts, style);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 pts[2] = {a, b};
    LineStyle style;
    style.startWidth = style.endWidth = width;
    style.startColor = style.endColor = color;
    polyline(pts, style);
}

// ---- polylines ----

void Painter::discPixels(Vec2 centre, float radius, Color color) {
    // Works in pixels with a colour that is already tinted, so neither transform nor tint is
    // applied here. polylineSolid uses it for caps, sharp corners and single dots.
    const int n = segmentsFor(radius, 2.0f * pi);
    std::vector<Vec2> pts;
    std::vector<Color> colors(static_cast<size_t>(n), color);
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    fillConvexPixels(pts, colors, true);
}

// Turns the points into matching arrays of pixel position, half width, colour and distance, leaves
// out points that add nothing, then draws the result whole or cut into dashes.
void Painter::polyline(std::span<const Vec2> points, const LineStyle& style) {
    if (points.empty()) return;
    // Widths and colours follow the fraction of the length travelled, as a trail's gradient does.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + distance(points[i - 1], points[i]);
    const float total = along.back();
    const float toPixels = pixelScale();
    std::vector<Vec2> px;
    std::vector<float> half;
    std::vector<Color> colors;
    std::vector<float> lengthAt;
    std::vector<Vec2> all(points.size());
    for (size_t i = 0; i < points.size(); ++i) all[i] = state_.transform.apply(points[i]);
    // A point the line would pass within a fraction of a pixel of anyway is left out (long, finely
    // sampled strokes): fewer joins, the same picture. Dashes keep every point for their lengths.
    const bool simplify = style.dashLength <= 0.0f && !style.closed;
    size_t kept = 0;
    // Tells whether the chord from the last kept point to next can stand for everything between.
    // Each skipped point must lie within 0.15 pixels of it.
    auto straightEnough = [&](size_t next) {
        const Vec2 a = all[kept], chord = all[next] - a;
        const float len = chord.length();
        if (len < 1e-6f) return true;
        for (size_t j = kept + 1; j < next; ++j) {
            if (std::fabs(cross(chord, all[j] - a)) / len > curveTolerance * 0.5f) return false;
            const float projected = dot(all[j] - a, chord);
            // A point that projects outside the chord means the line went past an end and came
            // back; leaving it out would cut that excursion off.
            if (projected < 0.0f || projected > len * len) return false;
        }
        return true;
    };
    // Each test looks back over the whole skipped run, so without this cap the work on a long
    // straight line would grow with the square of its points.
    constexpr size_t longestRun = 24;
    for (size_t i = 0; i < points.size(); ++i) {
        // A line without length uses the start width and colour throughout.
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        const Vec2 p = all[i];
        // Skips points within 0.05 pixels of the last kept one. The final point is exempt here and
        // below, so the line reaches its true end with its end width and colour.
        if (!px.empty() && (p - px.back()).lengthSquared() < 0.0025f && i + 1 < points.size()) continue;
        if (simplify && !px.empty() && i + 1 < points.size() && i - kept < longestRun &&
            straightEnough(i + 1))
            continue;
        // Must move together with the arrays, because the next straightness test starts from this
        // point.
        kept = i;
        px.push_back(p);
        half.push_back(std::max(lerp(style.startWidth, style.endWidth, t), 0.0f) * toPixels * 0.5f);
        colors.push_back(tinted(lerp(style.startColor, style.endColor, t)));
        lengthAt.push_back(along[i] * toPixels);
    }
    if (style.dashLength <= 0.0f) {
        polylineSolid(px, half, colors, style.closed, style.roundCaps);
        return;
    }
    // Dashes: pieces of dashLength, gaps as long, cut along the pixel length.
    const float dash = style.dashLength * toPixels;
    // The dash being collected. It outlives a segment, so a dash that runs round a corner is drawn
    // as one piece with a proper join.
    std::vector<Vec2> piece;
    std::vector<float> pieceHalf;
    std::vector<Color> pieceColors;
    auto flushPiece = [&] {
        if (!piece.empty()) polylineSolid(piece, pieceHalf, pieceColors, false, style.roundCaps);
        piece.clear();
        pieceHalf.clear();
        pieceColors.clear();
    };
    for (size_t i = 0; i + 1 < px.size(); ++i) {
        const float l0 = lengthAt[i], l1 = lengthAt[i + 1];
        float l = l0;
        while (l < l1) {
            // Position within a period of one dash and one gap. With dash = 10, l = 23 has phase
            // 3, inside a dash that ends at 30, while l = 34 has phase 14, in a gap that ends at
            // 40.
            const float phase = std::fmod(l, 2.0f * dash);
            const bool on = phase < dash;
            // Steps to the end of the dash or gap, or to the end of the segment if that comes
            // first.
            const float next = std::min(l1, l + (on ? dash - phase : 2.0f * dash - phase));
            if (on) {
                const float ta = (l - l0) / std::max(l1 - l0, 1e-6f),
                            tb = (next - l0) / std::max(l1 - l0, 1e-6f);
                // Only a new dash needs its start point; one carried over from the previous
                // segment already ends there.
                if (piece.empty()) {
                    piece.push_back(lerp(px[i], px[i + 1], ta));
                    pieceHalf.push_back(lerp(half[i], half[i + 1], ta));
                    pieceColors.push_back(lerp(colors[i], colors[i + 1], ta));
                }
                piece.push_back(lerp(px[i], px[i + 1], tb));
                pieceHalf.push_back(lerp(half[i], half[i + 1], tb));
                pieceColors.push_back(lerp(colors[i], colors[i + 1], tb));
                // The dash is complete if it stops within the segment, or if its end falls on the
                // segment's end within rounding. Otherwise it stays open for the next segment.
                if (next < l1 || std::fmod(next, 2.0f * dash) >= dash - 1e-3f) flushPiece();
            }
            // The small nudge steps over the boundary, so that rounding does not find the same
            // dash or gap again.
            l = next + 1e-4f;
        }
    }
    // The line may stop in the middle of a dash, which is still waiting to be drawn.
    flushPiece();
}

// Draws a line whose points, half widths and colours are in pixels and already tinted; the three
// spans run in parallel, one entry for each point.
void Painter::polylineSolid(std::span<const Vec2> px, std::span<const float> halfWidths,
                            std::span<const Color> colors, bool closed, bool roundCaps) {
    const size_t n = px.size();
    if (n == 0) return;
    auto visible = [](Color c, float h) {
        // Lines thinner than a pixel keep a pixel's width and fade instead, so they neither vanish nor alias.
        if (h < 0.5f) c.a *= std::max(h * 2.0f, 0.0f);
        return c;
    };
    if (n == 1) {
        // A single point has no direction, so it shows as a dot with round caps and not at all
        // without them.
        if (roundCaps) discPixels(px[0], std::max(halfWidths[0], 0.5f), visible(colors[0], halfWidths[0]));
        return;
    }
    const size_t segments = closed ? n : n - 1;
    auto normalOf = [&](size_t seg) {
        const Vec2 d = normalized(px[(seg + 1) % n] - px[seg]);
        return Vec2{-d.y, d.x};
    };
    // The line is one strip with mitred joins where it bends gently; at a sharp bend the strip is cut and a
    // disc rounds the corner. Each strip vertex: left and right edge, and their fringes.
    using Edge = PolylineEdge;
    // A member buffer reused between calls; it has to be cleared before the walk starts.
    std::vector<Edge>& strip = stripEdges_;
    auto edgeAt = [&](size_t i, Vec2 normal, float miter) {
        // The geometry uses at least half a pixel each side, while visible gets the real half
        // width: 0.2 is drawn as 0.5 with 40 percent of its alpha.
        const float h = std::max(halfWidths[i], 0.5f);
        const Vec2 off = normal * (h * miter);
        const Vec2 fringe = normal * (fringeWidth * miter);
        return Edge{px[i] + off, px[i] - off, px[i] + off + fringe, px[i] - off - fringe,
                    visible(colors[i], halfWidths[i])};
    };
    auto flushStrip = [&] {
        // Joins neighbouring edges with two triangles for the body and, with anti-aliasing, two
        // more for the fade on each side. A strip of one edge draws nothing.
        for (size_t k = 0; k + 1 < strip.size(); ++k) {
            const Edge& e0 = strip[k];
            const Edge& e1 = strip[k + 1];
            emitTriangle({e0.left, e0.color, {}}, {e1.left, e1.color, {}}, {e1.right, e1.color, {}});
            emitTriangle({e0.left, e0.color, {}}, {e1.right, e1.color, {}}, {e0.right, e0.color, {}});
            if (!antialias_) continue;
            const Color t0 = withAlpha(e0.color, 0.0f), t1 = withAlpha(e1.color, 0.0f);
            emitTriangle({e0.left, e0.color, {}}, {e0.leftFringe, t0, {}}, {e1.leftFringe, t1, {}});
            emitTriangle({e0.left, e0.color, {}}, {e1.leftFringe, t1, {}}, {e1.left, e1.color, {}});
            emitTriangle({e0.right, e0.color, {}}, {e1.right, e1.color, {}}, {e1.rightFringe, t1, {}});
            emitTriangle({e0.right, e0.color, {}}, {e1.rightFringe, t1, {}}, {e0.rightFringe, t0, {}});
        }
        strip.clear();
    };
    constexpr float sharpTurn = 0.7f;  // radians; gentler bends are mitred
    strip.clear();
    for (size_t seg = 0; seg < segments; ++seg) {
        const size_t i = seg, j = (seg + 1) % n;
        const Vec2 nrm = normalOf(seg);
        // Needed at the start and after a cut; otherwise the strip goes on from the mitred edge
        // that the previous segment left.
        if (strip.empty()) strip.push_back(edgeAt(i, nrm, 1.0f));
        const bool last = seg + 1 == segments;
        if (last && !closed) {
            strip.push_back(edgeAt(j, nrm, 1.0f));
            break;
        }
        const Vec2 next = normalOf((seg + 1) % segments);
        const float turn = std::acos(std::clamp(dot(nrm, next), -1.0f, 1.0f));
        // The closing corner is not mitred even when gentle, because the first edge of the line
        // was already laid down square to its own segment.
        if (turn < sharpTurn && !(last && closed)) {
            const Vec2 m = normalized(nrm + next);
            // dot(m, nrm) is the cosine of half the turn, so the edge grows just enough to keep
            // the width: a turn of 0.6 radians gives a factor of 1.05.
            strip.push_back(edgeAt(j, m, 1.0f / std::max(dot(m, nrm), 0.5f)));
        } else {
            strip.push_back(edgeAt(j, nrm, 1.0f));
            flushStrip();
            const float h = std::max(halfWidths[j], 0.5f);
            // turn * h approximates the gap left on the outside of the bend. Up to 0.35 pixels it
            // would not show, so thin lines and an almost straight closing corner get no disc.
            if (turn * h > 0.35f) discPixels(px[j], h, visible(colors[j], halfWidths[j]));
        }
    }
    flushStrip();
    if (!closed && roundCaps) {
        discPixels(px[0], std::max(halfWidths[0], 0.5f), visible(colors[0], halfWidths[0]));
        discPixels(px[n - 1], std::max(halfWidths[n - 1], 0.5f), visible(colors[n - 1], halfWidths[n - 1]));
    }
}

// ---- textures and text ----

void Painter::drawTexture(SDL_Texture* texture, Vec2 min, Vec2 max, Color color, const PixelRuns* runs) {
    if (!texture) return;
    // An image upright at its own size on whole pixels (a label, most of the time) is copied rather than
    // filled as two triangles: the same pixels, several times cheaper on the software renderer.
    const Affine& t = state_.transform;
    int w = 0, h = 0;
    if (clips_.empty() && t.b == 0.0f && t.c == 0.0f &&
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) {
        // Local y points up while image rows run down, so max.y belongs to the top left corner of
        // the image.
        const Vec2 tl = t.apply({min.x, max.y}), br = t.apply({max.x, min.y});
        const Vec2 corner{std::round(tl.x), std::round(tl.y)};
        constexpr float slack = 0.01f;  // pixels
        // Demands the texture's own size to within the slack. A mirrored image fails as well,
        // since its difference has the opposite sign.
        if (std::fabs(br.x - tl.x - static_cast<float>(w)) < slack &&
            std::fabs(br.y - tl.y - static_cast<float>(h)) < slack && std::fabs(tl.x - corner.x) < slack &&
            std::fabs(tl.y - corner.y) < slack) {
            copyTexture(texture, Affine::translation(corner), w, h, color, runs);
            return;
        }
    }
    // Scaled, turned or clipped images become two textured triangles, with v running from 0 at
    // max.y to 1 at min.y.
    useTexture(texture);
    const Color c = tinted(color);
    const Vertex tl{state_.transform.apply({min.x, max.y}), c, {0.0f, 0.0f}};
    const Vertex tr{state_.transform.apply({max.x, max.y}), c, {1.0f, 0.0f}};
    const Vertex br{state_.transform.apply({max.x, min.y}), c, {1.0f, 1.0f}};
    const Vertex bl{state_.transform.apply({min.x, min.y}), c, {0.0f, 1.0f}};
    emitTriangle(tl, tr, br);
    emitTriangle(tl, br, bl);
    // Shapes do not choose a texture themselves, so it must be reset here; the reset also draws
    // the queued quad.
    useTexture(nullptr);
}

// Here m maps image pixels, with y down from the top left, directly to target pixels; the
// painter's transform is not applied, only its tint.
void Painter::copyTexture(SDL_Texture* texture, const Affine& m, int width, int height, Color color,
                          const PixelRuns* runs) {
    if (!texture) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float det = m.determinant();
    // Turns and mirrors keep lengths: both columns of unit length, at right angles.
    const bool rigid = std::fabs(std::hypot(m.a, m.b) - 1.0f) < 1e-3f &&
                       std::fabs(std::hypot(m.c, m.d) - 1.0f) < 1e-3f &&
                       std::fabs(m.a * m.c + m.b * m.d) < 1e-3f;
    // SDL's copy calls neither stretch along slanted axes nor clip to a polygon, so those cases go
    // through the triangle path.
    if (!clips_.empty() || !rigid) {
        const Color c = tinted(color);
        useTexture(texture);
        const Vertex tl{m.apply({0.0f, 0.0f}), c, {0.0f, 0.0f}};
        const Vertex tr{m.apply({w, 0.0f}), c, {1.0f, 0.0f}};
        const Vertex br{m.apply({w, h}), c, {1.0f, 1.0f}};
        const Vertex bl{m.apply({0.0f, h}), c, {0.0f, 1.0f}};
        emitTriangle(tl, tr, br);
        emitTriangle(tl, br, bl);
        useTexture(nullptr);
        return;
    }
    // The copy bypasses the batch, so earlier triangles are sent first to stay beneath the image.
    flush();
    const SDL_Color sc = toSdl(tinted(color));
    // Colour and alpha modulation stay on the texture after a draw, so they are set afresh before
    // each copy.
    SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(texture, sc.a);
    // Counts a copy like the quad it replaces, so the total does not depend on the path taken.
    triangles_ += 2;
    if (m.a == 1.0f && m.d == 1.0f && m.b == 0.0f && m.c == 0.0f) {
        const SDL_Rect dst{static_cast<int>(std::lround(m.tx)), static_cast<int>(std::lround(m.ty)), width,
                           height};
        // Runs are copied pixel for pixel without scaling, so their size must match the
        // destination exactly.
        if (runs && softwareTarget_ && runs->width() == width && runs->height() == height) {
            // Everything queued lands first, then the image goes straight into the target's pixels.
            SDL_RenderFlush(renderer_);
            runs->copyTo(softwareTarget_, dst.x, dst.y, sc);
            return;
        }
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        return;
    }
    // SDL mirrors the image first, then turns it clockwise on screen about its centre.
    const bool mirrored = det < 0.0f;
    // Multiplying by the mirror x -> w - x cancels the flip in m and leaves a pure turn, whose
    // angle can be read from its first column.
    const Affine turn = mirrored ? m * Affine{-1.0f, 0.0f, 0.0f, 1.0f, w, 0.0f} : m;
    // With y pointing down, a positive angle is clockwise, as SDL expects: a = 0 and b = 1 give 90
    // degrees.
    const double degrees = std::atan2(turn.b, turn.a) * 180.0 / 3.14159265358979323846;
    const Vec2 centre = m.apply({w * 0.5f, h * 0.5f});
    // The unturned box around the final centre. The null pivot below makes SDL turn it about that
    // centre.
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// Draws cached text hanging down from topLeft and returns the size of the fill in local units,
// without the outline. When the cache has no image nothing is drawn and the size is zero.
Vec2 Painter::drawText(const std::string& text, const TextStyle& style, Vec2 topLeft, float localPerPixel,
                       Color color, Color outlineColor) {
    const TextImage* image = text_->image(text, style);
    if (!image) return {};
    const Vec2 size{static_cast<float>(image->width) * localPerPixel,
                    static_cast<float>(image->height) * localPerPixel};
    // The outline goes first so that the fill covers its inside. Its image is larger by
    // outlinePixels on each side: 2 pixels at 0.01 units per pixel move its edges out by 0.02.
    if (image->outline && outlineColor.a > 0.0f) {
        const float o = static_cast<float>(image->outlinePixels) * localPerPixel;
        drawTexture(image->outline, {topLeft.x - o, topLeft.y - size.y - o},
                    {topLeft.x + size.x + o, topLeft.y + o}, outlineColor, image->outlineRuns.get());
    }
    drawTexture(image->fill, {topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}, color,
                image->fillRuns.get());
    return size;
}

}  // namespace pawline
