#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class SmashLevelManager;

/// An enemy of a Vidu Re Rivar level: crushed once by the falling stroke or a spike (and, with
/// selfCollision, by meeting a "Dog", which it takes along). The crush that completes the level's count
/// calls the win a second later. In line-reverse levels every hit by a carried stroke turns the lifter the
/// other way.
class SmashEnemy : public ComponentOf<SmashEnemy> {
public:
    const char* typeName() const override { return "SmashEnemy"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    void OnCollision(GameObject& other);
    void Win();

    AssetRef<Prefab> deathVFX;
    Ref<GameObject> camera;
    bool isLineReverseLevel = false;
    Ref<SmashLevelManager> smashLevelManager;
    bool hasCollider = false;
    bool selfCollision = false;
};

}  // namespace pawline
