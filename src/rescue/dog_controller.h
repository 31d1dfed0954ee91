#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class Animator;
class SpriteRenderer;

/// A dog skin in play. A sting, a hazard (lava, water, spikes) or a fall out of the level loses it; in
/// the Love levels meeting the other dog wins it.
class DogController : public ComponentOf<DogController> {
public:
    const char* typeName() const override { return "DogController"; }
    void fields(FieldVisitor& v) override;
    void onCollisionEnter(const Collision& collision) override;
    void update() override;

    /// Stung by a bee: the dog yelps, shows its hurt face, and the level is lost.
    void Hurt();

    Ref<Animator> mAnimation;
    bool isPlayed = false;
    AssetRef<Prefab> deathVfx;

private:
    bool fellOut_ = false;
};

/// A dog holder: one child per dog skin; shows the one the player chose.
class DogParrent : public ComponentOf<DogParrent> {
public:
    const char* typeName() const override { return "DogParrent"; }
    void start() override { SetActiveSelectedDog(); }
    void SetActiveSelectedDog();
};

/// A glass pane: touched by a dog, a bee or the line, it cracks after a second and is gone after two.
class Glass : public ComponentOf<Glass> {
public:
    const char* typeName() const override { return "Glass"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    Sequence Breaking();

    bool isBreaking = false;
    Ref<SpriteRenderer> mSprite;
    std::string breakingSprite = "glass/broken";
    /// The effect left where the pane shatters.
    AssetRef<Prefab> breakVfx;
};

/// A spider on its thread: the line that touches it is caught, and the spider floats up with it while
/// the dogs stop falling.
class Spider : public ComponentOf<Spider> {
public:
    const char* typeName() const override { return "Spider"; }
    void onTriggerEnter(Collider& other) override;
};

}  // namespace pawline
