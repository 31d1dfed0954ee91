#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include "platform/render/offscreen_target.h"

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

}  // namespace
}  // namespace pawline
