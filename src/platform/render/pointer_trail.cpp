/*
 * Turns pointer input into points on the sibling LineRenderer, one step per update. A press off
 * the UI replaces the line with a single point, and later updates append to it while the pointer
 * is held. drawing_ carries the outcome of the press through the rest of the drag.
 */
#include "platform/render/pointer_trail.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/render/line_renderer.h"

namespace pawline {

void PointerTrail::fields(FieldVisitor& v) {
    v("minDistance", minDistance);
    v("maxPoints", maxPoints);
    v.readOnly("strokes", strokes);
}

void PointerTrail::update() {
    const Input* input = inputOf(world());
    const Camera* camera = Camera::main(world());
    auto* line = gameObject().getComponent<LineRenderer>();
    if (!input || !camera || !line) return;
    const Vec3 at = camera->screenToWorld(Vec3(input->mousePosition(), 0.0f));
    const Vec3 point =
        line->useWorldSpace ? Vec3(at.xy(), 0.0f) : gameObject().inverseTransformPoint(Vec3(at.xy(), 0.0f));
    if (input->pressed()) {
        // A press on a button is not a stroke; the line so far stays.
        drawing_ = !input->isOverUi(input->mousePosition());
        if (!drawing_) return;
        ++strokes;
        line->setPositions({point});
        return;
    }
    // A line at maxPoints stops growing until the next press; an emptied one is skipped because
    // getPosition() below needs a last point.
    if (!drawing_ || !input->held() || line->positionCount() == 0 || line->positionCount() >= maxPoints)
        return;
    const Vec3 last = line->getPosition(line->positionCount() - 1);
    if (distance(last.xy(), point.xy()) <= minDistance) return;
    line->setPositionCount(line->positionCount() + 1);
    line->setPosition(line->positionCount() - 1, point);
}

}  // namespace pawline
