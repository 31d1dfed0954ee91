#pragma once

#include "platform/content/component_registry.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"  // complete for the field visitor's Ref overloads (clang checks them)
#include "platform/core/ref.h"

namespace pawline {

/// Turns its object at a steady rate: the simplest per-frame behaviour.
class Spinner : public ComponentOf<Spinner> {
public:
    const char* typeName() const override { return "Spinner"; }
    void fields(FieldVisitor& v) override { v("degreesPerSecond", degreesPerSecond); }
    void update() override;

    float degreesPerSecond = 90.0f;
};

/// Shows and hides another object on a repeating delayed call, which keeps running while the target
/// is hidden.
class Blinker : public ComponentOf<Blinker> {
public:
    const char* typeName() const override { return "Blinker"; }
    void fields(FieldVisitor& v) override {
        v("target", target);
        v("interval", interval);
        v.readOnly("blinks", blinks);
    }
    void start() override;

    Ref<GameObject> target;
    float interval = 0.5f;
    int blinks = 0;
};

/// Runs a timed sequence that logs each of its steps: waits of seconds, a frame and a fixed step.
class Pulser : public ComponentOf<Pulser> {
public:
    const char* typeName() const override { return "Pulser"; }
    void fields(FieldVisitor& v) override {
        v("period", period);
        v("pulses", pulses);
        v.readOnly("done", done);
    }
    void start() override;

    float period = 0.25f;
    int pulses = 4;
    int done = 0;

private:
    Sequence pulse();
};

void registerDemoComponents(ComponentRegistry& registry);

}  // namespace pawline
