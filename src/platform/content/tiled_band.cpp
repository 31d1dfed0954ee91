/*
 * Turns an open line into the ring of a solid strip below it. Repeated points are dropped, each
 * remaining point gets a copy pushed down along its normal, and the ring runs along the line and
 * back through the copies.
 */
#include "platform/content/tiled_band.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pawline {

using nlohmann::json;

json bandUnderLine(const json& line, double thickness) {
    struct P {
        double x, y;
    };
    std::vector<P> points;
    for (auto& p : line) {
        const P q{p[0].get<double>(), p[1].get<double>()};
        // Near-equal neighbours are skipped because normal() divides by the distance between them.
        if (points.empty() || std::hypot(q.x - points.back().x, q.y - points.back().y) > 1e-6)
            points.push_back(q);
    }
    if (points.size() < 2) return json::array();
    // Which side is "under": the side away from the sky for a line drawn either way.
    const double side = points.back().x >= points.front().x ? 1.0 : -1.0;
    // From (0, 0) to (4, 0) the normal is (0, -1); drawn backwards, side flips and it stays (0,
    // -1).
    auto normal = [&](size_t a, size_t b) {
        const double dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
        const double length = std::hypot(dx, dy);
        return P{side * dy / length, -side * dx / length};
    };
    std::vector<P> lower;
    for (size_t i = 0; i < points.size(); ++i) {
        P n;
        double scale = 1.0;
        if (i == 0) {
            n = normal(0, 1);
        } else if (i + 1 == points.size()) {
            n = normal(i - 1, i);
        } else {
            const P a = normal(i - 1, i), b = normal(i, i + 1);
            n = {a.x + b.x, a.y + b.y};
            const double length = std::hypot(n.x, n.y);
            // Here the line doubles back and the two normals cancel.
            if (length < 1e-6) {
                n = a;
            } else {
                n = {n.x / length, n.y / length};
                const double cosHalf = n.x * a.x + n.y * a.y;
                // A right-angled corner has cosHalf near 0.707, so its point moves 1.41
                // thicknesses.
                scale = std::min(2.0, 1.0 / std::max(cosHalf, 1e-6));
            }
        }
        lower.push_back({points[i].x + n.x * thickness * scale, points[i].y + n.y * thickness * scale});
    }
    json out = json::array();
    for (auto& p : points) out.push_back(json::array({p.x, p.y}));
    for (auto it = lower.rbegin(); it != lower.rend(); ++it) out.push_back(json::array({it->x, it->y}));
    return out;
}

}  // namespace pawline
