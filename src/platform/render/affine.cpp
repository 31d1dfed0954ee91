/*
 * Builds an object's world matrix recursively up to the root, with each parent's matrix multiplied
 * on the left of its child's.
 */
#include "platform/render/affine.h"

#include "platform/core/game_object.h"

namespace pawline {

Affine objectMatrix(const GameObject& object) {
    const Vec3 p = object.localPosition();
    const Vec3 s = object.localScale();
    const Affine local = Affine::trs(p.xy(), object.localRotation(), {s.x, s.y});
    return object.parent() ? objectMatrix(*object.parent()) * local : local;
}

}  // namespace pawline
