/*
 * Sample behaviours driven in three ways, by a per-frame update, a repeating call and a coroutine
 * that waits between its steps, with one function to register them all.
 */
#include "app/demo_components.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

void Spinner::update() {
    GameObject& o = gameObject();
    o.setLocalRotation(o.localRotation() + degreesPerSecond * pi / 180.0f * world().time().deltaTime);
}

void Blinker::start() {
    invokeRepeating("Blink", interval, interval, [this] {
        // The target is looked up on each call; with none, only the count goes on.
        if (GameObject* t = target.get()) t->setActive(!t->activeSelf());
        ++blinks;
    });
}

void Pulser::start() {
    startSequence(pulse());
}

Sequence Pulser::pulse() {
    for (int i = 0; i < pulses; ++i) {
        co_await WaitSeconds{period};
        const Vec3 s = gameObject().localScale();
        // Growing by 1.25 and shrinking by 0.8 cancel out (1.25 * 0.8 = 1), so an even number of
        // pulses ends at the starting size.
        gameObject().setLocalScale(i % 2 == 0 ? s * 1.25f : s * 0.8f);
        co_await NextFixedStep{};
        co_await NextFrame{};
        ++done;
        world().log().info(gameObject().name() + " pulse " + std::to_string(done));
    }
    world().log().info(gameObject().name() + " finished");
}

void registerDemoComponents(ComponentRegistry& registry) {
    registry.add<Spinner>();
    registry.add<Blinker>();
    registry.add<Pulser>();
}

}  // namespace pawline
