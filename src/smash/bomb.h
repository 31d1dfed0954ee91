#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class Rigidbody2D;
class SmashLineManager;
class SmashUIManager;

/// A bomb: set off once by the stroke or a spike. Its blast effect appears where it stood; in a
/// line-pusher level the blast shoves what set it off, in a line-reverse level it turns the lifter the
/// other way, otherwise it pushes a body of the level that is already falling.
class Bomb : public ComponentOf<Bomb> {
public:
    const char* typeName() const override { return "Bomb"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    void OnCollision(GameObject& other);

    AssetRef<Prefab> bombTemplate;
    Ref<Rigidbody2D> effectedBody;
    bool hasCollided = false;
    Ref<GameObject> camera;
    bool isLinePusherLevel = false;
    bool isLineReverseLevel = false;
    Vec2 direction;
    float force = 0.0f;
    Vec2 forceDir{1.0f, 0.0f};
    Ref<SmashUIManager> smashUIManager;
    Ref<SmashLineManager> smashLineManager;
    float forceToEffectedBody = 2.0f;
};

}  // namespace pawline
