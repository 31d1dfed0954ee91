#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Rigidbody2D;
class SmashLevelManager;
class SmashLineManager;
class SmashUIManager;

/// A wheel prop; its name gives its role. "lifter" grabs the stroke that enters it, ends the drawing and
/// spins the stroke round (counter-clockwise when the stroke began to its left); "wheel" drops when
/// tapped; every wheel (and a "rod") starts to fall when the stroke hits it, pushed along with
/// linepushWheel.
class Wheel : public ComponentOf<Wheel> {
public:
    const char* typeName() const override { return "Wheel"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;
    void onTapped() override;

    bool isDropable = false;
    Ref<SmashLevelManager> smashLevelManager;
    bool isCollided = false;
    bool linepushWheel = false;
    float force = 2.0f;
    Vec2 forceDir;
    Ref<Rigidbody2D> thisBody;
    Ref<SmashUIManager> smashUIManager;
    Ref<SmashLineManager> smashLineManager;
    bool left = false;
    bool right = false;
};

}  // namespace pawline
