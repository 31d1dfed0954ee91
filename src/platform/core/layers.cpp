/*
 * Maps layer numbers to names and back through one fixed table.
 */
#include "platform/core/layers.h"

namespace pawline::layers {

namespace {

// The position is the layer number, so inserting an entry would renumber all that follow.
constexpr std::array<std::string_view, count> names = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "OnDraw",
    "Drawing",
    "ball",
    "Ball2",
    "canDraw",
    "Wall",
    "enemy",
    "Dog",
    "Bee",
    "Hazard",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

std::string_view name(int layer) {
    if (layer < 0 || layer >= count) return {};
    return names[static_cast<size_t>(layer)];
}

std::optional<int> fromName(std::string_view n) {
    if (n.empty()) return std::nullopt;
    // The match is exact, including case: "Wall" gives 13, "wall" gives nothing.
    for (int i = 0; i < count; ++i) {
        if (names[static_cast<size_t>(i)] == n) return i;
    }
    return std::nullopt;
}

}  // namespace pawline::layers
