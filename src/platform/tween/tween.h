#pragma once

#include <functional>
#include <memory>

#include "platform/tween/ease.h"

namespace pawline {

class Component;
class GameObject;
class TweenHandle;
class World;

/// How a tween that plays more than once starts each new pass.
enum class LoopType {
    restart,  ///< every pass runs from the start value to the end value
    yoyo,     ///< every second pass runs back from the end value to the start value
};

/// One running animation of a value towards an end value over a duration, made by TweenManager and owned
/// by it. The reference its creator receives is for setting it up at once, in the same statement:
///
///     tweens.scale(coin, 1.0f, 0.35f).setEase(Ease::outBack).onComplete([this] { next(); });
///
/// Keep a TweenHandle (handle()) to reach it later: the tween itself goes away when it ends.
///
/// A tween reads its start value when it starts, after its delay. It ends quietly (no completion action)
/// when the object it animates is destroyed or when it is killed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    /// Called at the start (after the delay) to read the start values.
    using BeginFn = std::function<void()>;
    /// Writes the value for an eased progress (0 at the start value, 1 at the end value; back and elastic
    /// curves overshoot) and the plain linear progress of the current pass, both after any yoyo reversal.
    using ApplyFn = std::function<void(float eased, float linear)>;

    Tween(const char* kind, float duration, BeginFn begin, ApplyFn apply);

    Tween& setEase(Ease ease);
    /// Seconds of scaled time to wait before starting; the delay is waited once, not before every pass.
    Tween& setDelay(float seconds);
    /// Plays count passes in all (1, the default, plays once); -1 plays for ever.
    Tween& setLoops(int count, LoopType type = LoopType::restart);
    /// Runs once when the last pass ends; never when the tween is killed or its target is destroyed.
    Tween& onComplete(std::function<void()> action);

    /// Ends the tween now. With complete, its target first takes the final value and the completion
    /// action runs (a tween that loops for ever has no final value: it only stops).
    void kill(bool complete = false);

    /// A weak handle for reaching this tween after the statement that made it.
    TweenHandle handle();

    /// Neither finished nor killed, and its target still exists.
    bool isActive() const;
    /// What it animates: "move", "localMove", "moveX", "moveY", "localMoveX", "localMoveY", "jump", "scale",
    /// "rotate", "shake", "value", "wait".
    const char* kind() const { return kind_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    /// Passes in all, or -1 for ever.
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    /// Seconds played since the delay ended, over every pass.
    double elapsed() const { return elapsed_; }
    /// The object animated (for a value tween, the object of the component); nullptr once it is gone.
    GameObject* targetObject() const;
    const Component* targetComponent() const { return component_.lock().get(); }

private:
    friend class TweenManager;

    void setTarget(GameObject& object);
    void setTarget(Component& component);
    bool targetAlive() const;
    /// Advances by dt seconds of scaled time; true once the tween is over.
    bool advance(double dt);
    /// Linear progress of the last pass, after any yoyo reversal: where a finished tween rests.
    float finalProgress() const;
    void applyProgress(float linear);
    void finish(bool runAction);

    const char* kind_;
    float duration_;
    float delay_ = 0.0f;
    Ease ease_ = defaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::restart;
    BeginFn begin_;
    ApplyFn apply_;
    std::function<void()> onComplete_;

    std::weak_ptr<GameObject> object_;
    std::weak_ptr<Component> component_;
    bool hasComponent_ = false;

    double delayLeft_ = 0.0;
    double elapsed_ = 0.0;
    double lastTime_ = 0.0;  ///< world time at which the manager last advanced it
    bool started_ = false;
    bool over_ = false;
};

/// A weak handle to a tween: tests inactive once the tween has ended, and can kill it until then.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    bool isActive() const {
        auto t = tween_.lock();
        return t && t->isActive();
    }
    void kill(bool complete = false) const {
        if (auto t = tween_.lock()) t->kill(complete);
    }
    /// The tween while it is alive, for reading its state; do not keep the pointer.
    Tween* get() const { return tween_.lock().get(); }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace pawline
