#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/tween/tween.h"

namespace pawline {

class Component;
class GameObject;
class World;

/// How a position shake moves. Strength in world units along each axis; vibrato in direction changes
/// per second; randomness in degrees (0 reverses the direction exactly each time, 180 picks any direction).
struct ShakeDef {
    Vec2 strength{1.0f, 1.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    /// Each swing is smaller than the one before, down to nothing at the end.
    bool fadeOut = true;
};

/// What the state dump shows of one running tween.
struct TweenInfo {
    std::string kind;
    std::string target;  ///< object path
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    int loops = 1;
    std::string ease;
};

/// The tween manager: makes tweens and advances them every frame in the tween phase (after updates,
/// delayed calls and sequences, before LateUpdate), by scaled time. A scene change kills every tween.
///
/// Every function that makes a tween takes the object (or component) it animates; the tween ends quietly
/// when that target is destroyed. Positions are in world units, rotations in radians, durations in
/// seconds. The start value is read when the tween starts (after its delay).
class TweenManager : public System {
public:
    explicit TweenManager(World& world);

    /// World position.
    Tween& move(GameObject& target, Vec3 end, float duration);
    /// Position relative to the parent.
    Tween& localMove(GameObject& target, Vec3 end, float duration);
    /// One world axis; the other axes stay free for physics and other tweens.
    Tween& moveX(GameObject& target, float end, float duration);
    Tween& moveY(GameObject& target, float end, float duration);
    Tween& localMoveX(GameObject& target, float end, float duration);
    Tween& localMoveY(GameObject& target, float end, float duration);
    /// Hops to a world position in `jumps` equal arcs rising `height` units above the straight path. The
    /// ease shapes the travel; each arc is a parabola in time.
    Tween& jump(GameObject& target, Vec3 end, float height, int jumps, float duration);
    /// Local scale.
    Tween& scale(GameObject& target, Vec3 end, float duration);
    Tween& scale(GameObject& target, float uniformEnd, float duration);
    /// World rotation to an angle, the shorter way round; the final rotation is exactly `end`.
    Tween& rotate(GameObject& target, float end, float duration);
    /// World rotation by an amount, any number of turns.
    Tween& rotateBy(GameObject& target, float amount, float duration);
    /// Shakes the local position about where it was, in x and y, and returns it there at the end. Its
    /// ease is linear unless set otherwise; the random swings come from the world's random source.
    Tween& shakePosition(GameObject& target, float duration, const ShakeDef& def = {});
    /// Any float of a component, through a getter and a setter (a UI image's fill amount, a volume). The
    /// getter is read at the start; neither is called after the component is gone.
    Tween& value(Component& target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration);
    template <class C>
    Tween& value(C& target, float (C::*get)() const, void (C::*set)(float), float end, float duration) {
        C* component = &target;
        return value(
            target, [component, get] { return (component->*get)(); },
            [component, set](float v) { (component->*set)(v); }, end, duration);
    }
    /// The same for a component whose value is a public member with a setter (a UI image's fillAmount).
    template <class C>
    Tween& value(C& target, float C::*field, void (C::*set)(float), float end, float duration) {
        C* component = &target;
        return value(
            target, [component, field] { return component->*field; },
            [component, set](float v) { (component->*set)(v); }, end, duration);
    }
    /// Changes nothing: a timer whose completion action does the work, and that ends quietly with its owner.
    Tween& wait(GameObject& owner, float seconds);

    /// Ends every tween without completing it: no final values, no completion actions. Returns how many.
    int killAll();
    /// Ends the tweens of one object (not of its children) or of one component.
    int kill(const GameObject& target, bool complete = false);
    int kill(const Component& target, bool complete = false);

    bool isTweening(const GameObject& target) const;
    size_t activeCount() const;
    /// The running tweens, oldest first, for the state dump.
    std::vector<TweenInfo> tweens() const;

    void afterUpdate(World& world, float deltaTime) override;
    void sceneUnloading(World& world) override;

private:
    /// One coordinate of the position, world or local; the other coordinates are read fresh each frame.
    Tween& moveAxis(GameObject& target, const char* kind, bool local, bool alongY, float end, float duration);
    Tween& add(std::shared_ptr<Tween> tween, GameObject& target);
    Tween& add(std::shared_ptr<Tween> tween, Component& target);
    Tween& enroll(std::shared_ptr<Tween> tween);
    /// A tween that is over at once, for targets that cannot be animated (objects of a template).
    Tween& refuse(const char* kind);
    bool canAnimate(const GameObject& target, const char* kind);

    World& world_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

/// The world's tween manager; nullptr when installTween has not run.
TweenManager* tweens(World& world);

}  // namespace pawline
