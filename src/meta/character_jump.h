#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Animator;

/// A menu character that hops about: sideways hops to the right (or left, reverse) with a pause, a few
/// idle hops and a return to where it started; or, in path mode (jumper), high jumps from one path point
/// to the next. Its animation controller hears "end" and "idle" at the turning points. Starts afresh each
/// time it is shown.
class CharacterJump : public ComponentOf<CharacterJump> {
public:
    const char* typeName() const override { return "CharacterJump"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;

    Ref<Animator> anim;
    /// Sideways hops left before the pause; in path mode the number of path points.
    int numberofJump = 5;
    /// Follow path instead of hopping sideways.
    bool jumper = false;
    /// Hop to the left.
    bool reverse = false;
    /// Local position at creation; every round starts there.
    Vec3 iniPos;
    /// Jump targets of path mode, in order.
    std::vector<Ref<GameObject>> path;
    /// The next path point.
    int jumpCounter = 0;

private:
    void pathJump();
    void pathLanded();
    void hop();
    void hopLanded();
    /// A two-second pause: a scale tween to the current scale, whose end runs next.
    void pause(std::function<void()> next);
    void trigger(const char* name);
};

}  // namespace pawline
