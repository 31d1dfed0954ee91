#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class SmashLevelManager;

/// A lift platform. Tapped (not through the interface), it glides to startPositoin and from there travels
/// to `position` and back for ever; with autoMove it travels from the start. With makeChild a stroke that
/// lands on it rides along as its child.
class LeftAnimation : public ComponentOf<LeftAnimation> {
public:
    const char* typeName() const override { return "LeftAnimation"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onTapped() override;
    void onCollisionEnter(const Collision& collision) override;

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
};

}  // namespace pawline
