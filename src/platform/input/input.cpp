/*
 * Pointer, key and wheel changes collect in queues between frames, and beginFrame swaps them in as
 * the state that getters report until the next call. Presses and releases are worked out from
 * changes of the down flag, which outlives the frame. Once that state is settled, each press and
 * release is hit-tested through the main camera to find taps.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"

namespace pawline {

void Input::injectPointer(bool down, Vec2 screenPixels) {
    PointerEvent event;
    event.position = screenPixels;
    if (down != queuedDown_) {
        event.kind = down ? PointerEvent::Kind::down : PointerEvent::Kind::up;
    } else {
        event.kind = PointerEvent::Kind::move;
        // Several moves in one frame leave only the last position.
        if (!queued_.empty() && queued_.back().kind == PointerEvent::Kind::move) {
            // Only a move at the back of the queue is replaced, so down, move, move, up becomes
            // down, last move, up, and the press and release keep their own positions.
            queued_.back() = event;
            return;
        }
    }
    queuedDown_ = down;
    queued_.push_back(event);
}

bool Input::getKeyDown(std::string_view name) const {
    for (const std::string& key : frameKeys_) {
        if (key == name) return true;
    }
    return false;
}

bool Input::takeKeyDown(std::string_view name) {
    const auto it = std::find(frameKeys_.begin(), frameKeys_.end(), name);
    if (it == frameKeys_.end()) return false;
    frameKeys_.erase(it);
    return true;
}

void Input::beginFrame(World& world) {
    frameKeys_.swap(queuedKeys_);
    queuedKeys_.clear();
    wheel_ = queuedWheel_;
    queuedWheel_ = 0.0f;
    frameEvents_.swap(queued_);
    // After the swap this holds the previous frame's events; without the clear they would be
    // replayed next frame.
    queued_.clear();
    pressed_ = false;
    released_ = false;
    for (const PointerEvent& event : frameEvents_) {
        position_ = event.position;
        if (event.kind == PointerEvent::Kind::down) pressed_ = true;
        if (event.kind == PointerEvent::Kind::up) released_ = true;
    }
    // Down then up in one frame gives pressed and released true but held false, since the flag
    // already reflects the last queued change.
    held_ = queuedDown_;
    if (!hitTest_) return;
    for (const PointerEvent& event : frameEvents_) detectTap(world, event);
}

void Input::detectTap(World& world, const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::move) return;
    const Camera* camera = Camera::main(world);
    if (!camera) return;
    const Vec2 point = camera->screenToWorld(Vec3(event.position, 0.0f)).xy();
    const TapHit hit = hitTest_(world, point);
    if (event.kind == PointerEvent::Kind::down) {
        tapCollider_ = hit.collider;
        // Held weakly, so an object freed before the release makes lock() return null and no tap
        // fires.
        tapObject_ = hit.object ? hit.object->weak_from_this() : std::weak_ptr<GameObject>();
        return;
    }
    auto pressedObject = tapObject_.lock();
    const bool same =
        pressedObject && hit.collider && hit.collider == tapCollider_ && hit.object == pressedObject.get();
    // Forgotten before any hook runs, so one press yields at most one tap.
    tapCollider_ = nullptr;
    tapObject_.reset();
    if (!same || pressedObject->destroyed() || !pressedObject->activeInHierarchy()) return;
    // A tap hook may add or remove components; walk a copy.
    const auto components = pressedObject->components();
    for (const auto& component : components) {
        // Checked just before each call, so a hook that disables a later component also stops its
        // tap.
        if (component->isActiveAndEnabled()) component->onTapped();
    }
}

Input* inputOf(const World& world) {
    return world.system<Input>();
}

Vec3 pointerWorldPosition(const World& world) {
    const Input* input = inputOf(world);
    const Camera* camera = Camera::main(world);
    if (!input || !camera) return {};
    const Vec2 screen = input->mousePosition();
    return camera->screenToWorld(Vec3{screen.x, screen.y, 0.0f});
}

}  // namespace pawline
