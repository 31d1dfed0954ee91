/*
 * Converts between screen pixels and world units for an orthographic view, working everything out
 * on demand from the object's position, the fields and the world's Screen service. The screen size
 * gives the aspect, the aspect gives the half height, and that sets the scale and centre both
 * conversions share. On narrow screens the view grows upward from a fixed bottom edge.
 */
#include "platform/input/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"

namespace pawline {

void Camera::fields(FieldVisitor& v) {
    v("orthographicSize", orthographicSize);
    v("minAspect", minAspect);
    v("backgroundColor", backgroundColor);
    v("backgroundBottomColor", backgroundBottomColor);
    v.readOnly("aspect", aspect());
    v.readOnly("halfWidth", halfWidth());
    v.readOnly("viewBottom", bottomEdge());
}

Vec2 Camera::screenSize() const {
    // A camera of a template has no world; it reports the default screen.
    World* world = gameObject().world();
    if (const Screen* screen = world ? world->service<Screen>() : nullptr) {
        return {static_cast<float>(screen->width()), static_cast<float>(screen->height())};
    }
    const Screen fallback;
    return {static_cast<float>(fallback.width()), static_cast<float>(fallback.height())};
}

float Camera::aspect() const {
    const Vec2 size = screenSize();
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

float Camera::halfHeight() const {
    const float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    const float a = aspect();
    // Below minAspect the height grows to keep the width: size 5, minAspect 0.5 and aspect 0.4
    // give 6.25, and 6.25 * 0.4 is still 5 * 0.5.
    return minAspect > 0.0f && a < minAspect ? half * minAspect / a : half;
}

// In that example, with the object at y 0, the bottom stays at -5 and the centre rises to 1.25.
Vec3 Camera::viewCentre() const {
    Vec3 eye = gameObject().position();
    eye.y = bottomEdge() + halfHeight();
    return eye;
}

float Camera::bottomEdge() const {
    return gameObject().position().y - std::max(orthographicSize, 1e-6f);
}

float Camera::framedHalfWidth() const {
    return minAspect > 0.0f ? std::max(orthographicSize, 1e-6f) * minAspect : halfWidth();
}

float Camera::pixelsPerUnit() const {
    return screenSize().y / (2.0f * halfHeight());
}

// Screen y runs downward, so its offset is flipped; screen.z is an offset from the object's z.
Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Vec2 size = screenSize();
    const float ppu = pixelsPerUnit();
    const Vec3 eye = viewCentre();
    return {eye.x + (screen.x - size.x * 0.5f) / ppu, eye.y + (size.y * 0.5f - screen.y) / ppu,
            eye.z + screen.z};
}

// Inverse of screenToWorld, so a change to either must be mirrored in the other.
Vec3 Camera::worldToScreen(Vec3 world) const {
    const Vec2 size = screenSize();
    const float ppu = pixelsPerUnit();
    const Vec3 eye = viewCentre();
    return {size.x * 0.5f + (world.x - eye.x) * ppu, size.y * 0.5f - (world.y - eye.y) * ppu,
            world.z - eye.z};
}

Camera* Camera::main(const World& world) {
    GameObject* object = world.mainCamera();
    return object ? object->getComponent<Camera>() : nullptr;
}

}  // namespace pawline
