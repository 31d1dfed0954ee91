#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"

namespace pawline {

class GameObject;
class World;

/// One change of the primary pointer, in screen pixels (origin top-left, y down).
struct PointerEvent {
    enum class Kind { down, move, up };
    Kind kind = Kind::move;
    Vec2 position;
};

/// What lies under a world point for tap detection: the collider (compared by identity only) and the
/// object carrying it.
struct TapHit {
    const void* collider = nullptr;
    GameObject* object = nullptr;
};

/// Finds the collider at a world point; the physics layer supplies it.
using TapHitTest = std::function<TapHit(World& world, Vec2 worldPoint)>;

/// The primary pointer (mouse button 0, or the first finger), sampled once per frame at frame step 2.
///
/// The window backend and the runner's script feed pointer changes with injectPointer between frames;
/// beginFrame turns them into this frame's state. A press and a release that arrive in the same frame are
/// both reported (pressed and released are then true together, held is false). A tap (press and release
/// over the same collider) calls Component::onTapped on every enabled component of the collider's object.
class Input : public System {
public:
    void beginFrame(World& world) override;

    /// Queues the pointer's state: down or up at a screen position. A change of the down flag is a press or
    /// a release; otherwise it is a move.
    void injectPointer(bool down, Vec2 screenPixels);

    /// Pointer button 0 went down during this frame. Other buttons are never pressed.
    bool getMouseButtonDown(int button) const { return button == 0 && pressed_; }
    /// Pointer button 0 is down at the end of this frame's input.
    bool getMouseButton(int button) const { return button == 0 && held_; }
    /// Pointer button 0 went up during this frame.
    bool getMouseButtonUp(int button) const { return button == 0 && released_; }
    bool pressed() const { return pressed_; }
    bool held() const { return held_; }
    bool released() const { return released_; }
    /// The pointer's last screen position, in pixels (origin top-left, y down).
    Vec2 mousePosition() const { return position_; }
    /// Queues a key press for the next frame. Keys are named as SDL names them ("Escape" is the phone's back
    /// button).
    void injectKey(std::string name) { queuedKeys_.push_back(std::move(name)); }
    /// The key was pressed during this frame.
    bool getKeyDown(std::string_view name) const;
    /// Queues mouse wheel notches for the next frame: positive away from the user (scroll up).
    void injectWheel(float notches) { queuedWheel_ += notches; }
    /// The wheel notches turned during this frame.
    float wheel() const { return wheel_; }
    /// Takes this frame's press of the key, so that nothing after the taker sees it (a screen in front of
    /// the game owns the back button); whether it was pressed.
    bool takeKeyDown(std::string_view name);

    /// The changes applied this frame, in order; the UI event system replays them.
    const std::vector<PointerEvent>& events() const { return frameEvents_; }

    /// Whether a screen point lies on a UI element that catches the pointer; the UI installs the answer, so
    /// world-side components can leave presses on the UI alone. False while no UI is installed.
    bool isOverUi(Vec2 screenPixels) const { return uiQuery_ && uiQuery_(screenPixels); }
    void setUiQuery(std::function<bool(Vec2)> query) { uiQuery_ = std::move(query); }

    /// The collider lookup used for taps; without one, taps are not detected.
    void setTapHitTest(TapHitTest hitTest) { hitTest_ = std::move(hitTest); }
    bool hasTapHitTest() const { return static_cast<bool>(hitTest_); }

private:
    void detectTap(World& world, const PointerEvent& event);

    std::vector<PointerEvent> queued_;
    std::vector<std::string> queuedKeys_;
    std::vector<std::string> frameKeys_;
    float queuedWheel_ = 0.0f;
    float wheel_ = 0.0f;
    std::vector<PointerEvent> frameEvents_;
    bool queuedDown_ = false;  ///< the down flag after every queued change
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    Vec2 position_;

    TapHitTest hitTest_;
    std::function<bool(Vec2)> uiQuery_;
    const void* tapCollider_ = nullptr;
    std::weak_ptr<GameObject> tapObject_;
};

/// The world's input system, or nullptr when input was not installed.
Input* inputOf(const World& world);

/// The pointer's position in world units through the main camera (z is the camera's); the origin when the
/// world has no input or no main camera.
Vec3 pointerWorldPosition(const World& world);

}  // namespace pawline
