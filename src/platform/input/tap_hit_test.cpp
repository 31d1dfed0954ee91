#include "platform/input/tap_hit_test.h"

namespace pawline {

// Wired to the physics point query once the physics layer offers one; until then taps find nothing.
TapHitTest physicsTapHitTest() {
    return [](World&, Vec2) { return TapHit{}; };
}

}  // namespace pawline
