/*
 * Polls the screen's safe area at each update and raises a static event when it differs from the
 * last one seen. awake() stores the first value without raising, so handlers must fetch the
 * starting area themselves.
 */
#include "meta/safe_area_detection.h"

#include "platform/core/world.h"

namespace pawline {

SafeAreaEvent SafeAreaDetection::OnSafeAreaChanged;

int SafeAreaEvent::add(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    // Numbers start at 1 and are not reused, which leaves 0 free to mean "not registered".
    return nextId_++;
}

void SafeAreaEvent::remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SafeAreaEvent::raise(const PixelRect& safeArea) const {
    // Loops over a copy, because a handler that adds or removes handlers would invalidate
    // iterators into handlers_.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        if (handler) handler(safeArea);
    }
}

void SafeAreaDetection::fields(FieldVisitor& v) {
    v.readOnly("_safeArea",
               std::vector<Vec2>{{_safeArea.x, _safeArea.y}, {_safeArea.width, _safeArea.height}});
}

void SafeAreaDetection::awake() {
    _safeArea = screenOf(world()).safeArea();
}

void SafeAreaDetection::update() {
    const PixelRect now = screenOf(world()).safeArea();
    if (now == _safeArea) return;
    _safeArea = now;
    OnSafeAreaChanged.raise(now);
}

}  // namespace pawline
