/*
 * Moves an object along a track by working out its offset from elapsed time. start() must come
 * first: it stores the origin the offsets are added to and rules out unusable settings.
 * fixedUpdate() then waits for play and the delay, and places the object with offsetAt(), which
 * follows the points from round().
 */
#include "rescue/path_mover.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "rescue/game_controller.h"

namespace pawline {

void PathMover::fields(FieldVisitor& v) {
    v("path", path);
    v("speed", speed);
    v("pause", pause);
    v("delay", delay);
    v("loop", loop);
    v("moveWhileDrawing", moveWhileDrawing);
    v.readOnly("elapsed", elapsed_);
}

std::vector<Vec2> PathMover::round() const {
    std::vector<Vec2> points{Vec2{0.0f, 0.0f}};
    points.insert(points.end(), path.begin(), path.end());
    if (loop) {
        points.push_back(Vec2{0.0f, 0.0f});
    } else {
        // Walks back over the path without its last point: A, B gives start, A, B, A, start. The
        // test comes before the decrement, so the unsigned index does not wrap inside the loop.
        for (size_t i = path.size(); i-- > 0;) points.push_back(i == 0 ? Vec2{0.0f, 0.0f} : path[i - 1]);
    }
    return points;
}

void PathMover::start() {
    const Vec3 here = gameObject().position();
    origin_ = Vec2{here.x, here.y};
    if (!path.empty() && !(speed > 0.0f && std::isfinite(speed))) {
        world().log().error("PathMover on " + gameObject().path() + ": speed " + std::to_string(speed) +
                            " must be above 0; it stays where it was placed");
        usable_ = false;
    }
    // Written as negated comparisons so that NaN is refused too.
    if (!(pause >= 0.0f) || !(delay >= 0.0f)) {
        world().log().error("PathMover on " + gameObject().path() +
                            ": pause and delay must be 0 or more; it stays where it was placed");
        usable_ = false;
    }
    // The track from the start to the far end (a loop closes it).
    if (auto* rail = gameObject().getComponent<LineRenderer>(); rail && !path.empty()) {
        std::vector<Vec2> points{Vec2{0.0f, 0.0f}};
        points.insert(points.end(), path.begin(), path.end());
        if (loop) points.push_back(Vec2{0.0f, 0.0f});
        std::vector<Vec3> track;
        for (const Vec2& p : points) track.push_back(Vec3{origin_.x + p.x, origin_.y + p.y, here.z});
        rail->useWorldSpace = true;
        rail->setPositions(std::move(track));
    }
}

Vec2 PathMover::offsetAt(float seconds) const {
    const std::vector<Vec2> points = round();
    // Pauses: at the far end (ping-pong only) and back at the start, where a round ends.
    const size_t farEnd = loop ? points.size() - 1 : path.size();
    float length = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) length += (points[i + 1] - points[i]).length();
    const float pauses = loop ? pause : 2.0f * pause;
    // One point at (4, 0), speed 2 and pause 1 give a length of 8 and a period of 6. After 7
    // seconds t is 1, halfway along the first two-second leg, so the offset is (2, 0).
    const float period = length / speed + pauses;
    if (length <= 0.0f || period <= 0.0f) return Vec2{0.0f, 0.0f};
    float t = std::fmod(seconds, period);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float leg = (points[i + 1] - points[i]).length() / speed;
        // A repeated point makes a leg of zero, which t is never below, so there is no division by
        // zero.
        if (t < leg) return points[i] + (points[i + 1] - points[i]) * (t / leg);
        t -= leg;
        if (i + 1 == farEnd && !loop) {
            if (t < pause) return points[i + 1];
            t -= pause;
        }
    }
    // The time left over is the pause at the start.
    return Vec2{0.0f, 0.0f};
}

void PathMover::fixedUpdate() {
    if (!usable_ || path.empty()) return;
    if (!started_) {
        const GameController* controller = GameController::instance.get();
        // FINISH and GAMEOVER count as playing, so the scenery does not stop with the result;
        // without a controller it waits.
        const bool playing = controller && controller->currentState != GameController::STATE::DRAWING;
        if (!moveWhileDrawing && !playing) return;
        started_ = true;
    }
    elapsed_ += world().time().deltaTime;
    const float travel = elapsed_ - delay;
    if (travel <= 0.0f) return;
    const Vec2 offset = offsetAt(travel);
    const Vec3 here = gameObject().position();
    gameObject().setPosition(Vec3{origin_.x + offset.x, origin_.y + offset.y, here.z});
}

}  // namespace pawline
