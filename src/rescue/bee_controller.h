#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class AudioSource;
class Rigidbody2D;

/// A bee: picks one of the level's dogs and is pushed towards it every physics step. A bump into the
/// line, another bee or a dog makes it pause for charingTime and then push much harder; touching a dog
/// stings it. Lava and water kill it; once the level has ended it leaves after a second.
class BeeController : public ComponentOf<BeeController> {
public:
    enum class STATE : int { WAIT = 0, MOVE = 1, ATTACK = 2 };

    const char* typeName() const override { return "BeeController"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Into ATTACK with the charge restarted, as a bump does.
    void StartToAttack();
    /// Shows the bee skin the player chose and hides the others.
    void SetActiveSelectedBee();

    Ref<Rigidbody2D> mRigidbody;
    Ref<GameObject> target;
    AssetRef<Prefab> deathVfx;
    STATE currentState = STATE::WAIT;
    float charingTime = 0.5f;
    float timer = 0.0f;
    Ref<AudioSource> beeSound;

private:
    void push(float strength);
};

}  // namespace pawline
