/*
 * Runs a repeating chain of tweened jumps in which the completion of one step starts the next.
 * onEnable stops the old chain, puts the character back and starts one of two loops, pathJump with
 * pathLanded or hop with hopLanded. The counters jumpCounter and numberofJump tell the landing
 * methods which step comes next.
 */
#include "meta/character_jump.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/tween/tween_manager.h"

namespace pawline {

void CharacterJump::fields(FieldVisitor& v) {
    v("anim", anim);
    v("numberofJump", numberofJump);
    v("jumper", jumper);
    v("reverse", reverse);
    v("iniPos", iniPos);
    v("path", path);
    v("jumpCounter", jumpCounter);
}

void CharacterJump::awake() {
    iniPos = gameObject().localPosition();
}

void CharacterJump::onEnable() {
    // A round still running from an earlier showing would hop alongside the new one.
    if (TweenManager* manager = tweens(world())) manager->kill(gameObject());
    gameObject().setLocalPosition(iniPos);
    if (jumper) {
        numberofJump = static_cast<int>(path.size());
        pathJump();
    } else {
        hop();
    }
}

void CharacterJump::trigger(const char* name) {
    if (anim) anim->setTrigger(name);
}

void CharacterJump::pause(std::function<void()> next) {
    TweenManager* manager = tweens(world());
    if (!manager) return;
    manager->scale(gameObject(), gameObject().localScale(), 2.0f).onComplete(std::move(next));
}

void CharacterJump::pathJump() {
    TweenManager* manager = tweens(world());
    if (!manager || path.empty()) return;
    // The counter can pass the last point: with two points the jump after the pause has counter 2,
    // which wraps to point 0.
    GameObject* target = path[static_cast<size_t>(jumpCounter) % path.size()].get();
    // An unset point ends the chain until the next onEnable.
    if (!target) return;
    manager->jump(gameObject(), target->position(), 2.0f, 1, 0.5f).setDelay(2.0f).onComplete([this] {
        pathLanded();
    });
}

// With six points half is 3: landings 0 and 1 jump on, 2 jumps on with "idle", 3 triggers "end"
// and pauses, 4 jumps on with "idle", and 5 returns to the start, pauses and resets the counter.
void CharacterJump::pathLanded() {
    const int c = jumpCounter;
    jumpCounter = c + 1;
    const int half = numberofJump / 2;
    if (c + 1 < half) {
        pathJump();
    } else if (c == half) {
        trigger("end");
        pause([this] { pathJump(); });
    } else if (c + 1 < numberofJump) {
        pathJump();
        trigger("idle");
    } else {
        gameObject().setLocalPosition(iniPos);
        pause([this] {
            jumpCounter = 0;
            pathJump();
        });
    }
}

void CharacterJump::hop() {
    TweenManager* manager = tweens(world());
    if (!manager) return;
    --numberofJump;
    const Vec3 here = gameObject().localPosition();
    const Vec3 to{here.x + (reverse ? -1.0f : 1.0f), here.y, here.z};
    manager->jump(gameObject(), to, 1.0f, 1, 0.5f).setDelay(1.0f).onComplete([this] { hopLanded(); });
}

// The count keeps falling below zero and so marks the phase. Starting from 5, landings at 4 to 1
// hop on, 0 pauses, -1 to -4 hop on with "idle", and -5 returns to the start: ten hops a round,
// five on either side of the pause.
void CharacterJump::hopLanded() {
    const int n = numberofJump;
    if (n > 0) {
        hop();
    } else if (n == 0) {
        trigger("end");
        pause([this] { hop(); });
    } else if (n >= -4) {
        hop();
        trigger("idle");
    } else {
        gameObject().setLocalPosition(iniPos);
        pause([this] {
            numberofJump = 5;
            hop();
        });
    }
}

}  // namespace pawline
