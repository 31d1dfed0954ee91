#pragma once

#include <nlohmann/json.hpp>

namespace pawline {

/// The outline of a band of the given thickness hanging under an open line ([[x, y], ...], y up): the
/// line is its top edge, so what stands on the band stands on the line as drawn. Corners are mitred,
/// a sharp one cut off at twice the thickness.
nlohmann::json bandUnderLine(const nlohmann::json& line, double thickness);

}  // namespace pawline
