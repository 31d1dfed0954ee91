/*
 * Plays a drawing hint that repeats: HandPath moves its object along a polyline, and
 * AssistanceHand grows a line behind it. When both sit on one object, the trail's point count
 * keeps them in step. ResetLine cuts the trail to one point, HandPath's late update sees this and
 * restarts the stroke, and DrawLine samples the new position at the end of the frame. Without a
 * trail, HandPath loops on its own timer.
 */
#include "drawing/hand_script.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"

namespace pawline {

Ref<GameObject> HandScript::Hand;

void HandScript::awake() {
    Hand = Ref<GameObject>(gameObject().shared_from_this());
}

void AssistanceHand::fields(FieldVisitor& v) {
    v("line", line);
    v("repeatTime", repeatTime);
    v("startPosition", startPosition);
    v("nextActive", nextActive);
}

void AssistanceHand::onEnable() {
    startPosition = gameObject().position();
    GameObject* first = gameObject().child(0);
    line = first ? first->getComponentRef<LineRenderer>() : Ref<LineRenderer>{};
    startSequence(ResetLineRepeatedly());
}

void AssistanceHand::update() {
    if (line) startSequence(DrawLine());
}

void AssistanceHand::onDisable() {
    // A level that is being taken down switches its hints off too; the next one then stays off.
    GameObject* next = nextActive.get();
    if (next && !next->destroyed()) next->setActive(true);
}

Sequence AssistanceHand::DrawLine() {
    co_await EndOfFrame{};
    // Looked up after the wait, because the renderer may have gone since update() tested it.
    LineRenderer* trail = line.get();
    if (!trail || trail->positionCount() == 0) co_return;
    const Vec3 last = trail->getPosition(trail->positionCount() - 1);
    const Vec3 here = gameObject().position();
    const float dx = here.x - last.x, dy = here.y - last.y, dz = here.z - last.z;
    // Measured from the last stored point, not from the last frame, so slow movement adds up: two
    // steps of 0.06 along x give 0.12 and add a point.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.1f) {
        trail->setPositionCount(trail->positionCount() + 1);
        trail->setPosition(trail->positionCount() - 1, here);
    }
}

Sequence AssistanceHand::ResetLineRepeatedly() {
    while (true) {
        ResetLine();
        co_await WaitSeconds{repeatTime};
    }
}

void AssistanceHand::ResetLine() {
    if (LineRenderer* trail = line.get()) {
        trail->setPositionCount(1);
        trail->setPosition(0, startPosition);
    }
}

void HandPath::fields(FieldVisitor& v) {
    v("points", points);
    v("duration", duration);
    v("rest", rest);
    v("elapsed", elapsed);
}

void HandPath::awake() {
    origin_ = gameObject().position();
}

void HandPath::onEnable() {
    elapsed = 0.0f;
    place();
}

void HandPath::lateUpdate() {
    // After the trail's wipe of this frame: a wiped trail starts the next stroke from the first point,
    // before the trail takes the hand's position at the end of the frame.
    elapsed += world().time().deltaTime;
    const auto* hand = gameObject().getComponent<AssistanceHand>();
    const LineRenderer* trail = hand ? hand->line.get() : nullptr;
    if (trail) {
        // Until duration has passed, a short trail is just a stroke beginning. After that the hand
        // waits at the end for the wipe, and rest is not used.
        if (trail->positionCount() <= 1 && elapsed >= duration) elapsed = 0.0f;
    } else if (elapsed >= duration + rest) {
        elapsed = 0.0f;
    }
    place();
}

void HandPath::place() {
    if (points.empty()) return;
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
    const float travel = std::max(0.0f, duration);
    const float speed = travel > 0.0f ? total / travel : 0.0f;
    // A zero or negative duration puts the hand straight at the end; otherwise the cap holds it
    // there once travel has passed.
    float along = travel > 0.0f ? std::min(elapsed, travel) * speed : total;
    Vec2 at = points.front();
    for (size_t i = 1; i < points.size(); ++i) {
        const float piece = distance(points[i - 1], points[i]);
        // For points (0,0), (3,0), (3,4) and duration 2, the speed is 3.5. At 1 second, 3.5 less
        // the first piece leaves 0.5 of 4, giving (3, 0.5). Repeated points have length 0 and are
        // skipped, which avoids dividing by zero.
        if (along <= piece && piece > 0.0f) {
            at = points[i - 1] + (points[i] - points[i - 1]) * (along / piece);
            break;
        }
        along -= piece;
        at = points[i];
    }
    gameObject().setPosition(Vec3{origin_.x + at.x, origin_.y + at.y, origin_.z});
}

}  // namespace pawline
