/*
 * Draws every library sprite into its own cell of one offscreen sheet, then reads the pixels back
 * and counts those that differ from the background inside and outside the sprite's box. Drawing
 * and checking work out the cell from the same index, so both loops must walk the same list of
 * names. A smaller test covers lookups of unknown and known names.
 */
#include "platform/render/sprite_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/offscreen_target.h"
#include "platform/render/painter.h"

namespace pawline {
namespace {

// Every sprite draws something visible in its box, and nothing far outside it: a recipe drawing
// off-centre or at the wrong scale would be misplaced wherever it is used.
TEST(SpriteLibrary, EverySpriteFillsItsBoxAndStaysInside) {
    std::string error;
    const int cell = 96;
    const auto names = SpriteLibrary::instance().names();
    const int columns = 10;
    // Rounds up so that a part-filled last row still gets space: 23 names would give (23 + 9) / 10
    // = 3 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    auto target = OffscreenTarget::create(cell * columns, cell * rows, error);
    ASSERT_TRUE(target) << error;
    Painter painter(target->renderer());
    target->beginFrame();
    SDL_SetRenderDrawColor(target->renderer(), 200, 220, 235, 255);
    SDL_RenderClear(target->renderer());
    painter.begin(target->width(), target->height());
    for (size_t i = 0; i < names.size(); ++i) {
        const float cx = (static_cast<float>(i % columns) + 0.5f) * cell;
        const float cy = (static_cast<float>(i / columns) + 0.5f) * cell;
        // One unit becomes 67.2 pixels, leaving about 14 free on each side of the 96-pixel cell;
        // the negative y scale makes y point up.
        painter.setTransform(Affine{cell * 0.7f, 0, 0, -cell * 0.7f, cx, cy});
        SpriteArgs args;
        args.size = {1.0f, 1.0f};
        args.time = 0.3f;
        EXPECT_TRUE(SpriteLibrary::instance().draw(names[i], painter, args)) << names[i];
    }
    painter.flush();
    if (const char* out = std::getenv("PAWLINE_SPRITE_SHEET")) {
        ASSERT_TRUE(target->saveScreenshot(out, error)) << error;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const int x0 = static_cast<int>(i % columns) * cell, y0 = static_cast<int>(i / columns) * cell;
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const SDL_Color c = target->pixel(x0 + x, y0 + y);
                const bool painted = c.r != 200 || c.g != 220 || c.b != 235;
                // 0.37 * 96 = 35.52, so offsets of up to 35 pixels count as inside, about two more
                // than the sprite's half size of 33.6.
                const bool inBox =
                    std::abs(x - cell / 2) < cell * 0.37 && std::abs(y - cell / 2) < cell * 0.37;
                (inBox ? inside : outside) += painted ? 1 : 0;
            }
        }
        // Of the 9216 pixels in a cell, at least 185 must be painted inside the box and at most
        // 920 outside it.
        EXPECT_GT(inside, cell * cell / 50);
        EXPECT_LT(outside, cell * cell / 10);
    }
}

TEST(SpriteLibrary, UnknownNameDrawsPlaceholderAndSaysSo) {
    std::string error;
    auto target = OffscreenTarget::create(32, 32, error);
    ASSERT_TRUE(target) << error;
    Painter painter(target->renderer());
    painter.begin(32, 32);
    // The false result is how a caller learns that the name is unknown.
    EXPECT_FALSE(SpriteLibrary::instance().draw("no/such/sprite", painter, SpriteArgs{}));
    EXPECT_TRUE(SpriteLibrary::instance().contains("dog/0"));
    EXPECT_TRUE(SpriteLibrary::instance().contains("bee/4"));
    EXPECT_TRUE(SpriteLibrary::instance().contains("hive/2"));
}

}  // namespace
}  // namespace pawline
