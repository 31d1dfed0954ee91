/*
 * Builds tweens as pairs of callbacks over a target, owns them in one list and advances them once
 * per frame. Each factory makes a begin callback that reads the start value and an apply callback
 * that writes the blend, then passes both through add(), which refuses targets outside this world.
 * afterUpdate() measures each tween's own time step from lastTime_, advances it, and then erases
 * whatever is over. Killing only marks tweens as over, so kills may come from completion actions
 * while that loop is running.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

namespace {

// Returns an angle equivalent to the target but at most half a turn from the start. The remainder
// lies within one full turn either way, so a single correction is enough. From 0.5 to 6.0 the
// difference 5.5 exceeds pi and becomes about -0.78, giving about -0.28.
float shorterAngle(float from, float to) {
    float delta = std::fmod(to - from, 2.0f * pi);
    if (delta > pi) delta -= 2.0f * pi;
    if (delta < -pi) delta += 2.0f * pi;
    return from + delta;
}

/// The waypoints of a shake: offsets from the rest position, one per swing, ending at rest.
std::vector<Vec2> shakeWaypoints(Random& random, float duration, const ShakeDef& def) {
    // The vibrato counts swings per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves
    // at least one offset before the return to rest and keeps the divisor swings - 1 above zero.
    const int swings = std::max(2, static_cast<int>(std::lround(std::max(0, def.vibrato) * duration)));
    // Degrees in the definition, radians from here on. At 0 each swing goes exactly opposite the
    // last; at 180 it may go in any direction.
    const float randomness = std::clamp(def.randomness, 0.0f, 180.0f) * pi / 180.0f;
    std::vector<Vec2> points;
    float angle = random.range(0.0f, 2.0f * pi);
    for (int i = 0; i < swings - 1; ++i) {
        // With 5 swings the four offsets shrink through 1, 0.75, 0.5 and 0.25 of the strength, and
        // the fifth waypoint is the rest position.
        const float size = def.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
        points.push_back({std::cos(angle) * def.strength.x * size, std::sin(angle) * def.strength.y * size});
        // Swing back roughly the other way, so the shake reads as a shake and not as a drift.
        angle += pi + random.range(-randomness, randomness);
    }
    points.push_back({0.0f, 0.0f});
    return points;
}

// Walks the waypoints in equal shares of the progress, starting from a zero offset. With 5 points,
// progress 0.5 gives 2.5, halfway between points[1] and points[2]. At progress 1 the index is held
// at the last point and the fraction becomes 1, which lands on it exactly. The list must not be
// empty, which shakeWaypoints() ensures by adding the rest point.
Vec2 alongWaypoints(const std::vector<Vec2>& points, float progress) {
    const float along = clamp01(progress) * static_cast<float>(points.size());
    const size_t index = std::min(points.size() - 1, static_cast<size_t>(along));
    const Vec2 from = index == 0 ? Vec2{} : points[index - 1];
    return lerp(from, points[index], along - static_cast<float>(index));
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager* tweens(World& world) {
    return world.system<TweenManager>();
}

// ---- making tweens ----

bool TweenManager::canAnimate(const GameObject& target, const char* kind) {
    if (target.world() == &world_) return true;
    world_.log().error(std::string("Tween '") + kind + "' refused for '" + target.name() +
                       "': it is not an object of the running world");
    return false;
}

Tween& TweenManager::enroll(std::shared_ptr<Tween> tween) {
    // Time counts from this moment, so the first advance covers only what has passed since the
    // tween was made.
    tween->lastTime_ = world_.time().time;
    tweens_.push_back(std::move(tween));
    // The list holds shared pointers, so this reference stays good when the list grows; it ends
    // with the tween's removal in afterUpdate().
    return *tweens_.back();
}

Tween& TweenManager::add(std::shared_ptr<Tween> tween, GameObject& target) {
    if (!canAnimate(target, tween->kind())) return refuse(tween->kind());
    tween->setTarget(target);
    return enroll(std::move(tween));
}

Tween& TweenManager::add(std::shared_ptr<Tween> tween, Component& target) {
    if (!canAnimate(target.gameObject(), tween->kind())) return refuse(tween->kind());
    tween->setTarget(target);
    return enroll(std::move(tween));
}

Tween& TweenManager::refuse(const char* kind) {
    // The caller still gets something to configure; it is over before it ever runs.
    auto dead = std::make_shared<Tween>(
        kind, 0.0f, [] {}, [](float, float) {});
    // With over_ set, advance() returns before any callback, so a completion action attached by
    // the caller never runs.
    dead->over_ = true;
    return enroll(std::move(dead));
}

Tween& TweenManager::move(GameObject& target, Vec3 end, float duration) {
    // The two callbacks hold separate copies of their captures, so the start value lives in shared
    // storage that begin fills and apply reads. The other factories use the same pattern.
    auto start = std::make_shared<Vec3>();
    GameObject* o = &target;
    return add(std::make_shared<Tween>(
                   "move", duration, [o, start] { *start = o->position(); },
                   [o, start, end](float p, float) { o->setPosition(lerp(*start, end, p)); }),
               target);
}

Tween& TweenManager::localMove(GameObject& target, Vec3 end, float duration) {
    auto start = std::make_shared<Vec3>();
    GameObject* o = &target;
    return add(std::make_shared<Tween>(
                   "localMove", duration, [o, start] { *start = o->localPosition(); },
                   [o, start, end](float p, float) { o->setLocalPosition(lerp(*start, end, p)); }),
               target);
}

Tween& TweenManager::moveAxis(GameObject& target, const char* kind, bool local, bool alongY, float end,
                              float duration) {
    auto start = std::make_shared<float>();
    GameObject* o = &target;
    auto read = [o, local] { return local ? o->localPosition() : o->position(); };
    return add(std::make_shared<Tween>(
                   kind, duration, [read, start, alongY] { *start = alongY ? read().y : read().x; },
                   [o, read, start, end, local, alongY](float p, float) {
                       // Reads the whole position again on each step and replaces one coordinate,
                       // so a moveX and a moveY can run on the same object together without
                       // undoing each other.
                       Vec3 at = read();
                       (alongY ? at.y : at.x) = lerp(*start, end, p);
                       if (local) {
                           o->setLocalPosition(at);
                       } else {
                           o->setPosition(at);
                       }
                   }),
               target);
}

Tween& TweenManager::moveX(GameObject& target, float end, float duration) {
    return moveAxis(target, "moveX", false, false, end, duration);
}

Tween& TweenManager::moveY(GameObject& target, float end, float duration) {
    return moveAxis(target, "moveY", false, true, end, duration);
}

Tween& TweenManager::localMoveX(GameObject& target, float end, float duration) {
    return moveAxis(target, "localMoveX", true, false, end, duration);
}

Tween& TweenManager::localMoveY(GameObject& target, float end, float duration) {
    return moveAxis(target, "localMoveY", true, true, end, duration);
}

Tween& TweenManager::jump(GameObject& target, Vec3 end, float height, int jumps, float duration) {
    auto start = std::make_shared<Vec3>();
    GameObject* o = &target;
    const float arcs = static_cast<float>(std::max(1, jumps));
    return add(std::make_shared<Tween>(
                   "jump", duration, [o, start] { *start = o->position(); },
                   [o, start, end, height, arcs](float p, float linear) {
                       // Hops follow the linear progress, so they take equal time whatever the
                       // ease, while the travel underneath follows the eased one. With 2 jumps,
                       // linear 0.25 gives s = 0.5, the top of the first hop.
                       const float along = linear * arcs;
                       const float s = along - std::floor(along);
                       Vec3 at = lerp(*start, end, p);
                       // The parabola 4s(1 - s) is 0 at both ends of a hop and 1 in the middle, so
                       // height is the peak above the path. At linear 1 s is 0 and the object
                       // lands on the end point.
                       at.y += height * 4.0f * s * (1.0f - s);
                       o->setPosition(at);
                   }),
               target);
}

Tween& TweenManager::scale(GameObject& target, Vec3 end, float duration) {
    auto start = std::make_shared<Vec3>();
    GameObject* o = &target;
    return add(std::make_shared<Tween>(
                   "scale", duration, [o, start] { *start = o->localScale(); },
                   [o, start, end](float p, float) { o->setLocalScale(lerp(*start, end, p)); }),
               target);
}

Tween& TweenManager::scale(GameObject& target, float uniformEnd, float duration) {
    return scale(target, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween& TweenManager::rotate(GameObject& target, float end, float duration) {
    auto start = std::make_shared<float>();
    auto via = std::make_shared<float>();
    GameObject* o = &target;
    return add(std::make_shared<Tween>(
                   "rotate", duration,
                   [o, start, via, end] {
                       *start = o->rotation();
                       *via = shorterAngle(*start, end);
                   },
                   [o, start, via, end](float p, float linear) {
                       // The blend runs towards the equivalent angle in via, which may differ from
                       // end by whole turns. The last step stores the angle the caller asked for,
                       // so rotation() then reads back as end.
                       o->setRotation(linear >= 1.0f ? end : lerp(*start, *via, p));
                   }),
               target);
}

// Unlike rotate(), the amount is not shortened, so more than a full turn really spins that far. It
// is added to the rotation found when the tween starts.
Tween& TweenManager::rotateBy(GameObject& target, float amount, float duration) {
    auto start = std::make_shared<float>();
    GameObject* o = &target;
    return add(std::make_shared<Tween>(
                   "rotate", duration, [o, start] { *start = o->rotation(); },
                   [o, start, amount](float p, float) { o->setRotation(*start + amount * p); }),
               target);
}

Tween& TweenManager::shakePosition(GameObject& target, float duration, const ShakeDef& def) {
    struct State {
        Vec3 rest;
        std::vector<Vec2> points;
    };
    auto state = std::make_shared<State>();
    GameObject* o = &target;
    Random* random = &world_.random();
    Tween& tween = add(std::make_shared<Tween>(
                           "shake", duration,
                           [o, state, random, duration, def] {
                               // Rest position and waypoints are fixed when the shake starts,
                               // after any delay. This happens once per tween, so looping passes
                               // repeat the same waypoints, and movement by others during the
                               // shake is overwritten.
                               state->rest = o->localPosition();
                               state->points = shakeWaypoints(*random, duration, def);
                           },
                           [o, state](float p, float) {
                               const Vec2 offset = alongWaypoints(state->points, p);
                               o->setLocalPosition(state->rest + Vec3(offset));
                           }),
                       target);
    // Linear keeps the swings evenly spaced in time; the default curve would crowd them towards
    // the beginning. A setEase() by the caller still replaces it.
    return tween.setEase(Ease::linear);
}

// The component is the target, so the tween ends quietly once the component or its object is gone.
// get is called once at the start, set on each step after that.
Tween& TweenManager::value(Component& target, std::function<float()> get, std::function<void(float)> set,
                           float end, float duration) {
    auto start = std::make_shared<float>();
    return add(std::make_shared<Tween>(
                   "value", duration, [get, start] { *start = get(); },
                   [set, start, end](float p, float) { set(lerp(*start, end, p)); }),
               target);
}

// Animates nothing; its use is the completion action, which is dropped if the owner is destroyed
// first.
Tween& TweenManager::wait(GameObject& owner, float seconds) {
    return add(std::make_shared<Tween>(
                   "wait", seconds, [] {}, [](float, float) {}),
               owner);
}

// ---- ending tweens ----

int TweenManager::killAll() {
    int count = 0;
    for (auto& t : tweens_) {
        if (t->isActive()) ++count;
        t->over_ = true;
    }
    return count;
}

int TweenManager::kill(const GameObject& target, bool complete) {
    int count = 0;
    // Completion actions may add tweens; only those present now are candidates.
    const std::vector<std::shared_ptr<Tween>> present = tweens_;
    for (auto& t : present) {
        // Activity is tested inside the loop because an earlier completion action may have ended a
        // later tween. Tweens bound to a component are passed over; those are ended through the
        // component overload.
        if (!t->isActive() || t->targetObject() != &target || t->hasComponent_) continue;
        t->kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::kill(const Component& target, bool complete) {
    int count = 0;
    const std::vector<std::shared_ptr<Tween>> present = tweens_;
    for (auto& t : present) {
        // Tweens that target only an object report a null component here, so they never match.
        if (!t->isActive() || t->targetComponent() != &target) continue;
        t->kill(complete);
        ++count;
    }
    return count;
}

// Counts component tweens on the object too, so this can stay true after kill() on the same
// object.
bool TweenManager::isTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->isActive() && t->targetObject() == &target; });
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); }));
}

std::vector<TweenInfo> TweenManager::tweens() const {
    std::vector<TweenInfo> out;
    for (const auto& t : tweens_) {
        if (!t->isActive()) continue;
        // An active tween has a live target object, which is why targetObject() can be
        // dereferenced after the test above.
        out.push_back({t->kind(), t->targetObject()->path(), t->duration(), t->delay(), t->elapsed(),
                       t->loops(), easeName(t->ease())});
    }
    return out;
}

// ---- the frame ----

void TweenManager::afterUpdate(World& world, float) {
    const double now = world.time().time;
    // Tweens made by completion actions during this pass start next frame, from this moment.
    const size_t count = tweens_.size();
    // Goes by index because a completion action may add tweens and make the list reallocate, which
    // would invalidate iterators. Nothing is erased until the loop ends, so the first count
    // entries keep their places.
    for (size_t i = 0; i < count; ++i) {
        // Holds its own reference, so the tween being advanced does not depend on the list's
        // storage.
        std::shared_ptr<Tween> tween = tweens_[i];
        const double dt = now - tween->lastTime_;
        tween->lastTime_ = now;
        tween->advance(dt);
    }
    // Testing over_ here, and not the result of advance(), also removes tweens that a later
    // completion action killed in the same pass.
    std::erase_if(tweens_, [](const auto& t) { return t->over_; });
}

void TweenManager::sceneUnloading(World&) {
    // Completion actions are skipped, so none of them runs against a scene that is going away.
    killAll();
}

}  // namespace pawline
