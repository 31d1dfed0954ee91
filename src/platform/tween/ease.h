#pragma once

#include <string_view>

namespace pawline {

/// The easing curves a tween can follow: Robert Penner's standard set, by their usual names.
enum class Ease {
    linear,
    inQuad,
    outQuad,
    inOutQuad,
    inCubic,
    outCubic,
    inOutCubic,
    inQuart,
    outQuart,
    inOutQuart,
    inSine,
    outSine,
    inOutSine,
    inExpo,
    outExpo,
    inOutExpo,
    inCirc,
    outCirc,
    inOutCirc,
    inBack,
    outBack,
    inOutBack,
    inElastic,
    outElastic,
    inOutElastic,
    inBounce,
    outBounce,
    inOutBounce,
};

/// The curve a tween follows when its creator names none: quick start, gentle stop.
constexpr Ease defaultEase = Ease::outQuad;

/// The eased progress for a linear progress t from 0 to 1. Exactly 0 at t <= 0 and exactly 1 at t >= 1;
/// in between, back and elastic curves overshoot below 0 or above 1.
float evaluateEase(Ease ease, float t);

/// The curve's name as content files write it: "OutBack", "Linear".
const char* easeName(Ease ease);

/// Reads a curve name, ignoring case, '-' and '_' ("OutBack", "outBack", "out-back"). False when unknown.
bool parseEase(std::string_view name, Ease& ease);

}  // namespace pawline
