/*
 * Puts images and text on the target by the cheapest route that fits. Text is looked up in the
 * text cache and drawn as an outline image, then a fill image; an image that is unclipped and
 * keeps its size becomes a copy, and the rest become two textured triangles in the batch. A copy
 * is not batched, so the queue is flushed before it to keep the drawing order. Colours pass
 * through the current tint on both routes.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/painter_geometry.h"
#include "platform/render/pixel_runs.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

namespace pawline {

using namespace painter_geometry;

// ---- textures and text ----

void Painter::drawTexture(SDL_Texture* texture, Vec2 min, Vec2 max, Color color, const PixelRuns* runs) {
    if (!texture) return;
    // An image upright at its own size on whole pixels (a label, most of the time) is copied rather than
    // filled as two triangles: the same pixels, several times cheaper on the software renderer.
    const Affine& t = state_.transform;
    int w = 0, h = 0;
    // The copies do not apply the clip polygons, so a clipped image takes the triangles, as does
    // one that is turned or sheared (b or c not zero).
    if (clips_.empty() && t.b == 0.0f && t.c == 0.0f &&
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) {
        const Vec2 tl = t.apply({min.x, max.y}), br = t.apply({max.x, min.y});
        const Vec2 corner{std::round(tl.x), std::round(tl.y)};
        constexpr float slack = 0.01f;  // pixels
        // A label 120 pixels wide from x = 40.004 to 160.004 matches its width and lies 0.004 off
        // a whole pixel, so it is copied to 40. From 40.3 it stays as triangles, which keep the
        // fraction. A flipped image fails the size test because its difference is -w or -h.
        if (std::fabs(br.x - tl.x - static_cast<float>(w)) < slack &&
            std::fabs(br.y - tl.y - static_cast<float>(h)) < slack && std::fabs(tl.x - corner.x) < slack &&
            std::fabs(tl.y - corner.y) < slack) {
            copyTexture(texture, Affine::translation(corner), w, h, color, runs);
            return;
        }
    }
    useTexture(texture);
    const Color c = tinted(color);
    const Vertex tl{state_.transform.apply({min.x, max.y}), c, {0.0f, 0.0f}};
    const Vertex tr{state_.transform.apply({max.x, max.y}), c, {1.0f, 0.0f}};
    const Vertex br{state_.transform.apply({max.x, min.y}), c, {1.0f, 1.0f}};
    const Vertex bl{state_.transform.apply({min.x, min.y}), c, {0.0f, 1.0f}};
    emitTriangle(tl, tr, br);
    emitTriangle(tl, br, bl);
    useTexture(nullptr);
}

void Painter::copyTexture(SDL_Texture* texture, const Affine& m, int width, int height, Color color,
                          const PixelRuns* runs) {
    if (!texture) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Only the sign is used, to spot a mirror. A stretch by 2 and 0.5 also has determinant 1, so
    // the lengths are checked on the columns.
    const float det = m.determinant();
    // Turns and mirrors keep lengths: both columns of unit length, at right angles.
    const bool rigid = std::fabs(std::hypot(m.a, m.b) - 1.0f) < 1e-3f &&
                       std::fabs(std::hypot(m.c, m.d) - 1.0f) < 1e-3f &&
                       std::fabs(m.a * m.c + m.b * m.d) < 1e-3f;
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
    flush();
    const SDL_Color sc = toSdl(tinted(color));
    // SDL keeps these on the texture, so they are set again for each copy.
    SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(texture, sc.a);
    triangles_ += 2;
    if (m.a == 1.0f && m.d == 1.0f && m.b == 0.0f && m.c == 0.0f) {
        const SDL_Rect dst{static_cast<int>(std::lround(m.tx)), static_cast<int>(std::lround(m.ty)), width,
                           height};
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
    // Mirroring the image first (x becomes w - x) cancels the mirror in m and leaves a pure turn
    // for atan2. For a plain left-right mirror the result is 0 degrees plus the flip; m itself
    // would give 180 and put the image upside down.
    const Affine turn = mirrored ? m * Affine{-1.0f, 0.0f, 0.0f, 1.0f, w, 0.0f} : m;
    const double degrees = std::atan2(turn.b, turn.a) * 180.0 / 3.14159265358979323846;
    const Vec2 centre = m.apply({w * 0.5f, h * 0.5f});
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

Vec2 Painter::drawText(const std::string& text, const TextStyle& style, Vec2 topLeft, float localPerPixel,
                       Color color, Color outlineColor) {
    const TextImage* image = text_->image(text, style);
    if (!image) return {};
    const Vec2 size{static_cast<float>(image->width) * localPerPixel,
                    static_cast<float>(image->height) * localPerPixel};
    // The outline goes first so that the fill covers its middle. Its rectangle is larger by o on
    // each side: 2 outline pixels at 0.5 units per pixel reach 1 unit beyond the fill. The
    // returned size leaves that margin out.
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
