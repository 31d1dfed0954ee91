/*
 * Turns shapes in local coordinates into triangles in target pixels and hands them to SDL in
 * batches. Fills transform and tint their points, then pass through emitTriangle, which cuts
 * against the top clip if there is one and appends to shared vertex and index lists. flush draws
 * those lists with one texture and one blend mode, so a change of either has to flush first to
 * keep the drawing order. A flat rectangle on whole pixels can bypass the triangles and go
 * straight into a software surface. A frame starts with begin and ends with flush.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter_geometry.h"
#include "platform/render/pixel_runs.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

namespace pawline {

using namespace painter_geometry;

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer), text_(std::make_unique<TextCache>(renderer)) {
    SDL_RendererInfo info;
    // SDL's software renderer blends each triangle through a temporary surface; opaque triangles drawn
    // without blending are written straight to the target, several times faster.
    splitOpaque_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() = default;

// The surface must be the one the renderer draws into, because fillPixelRect writes to its pixels
// directly. Null turns that path off.
void Painter::setSoftwareTarget(SDL_Surface* surface) {
    softwareTarget_ = surface;
    text_->keepRuns(surface != nullptr);
}

void Painter::useSpriteCache(bool on) {
    if (!on) {
        // Queued triangles may still use the cache's textures, so they are drawn before it goes.
        flush();
        sprites_.reset();
    } else if (!sprites_) {
        sprites_ = std::make_unique<SpriteCache>(renderer_);
    }
}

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
        // This mode governs untextured triangles; for textured ones SDL uses the texture's own
        // blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, opaqueBatch_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        triangles_ += indices_.size() / 3;
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::save() {
    stack_.push_back(state_);
    // The clip depth is noted in the saved copy, so restore can drop clips pushed since: saved
    // with one clip and two more pushed, it goes back to one. Clips popped below that depth are
    // not brought back.
    stack_.back().clipDepth = clips_.size();
}

void Painter::restore() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
    clips_.resize(std::min(clips_.size(), state_.clipDepth));
}

void Painter::multiplyTint(Color tint) {
    state_.tint = multiply(state_.tint, tint);
}

Color Painter::tinted(Color c) const {
    return multiply(c, state_.tint);
}

// The polygon is fixed in target pixels here, so later transform changes do not move it. It must
// be convex. Intersecting it with the clip below lets emitClipped test against the top entry
// alone.
void Painter::pushClip(std::span<const Vec2> convexPolygon) {
    std::vector<Vec2> px;
    px.reserve(convexPolygon.size());
    for (Vec2 p : convexPolygon) px.push_back(state_.transform.apply(p));
    // A mirroring transform, such as a y flip, reverses the winding. emitClipped counts the
    // non-negative side of each edge as inside, so the winding has to be positive.
    if (signedArea(px) < 0.0f) std::reverse(px.begin(), px.end());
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

void Painter::emitTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (splitOpaque_) {
        // On a software renderer a batch is either all opaque or all blended. Drawing opaque,
        // translucent, opaque therefore makes three batches, which keeps the overlap right.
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
    // Checked before base is taken, so a shape's vertices and indices stay in one batch; the batch
    // may pass the limit by one shape.
    if (vertices_.size() > batchVertexLimit) flush();
    const int base = static_cast<int>(vertices_.size());
    pushVertex(a);
    pushVertex(b);
    pushVertex(c);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Cuts the triangle by one clip edge at a time, each pass feeding the next through the two reused
// buffers. What is left is convex and is drawn as a fan: five corners give three triangles.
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
            // The edge is crossed where the signed distance reaches zero: with dc = 3 and dn = -1,
            // the new vertex lies 0.75 of the way from cur to nxt.
            if ((dc >= 0.0f) != (dn >= 0.0f)) out.push_back(mix(cur, nxt, dc / (dc - dn)));
        }
        poly.swap(out);
    }
    if (poly.size() < 3) return;
    if (vertices_.size() > batchVertexLimit) flush();
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : poly) pushVertex(v);
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void Painter::emitQuadStrip(std::span<const Vec2> inner, std::span<const Vec2> outer,
                            std::span<const Color> colors, bool closed) {
    // inner carries the colours, outer fades to transparent.
    const size_t n = inner.size();
    // Four points make four quads when closed and three when open. The count is unsigned, so an
    // open strip must not be empty; emitFringe returns early below two points.
    const size_t quads = closed ? n : n - 1;
    for (size_t i = 0; i < quads; ++i) {
        const size_t j = (i + 1) % n;
        const Vertex a{inner[i], colors[i], {}}, b{inner[j], colors[j], {}};
        const Vertex c{outer[j], withAlpha(colors[j], 0.0f), {}}, d{outer[i], withAlpha(colors[i], 0.0f), {}};
        emitTriangle(a, b, c);
        emitTriangle(a, c, d);
    }
}

// Softens an outline by adding a thin band outside it that fades to transparent. The sign of the
// area tells which side is outside, so either winding works.
void Painter::emitFringe(std::span<const Vec2> px, std::span<const Color> colors, bool closed) {
    const size_t n = px.size();
    if (n < 2) return;
    const float orient = signedArea(px) >= 0.0f ? 1.0f : -1.0f;
    auto outward = [&](Vec2 from, Vec2 to) {
        const Vec2 e = normalized(to - from);
        return Vec2{e.y, -e.x} * orient;
    };
    std::vector<Vec2>& outer = fringe_;
    outer.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = px[(i + n - 1) % n], cur = px[i], next = px[(i + 1) % n];
        const Vec2 n0 = outward(prev, cur), n1 = outward(cur, next);
        Vec2 m = n0 + n1;
        // Opposite normals cancel where the outline doubles back, leaving no direction to
        // normalize.
        if (m.lengthSquared() < 1e-6f) {
            m = n0;
        } else {
            m = normalized(m);
            const float cosHalf = std::max(dot(m, n0), 0.34f);  // keeps spikes of sharp corners short
            // Lengthens the corner offset so that the band keeps its width along both sides: at a
            // right angle cosHalf is about 0.707 and the offset 1.41 widths. The floor of 0.34
            // caps it near 2.94.
            m = m * (1.0f / cosHalf);
        }
        outer[i] = cur + m * fringeWidth;
    }
    emitQuadStrip(px, outer, colors, closed);
}

void Painter::fillConvexPixels(std::span<const Vec2> points, std::span<const Color> colors, bool aa) {
    std::vector<Vec2>& p = convexPx_;
    std::vector<Color>& c = convexColors_;
    p.assign(points.begin(), points.end());
    c.assign(colors.begin(), colors.end());
    // Works on copies because dedupe edits both lists. Coincident neighbours would leave
    // emitFringe with an edge of no direction.
    dedupe(p, &c, true, 0.01f);
    if (p.size() < 3) return;
    if (fillPixelRect(p, c)) {
        if (aa && antialias_) emitFringe(p, c, true);
        return;
    }
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        emitTriangle({p[0], c[0], {}}, {p[i], c[i], {}}, {p[i + 1], c[i + 1], {}});
    }
    if (aa && antialias_) emitFringe(p, c, true);
}

bool Painter::fillPixelRect(std::span<const Vec2> p, std::span<const Color> c) {
    // A shade over the screen, a bar, a panel's flat back: one colour on a rectangle of whole pixels is
    // filled straight into a software target's pixels, where SDL's triangles cost a full pass per pixel.
    if (!softwareTarget_ || !clips_.empty() || p.size() != 4) return false;
    for (const Color& k : c)
        if (k != c[0]) return false;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % 4];
        // Every corner must be within 0.01 of a whole pixel and every side exactly horizontal or
        // vertical; otherwise the triangles are used.
        if (!whole(a.x) || !whole(a.y) || (a.x != b.x && a.y != b.y)) return false;
    }
    const float x0 = std::round(std::min({p[0].x, p[1].x, p[2].x, p[3].x}));
    const float x1 = std::round(std::max({p[0].x, p[1].x, p[2].x, p[3].x}));
    const float y0 = std::round(std::min({p[0].y, p[1].y, p[2].y, p[3].y}));
    const float y1 = std::round(std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
    // Converting a float outside int's range is undefined, so far-off corners are clamped first.
    auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const SDL_Rect rect{clampToInt(x0), clampToInt(y0), clampToInt(x1) - clampToInt(x0),
                        clampToInt(y1) - clampToInt(y0)};
    if (rect.w <= 0 || rect.h <= 0) return false;
    // What is queued lands first, so the fill keeps its place in the drawing order.
    flush();
    // SDL may hold back the geometry that flush gave it; this makes it reach the surface before
    // the pixels are written.
    SDL_RenderFlush(renderer_);
    const SDL_Color k = toSdl(c[0]);
    fillBlended(softwareTarget_, rect,
                (Uint32{k.a} << 24) | (Uint32{k.r} << 16) | (Uint32{k.g} << 8) | Uint32{k.b});
    // Counted as the two triangles the ordinary path would have used.
    triangles_ += 2;
    return true;
}

void Painter::fillLocalConvex(std::span<const Vec2> points, const Paint& paint) {
    if (paint.kind == Paint::Kind::radial && points.size() >= 3) {
        fillRadial(points, paint);
        return;
    }
    scratchPx_.clear();
    scratchColors_.clear();
    for (Vec2 p : points) {
        scratchPx_.push_back(state_.transform.apply(p));
        // The paint is sampled at the untransformed point, since gradients are given in the
        // shape's own coordinates.
        scratchColors_.push_back(tinted(paint.at(p)));
    }
    fillConvexPixels(scratchPx_, scratchColors_, true);
}

void Painter::fillRadial(std::span<const Vec2> points, const Paint& paint) {
    // A radial gradient needs vertices inside the shape: rings between the centre and the rim, so the colour
    // is sampled where it changes.
    Vec2 centre;
    for (Vec2 p : points) centre += p;
    centre = centre / static_cast<float>(points.size());
    constexpr int rings = 3;
    const size_t n = points.size();
    std::vector<Vec2> px((rings + 1) * n);
    std::vector<Color> colors((rings + 1) * n);
    for (int r = 0; r <= rings; ++r) {
        // The rings lie at 0.25, 0.5, 0.75 and 1 of the way from the centre to the outline, so the
        // last one is the shape's own rim. The inner fan and three bands come to 7n triangles, 28
        // for a square, before the fringe.
        const float t = static_cast<float>(r + 1) / static_cast<float>(rings + 1);
        for (size_t i = 0; i < n; ++i) {
            const Vec2 local = lerp(centre, points[i], t);
            px[static_cast<size_t>(r) * n + i] = state_.transform.apply(local);
            colors[static_cast<size_t>(r) * n + i] = tinted(paint.at(local));
        }
    }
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
        const std::span<const Vec2> rim(px.data() + rings * n, n);
        const std::span<const Color> rimColors(colors.data() + rings * n, n);
        emitFringe(rim, rimColors, true);
    }
}

}  // namespace pawline
