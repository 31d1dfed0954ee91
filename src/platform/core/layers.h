#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pawline {

/// The one table of layer names. Layer numbers are 0 to 31; masks have one bit per layer.
namespace layers {

constexpr int count = 32;

constexpr int defaultLayer = 0;
/// Objects on this layer are left out of ray and point queries that use the default mask.
constexpr int ignoreRaycast = 2;
constexpr int ui = 5;

/// The name of a layer, or an empty view for an unnamed one.
std::string_view name(int layer);
/// The layer of a name, or nothing when no layer has it.
std::optional<int> fromName(std::string_view name);
/// A mask with the bit of one layer.
constexpr uint32_t bit(int layer) {
    return 1u << layer;
}
/// Every layer except ignoreRaycast.
constexpr uint32_t defaultQueryMask = ~bit(ignoreRaycast);
constexpr uint32_t all = ~0u;

}  // namespace layers

}  // namespace pawline
