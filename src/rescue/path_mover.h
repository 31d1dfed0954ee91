#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace pawline {

/// Scenery that travels along a track: a lava block, a spike bar or a plank. Once play begins (with
/// moveWhileDrawing, from the first frame) and `delay` seconds have passed, it runs along `path` (points
/// relative to where it was placed) at `speed` units a second, waits `pause` seconds at the far end, comes
/// back the same way and waits again at the start, for ever; with `loop` it goes from the last point
/// straight back to the start instead. Its place is worked out from the time alone, so a run replays the
/// same. On a kinematic body it pushes what it meets. A LineRenderer on the object draws the track in
/// world space, so a player sees from the first frame where the thing will go.
class PathMover : public ComponentOf<PathMover> {
public:
    const char* typeName() const override { return "PathMover"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    /// The offset from the start after `seconds` of travel (the delay already taken off).
    Vec2 offsetAt(float seconds) const;

    std::vector<Vec2> path;
    float speed = 1.0f;
    float pause = 0.0f;
    float delay = 0.0f;
    bool loop = false;
    bool moveWhileDrawing = false;

private:
    /// The points visited in one round, the start first and last.
    std::vector<Vec2> round() const;

    Vec2 origin_;
    float elapsed_ = 0.0f;
    bool started_ = false;
    bool usable_ = true;
};

}  // namespace pawline
