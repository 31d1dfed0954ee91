/*
 * Checks two software pixel routines against SDL's own drawing: PixelRuns::copyTo against
 * SDL_BlitSurface, and fillBlended against SDL_RenderGeometry. Each case paints the same patterned
 * background on two fresh 60 by 40 surfaces, draws on one with the tested routine and on the other
 * with SDL, then takes the largest difference in a single channel over the whole surface.
 * Comparing the whole surface also catches writes outside the drawn area. A difference of 1 is
 * accepted as rounding.
 */
#include "platform/render/pixel_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pawline {
namespace {

// The caller owns the surface and must release it with SDL_FreeSurface. Its pixels are Uint32
// values with alpha in the top byte, then red, green and blue, the layout the shifts below rely
// on.
SDL_Surface* makeSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

// The pitch is in bytes, so the row is found through a byte pointer before x counts whole pixels.
// There is no bounds check: x and y must lie inside the surface.
Uint32& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A sprite-like image: see-through corners, an opaque body, soft edges and every alpha in between.
SDL_Surface* makeImage() {
    SDL_Surface* image = makeSurface(37, 23);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const int dx = x - 18, dy = y - 11;
            const int d2 = dx * dx * 4 + dy * dy * 9;
            // In the middle row (y = 11) x from 4 to 32 is opaque, as 14 * 14 * 4 = 784 is below
            // 900 and 15 * 15 * 4 is not. At x = 0 the sum is 1296, so alpha comes from the
            // pattern: 121.
            Uint32 a = d2 < 900 ? 255u : d2 < 2600 ? static_cast<Uint32>((x * 37 + y * 11) % 256) : 0u;
            if (x > 30 && y > 18) a = 255u;  // an opaque corner at the image's edge
            // x * 7 reaches 252 and y * 11 reaches 242, so both fit their byte; x * y goes up to
            // 792 and has to wrap, or it would spill into green.
            at(image, x, y) = (a << 24) | (static_cast<Uint32>(x * 7) << 16) |
                              (static_cast<Uint32>(y * 11) << 8) | static_cast<Uint32>((x * y) % 256);
        }
    }
    return image;
}

// A background with every colour and a partial alpha somewhere.
void paintBackground(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            at(s, x, y) = (static_cast<Uint32>(200 + (x + y) % 56) << 24) |
                          (static_cast<Uint32>((x * 5) % 256) << 16) |
                          (static_cast<Uint32>((y * 9) % 256) << 8) | static_cast<Uint32>((x * 3 + y) % 256);
}

TEST(PixelRuns, CopiesBlendAsSdlsOwnCopiesDoIncludingTintsAndTheTargetsEdges) {
    SDL_Surface* image = makeImage();
    // PixelRuns takes its row stride in pixels, hence the pitch divided by 4.
    const PixelRuns runs(static_cast<const Uint32*>(image->pixels), image->pitch / 4, image->w, image->h);
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    const struct {
        int x, y;
        SDL_Color mod;
    } cases[] = {
        {10, 8, {255, 255, 255, 255}},   // inside
        {-9, -5, {255, 255, 255, 255}},  // over the top-left corner
        {40, 30, {255, 255, 255, 255}},  // over the bottom-right corner
        {12, 6, {255, 180, 90, 255}},    // a coloured tint
        {-3, 20, {200, 255, 255, 128}},  // a faded one at an edge
        {80, 5, {255, 255, 255, 255}},   // wholly outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + "," + std::to_string(c.y) + " mod " +
                     std::to_string(c.mod.r) + "," + std::to_string(c.mod.g) + "," + std::to_string(c.mod.b) +
                     "," + std::to_string(c.mod.a));
        SDL_Surface* mine = makeSurface(60, 40);
        SDL_Surface* sdls = makeSurface(60, 40);
        paintBackground(mine);
        paintBackground(sdls);
        runs.copyTo(mine, c.x, c.y, c.mod);
        // The tint stays on the shared image between cases, so both mods are set anew each time.
        SDL_SetSurfaceColorMod(image, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetSurfaceAlphaMod(image, c.mod.a);
        // Built afresh for each case because SDL_BlitSurface writes the clipped rectangle back
        // into it.
        SDL_Rect dst{c.x, c.y, image->w, image->h};
        SDL_BlitSurface(image, nullptr, sdls, &dst);
        int worst = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const Uint32 a = at(mine, x, y), b = at(sdls, x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xffu) -
                                                     static_cast<int>((b >> shift) & 0xffu)));
            }
        }
        EXPECT_LE(worst, 1);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdls);
    }
    SDL_FreeSurface(image);
}

TEST(PixelRuns, RectangleFillsBlendAsSdlsTrianglesDo) {
    const struct {
        SDL_Rect rect;
        SDL_Color color;
    } cases[] = {
        {{5, 4, 30, 20}, {20, 10, 40, 150}},      // a shade
        {{-8, -6, 80, 60}, {240, 200, 30, 77}},   // over the whole target and beyond
        {{12, 30, 40, 25}, {90, 160, 220, 255}},  // opaque, over the bottom edge
        {{3, 3, 10, 10}, {255, 255, 255, 1}},     // nearly see-through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rect " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " alpha " +
                     std::to_string(c.color.a));
        SDL_Surface* mine = makeSurface(60, 40);
        SDL_Surface* sdls = makeSurface(60, 40);
        paintBackground(mine);
        paintBackground(sdls);
        const SDL_Color k = c.color;
        // Widened to Uint32 before shifting, since an alpha of 128 or more shifted by 24 would
        // overflow an int. The first case packs to 0x96140A28.
        fillBlended(mine, c.rect,
                    (Uint32{k.a} << 24) | (Uint32{k.r} << 16) | (Uint32{k.g} << 8) | Uint32{k.b});
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
        ASSERT_NE(renderer, nullptr);
        const float x0 = static_cast<float>(c.rect.x), y0 = static_cast<float>(c.rect.y);
        const float x1 = x0 + static_cast<float>(c.rect.w), y1 = y0 + static_cast<float>(c.rect.h);
        const SDL_Vertex v[4] = {{{x0, y0}, k, {}}, {{x1, y0}, k, {}}, {{x1, y1}, k, {}}, {{x0, y1}, k, {}}};
        // Two triangles share the diagonal from corner 0 to corner 2 and together cover the
        // rectangle.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
        // SDL queues render commands, so they must be carried out before the pixels are read.
        SDL_RenderFlush(renderer);
        // The colour channels; the target's own alpha may land a step further, which no screen shows.
        int worst = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                const Uint32 a = at(mine, x, y), b = at(sdls, x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xffu) -
                                                     static_cast<int>((b >> shift) & 0xffu)));
            }
        }
        EXPECT_LE(worst, 1);
        // The renderer draws into sdls, so it goes before that surface does.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdls);
    }
}

}  // namespace
}  // namespace pawline
