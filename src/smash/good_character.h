#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class SmashLevelManager;

/// The friend who must not be hurt: touched by the stroke, a spike or a "Dog", it is crushed and the
/// level fails 0.2 s later.
class GoodCharacter : public ComponentOf<GoodCharacter> {
public:
    const char* typeName() const override { return "GoodCharacter"; }
    void fields(FieldVisitor& v) override;
    void onCollisionEnter(const Collision& collision) override;

    void AfterCollision(GameObject& obj);
    void Fail();

    AssetRef<Prefab> deathVFX;
    AssetRef<Prefab> dogDeathVFX;
    Ref<GameObject> camera;
    Ref<SmashLevelManager> smashLevelManager;
};

}  // namespace pawline
