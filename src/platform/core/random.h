#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace pawline {

/// The one seeded source of randomness, so that a run with the same seed and input replays exactly.
/// Its own generator and mappings (no std distributions), so results match on every standard library.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }

    void setSeed(uint64_t seed);

    /// A float in [min, max], both bounds included.
    float range(float min, float max);
    /// An integer in [min, max): the lower bound included, the upper excluded; min when max <= min.
    int range(int min, int max);
    /// A point inside the unit disc, uniformly spread.
    Vec2 insideUnitCircle();
    /// A float in [0, 1].
    float value();

private:
    uint64_t next();

    uint64_t state_ = 0;
};

}  // namespace pawline
