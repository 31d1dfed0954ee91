#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class SmashLevelManager;

/// A lift platform. Tapped (not through the interface), it glides to startPositoin and from there travels
/// to `position` and back for ever; with autoMove it travels from the start. With makeChild a stroke that
/// lands on it rides along as its child while it touches the lift, and goes back to where it hung before
/// once its last touch with the lift ends (knocked off, it falls where it is instead of being dragged).
class LeftAnimation : public ComponentOf<LeftAnimation> {
public:
    const char* typeName() const override { return "LeftAnimation"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onTapped() override;
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionExit(const Collision& collision) override;

    void StartMoving();
    bool IsPointerOverUIElement() const;

    Vec2 position;
    Vec2 startPositoin;
    float time = 1.0f;
    float timeToMoveStart = 0.5f;
    bool isMoving = false;
    Ref<SmashLevelManager> smashLevelManager;
    bool makeChild = false;
    bool autoMove = false;

private:
    /// A stroke riding the lift: where it hung before, and how many of its colliders touch the lift.
    struct Rider {
        Ref<GameObject> stroke;
        Ref<GameObject> formerParent;
        int touching = 0;
    };
    std::vector<Rider> riders_;
};

}  // namespace pawline
