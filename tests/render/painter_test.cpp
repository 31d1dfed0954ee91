#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/offscreen_target.h"
#include "platform/render/text_cache.h"

namespace pawline {
namespace {

struct PainterFixture : ::testing::Test {
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Painter> painter;

    void SetUp() override {
        std::string error;
        target = OffscreenTarget::create(100, 100, error);
        ASSERT_TRUE(target) << error;
        painter = std::make_unique<Painter>(target->renderer());
        SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(target->renderer());
        painter->begin(100, 100);
    }
    SDL_Color at(int x, int y) {
        painter->flush();
        return target->pixel(x, y);
    }
};

TEST_F(PainterFixture, FilledShapesCoverTheirInsideOnly) {
    painter->fillCircle({30, 30}, 10, Color{1, 0, 0, 1});
    painter->fillRoundedRect({70, 70}, {10, 5}, 3, Color{0, 1, 0, 1});
    EXPECT_EQ(at(30, 30).r, 255);
    EXPECT_EQ(at(30, 42).r, 0);
    EXPECT_EQ(at(70, 70).g, 255);
    EXPECT_EQ(at(70, 77).g, 0);
    EXPECT_EQ(at(79, 70).g, 255);
}

TEST_F(PainterFixture, EdgesFadeOverAboutOnePixel) {
    painter->fillRect({50, 50}, {20, 20}, Color{1, 1, 1, 1});
    // Inside full, one pixel past the edge partly covered, two pixels past untouched.
    EXPECT_EQ(at(69, 50).r, 255);
    const int fringe = at(70, 50).r;
    EXPECT_GT(fringe, 0);
    EXPECT_LT(fringe, 255);
    EXPECT_EQ(at(72, 50).r, 0);
}

TEST_F(PainterFixture, TransformTintAndClipApply) {
    painter->save();
    painter->translate({50, 50});
    painter->scale({10, 10});
    painter->setTint({0, 0, 1, 1});
    const Vec2 leftHalf[4] = {{-5, -5}, {0, -5}, {0, 5}, {-5, 5}};
    painter->pushClip(leftHalf);
    painter->fillCircle({}, 2, Color{1, 1, 1, 1});
    painter->restore();
    EXPECT_EQ(at(45, 50).b, 255);
    EXPECT_EQ(at(45, 50).r, 0);  // tinted blue
    EXPECT_EQ(at(55, 50).b, 0);  // clipped away
    painter->fillCircle({55, 50}, 3, Color{1, 1, 1, 1});
    EXPECT_EQ(at(55, 50).r, 255);  // restore() removed the clip
}

TEST_F(PainterFixture, PolylineHasRoundCapsAndGradients) {
    const Vec2 pts[3] = {{20, 50}, {50, 50}, {50, 80}};
    LineStyle style;
    style.startWidth = 6;
    style.endWidth = 6;
    style.startColor = {1, 0, 0, 1};
    style.endColor = {0, 0, 1, 1};
    painter->polyline(pts, style);
    EXPECT_GT(at(18, 50).r, 200);  // the round cap reaches past the first point
    EXPECT_GT(at(21, 50).r, at(50, 78).r);
    EXPECT_GT(at(50, 78).b, at(21, 50).b);
    EXPECT_GT(at(52, 49).r + at(52, 49).b, 200);  // the round join fills the corner's outside
    EXPECT_EQ(at(35, 60).r, 0);
}

TEST_F(PainterFixture, DegenerateInputDrawsNothingAndDoesNotFail) {
    painter->polyline({}, LineStyle{});
    const Vec2 same[3] = {{5, 5}, {5, 5}, {5, 5}};
    painter->fillPolygon(same, Color{1, 1, 1, 1});
    const Vec2 line[2] = {{1, 1}, {9, 9}};
    painter->fillPolygon(line, Color{1, 1, 1, 1});
    painter->fillCircle({50, 50}, 0, Color{1, 1, 1, 1});
    EXPECT_EQ(at(5, 5).r, 0);
    EXPECT_EQ(at(50, 50).r, 0);
}

TEST(PainterText, LabelsCopiedOnWholePixelsLookLikeLabelsFilledAsTriangles) {
    // The same outlined, coloured labels twice: upright on whole pixels (copied), and under a clip as
    // large as the target (always filled as triangles).
    std::string error;
    auto copied = OffscreenTarget::create(160, 90, error);
    auto filled = OffscreenTarget::create(160, 90, error);
    ASSERT_TRUE(copied && filled) << error;
    for (OffscreenTarget* target : {copied.get(), filled.get()}) {
        Painter painter(target->renderer());
        SDL_SetRenderDrawColor(target->renderer(), 40, 90, 160, 255);
        SDL_RenderClear(target->renderer());
        painter.begin(160, 90);
        const Vec2 whole[4] = {{-1, -1}, {161, -1}, {161, 91}, {-1, 91}};
        if (target == filled.get()) painter.pushClip(whole);
        TextStyle style;
        style.pixelSize = 28;
        style.outlinePixels = 3;
        // Pixels y down, as the UI's labels are placed after rounding to whole pixels.
        painter.setTransform(Affine{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 90.0f});
        EXPECT_GT(painter.drawText("Paw 12", style, {8, 82}, 1.0f, {1, 0.85f, 0.2f, 1}, {0.3f, 0.1f, 0, 1}).x,
                  0);
        style.outlinePixels = 0;
        painter.drawText("+120", style, {70, 40}, 1.0f, {1, 1, 1, 0.7f}, {});
        painter.flush();
        SDL_RenderFlush(target->renderer());
    }
    // Triangles resample the image a little (its last column is stretched over the last pixel, the
    // bottom row too), so each copied pixel is looked for among its neighbours; the colours, outline and
    // place must match.
    int unmatched = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 160; ++x) {
            const SDL_Color c = copied->pixel(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const SDL_Color f = filled->pixel(std::clamp(x + dx, 0, 159), std::clamp(y + dy, 0, 89));
                    found = std::abs(c.r - f.r) <= 6 && std::abs(c.g - f.g) <= 6 && std::abs(c.b - f.b) <= 6;
                }
            }
            if (!found) ++unmatched;
        }
    }
    EXPECT_LE(unmatched, 10);
}

}  // namespace
}  // namespace pawline
