/*
 * Turns a linear progress into an eased one and maps curves to and from their names, all through
 * one constant table. Each row ties an Ease value to its spelling and to a plain function pointer
 * wrapping a tweeny formula. Evaluation and naming go through curve(), which indexes the table by
 * enum value, so the rows must keep the enum's order. Parsing instead searches the names after
 * reducing both sides to a common form.
 */
#include "platform/tween/ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cctype>
#include <cstdint>  // tweeny's headers use the fixed-width types without including this themselves
#include <string>

namespace pawline {

namespace {

struct Curve {
    Ease ease;
    const char* name;
    float (*run)(float t);
};

// The curves come from tweeny; its tween objects step in whole milliseconds, too coarse for our
// frame-exact sampling, so the manager keeps its own clock and only borrows the formulas.
template <class E>
float run(float t) {
    // Running from 0 to 1 makes the formula's result the eased fraction itself, which callers then
    // use to blend their own start and end values.
    return E::template run<float>(t, 0.0f, 1.0f);
}

using tweeny::easing;
// A new curve needs a row at the same position as its enumerator and a larger array size. If the
// size grows without a row, the zero-filled entry reads as Ease::linear at a non-zero index and
// the check below stops the build.
constexpr std::array<Curve, 28> curves{{
    {Ease::linear, "Linear", run<easing::linearEasing>},
    {Ease::inQuad, "InQuad", run<easing::quadraticInEasing>},
    {Ease::outQuad, "OutQuad", run<easing::quadraticOutEasing>},
    {Ease::inOutQuad, "InOutQuad", run<easing::quadraticInOutEasing>},
    {Ease::inCubic, "InCubic", run<easing::cubicInEasing>},
    {Ease::outCubic, "OutCubic", run<easing::cubicOutEasing>},
    {Ease::inOutCubic, "InOutCubic", run<easing::cubicInOutEasing>},
    {Ease::inQuart, "InQuart", run<easing::quarticInEasing>},
    {Ease::outQuart, "OutQuart", run<easing::quarticOutEasing>},
    {Ease::inOutQuart, "InOutQuart", run<easing::quarticInOutEasing>},
    {Ease::inSine, "InSine", run<easing::sinusoidalInEasing>},
    {Ease::outSine, "OutSine", run<easing::sinusoidalOutEasing>},
    {Ease::inOutSine, "InOutSine", run<easing::sinusoidalInOutEasing>},
    {Ease::inExpo, "InExpo", run<easing::exponentialInEasing>},
    {Ease::outExpo, "OutExpo", run<easing::exponentialOutEasing>},
    {Ease::inOutExpo, "InOutExpo", run<easing::exponentialInOutEasing>},
    {Ease::inCirc, "InCirc", run<easing::circularInEasing>},
    {Ease::outCirc, "OutCirc", run<easing::circularOutEasing>},
    {Ease::inOutCirc, "InOutCirc", run<easing::circularInOutEasing>},
    {Ease::inBack, "InBack", run<easing::backInEasing>},
    {Ease::outBack, "OutBack", run<easing::backOutEasing>},
    {Ease::inOutBack, "InOutBack", run<easing::backInOutEasing>},
    {Ease::inElastic, "InElastic", run<easing::elasticInEasing>},
    {Ease::outElastic, "OutElastic", run<easing::elasticOutEasing>},
    {Ease::inOutElastic, "InOutElastic", run<easing::elasticInOutEasing>},
    {Ease::inBounce, "InBounce", run<easing::bounceInEasing>},
    {Ease::outBounce, "OutBounce", run<easing::bounceOutEasing>},
    {Ease::inOutBounce, "InOutBounce", run<easing::bounceInOutEasing>},
}};

constexpr bool inEnumOrder() {
    for (size_t i = 0; i < curves.size(); ++i) {
        if (static_cast<size_t>(curves[i].ease) != i) return false;
    }
    return true;
}
static_assert(inEnumOrder(), "the curve table is indexed by Ease");

// A value outside the table, such as a bad cast, gets the default curve. Negative values turn into
// huge indices in the cast, so the single upper bound catches them too.
const Curve& curve(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    return index < curves.size() ? curves[index] : curves[static_cast<size_t>(defaultEase)];
}

// Drops separators and lowers case, so "out-back", "Out_Back" and "out back" all become "outback",
// matching the table's "OutBack".
std::string normalised(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // tolower() is undefined for negative values other than EOF, which a plain char can hold
        // for non-ASCII bytes, hence the cast first.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    // Some of the formulas (expo, bounce) miss their end points by a hair; a tween must land exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return curve(ease).run(t);
}

const char* easeName(Ease ease) {
    return curve(ease).name;
}

// On failure ease keeps the value it had, so a caller can preset a fallback.
bool parseEase(std::string_view name, Ease& ease) {
    const std::string wanted = normalised(name);
    for (const Curve& c : curves) {
        if (normalised(c.name) == wanted) {
            ease = c.ease;
            return true;
        }
    }
    return false;
}

}  // namespace pawline
