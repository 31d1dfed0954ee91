#include "drawing/stroke_outline.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pawline {

void buildStrokeOutline(const std::vector<Vec2>& points, size_t count, float widthStart, float widthEnd,
                        float& angle, std::vector<Vec2>& outline) {
    // The right-hand side goes in the back half as it is met; the left-hand side fills the front half
    // backwards, which reads the same as inserting each left point at the front.
    const size_t m = std::min(count, points.size());
    outline.assign(2 * m, Vec2{});
    constexpr float quarterTurn = 1.5707964f;
    for (size_t i = 0; i < m; ++i) {
        if (i + 1 < m) {
            angle = std::atan2(points[i].y - points[i + 1].y, points[i].x - points[i + 1].x) + quarterTurn;
        }
        const float t = m > 1 ? clamp01(static_cast<float>(i) / static_cast<float>(m - 1)) : 0.0f;
        const float half = (widthStart + (widthEnd - widthStart) * t) * 0.5f;
        const Vec2 offset{std::cos(angle) * half, std::sin(angle) * half};
        outline[m + i] = points[i] + offset;
        outline[m - 1 - i] = points[i] - offset;
    }
}

void addCentreOfMassSamples(const std::vector<Vec2>& points, size_t count, float precision,
                            CentreOfMassSamples& samples) {
    const size_t m = std::min(count, points.size());
    // Each segment counts floor(n) + 1 times. Added as one weighted sum, not one addition per sample,
    // so a stroke flung far off the screen cannot stall the frame.
    double sumX = samples.sum.x;
    double sumY = samples.sum.y;
    double total = samples.count;
    for (size_t i = 0; i + 1 < m; ++i) {
        const Vec2 d = points[i + 1] - points[i];
        const float n = d.length() * precision;
        if (!(n >= 0.0f)) continue;
        const double weight = std::floor(static_cast<double>(n)) + 1.0;
        const Vec2 mid = points[i] + d * 0.5f;
        sumX += mid.x * weight;
        sumY += mid.y * weight;
        total += weight;
    }
    samples.sum = {static_cast<float>(sumX), static_cast<float>(sumY)};
    samples.count = static_cast<int>(std::min(total, static_cast<double>(INT_MAX)));
}

}  // namespace pawline
