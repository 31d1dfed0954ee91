#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class DrawingManager;

/// Rides on every drawn body and removes it lifeTime seconds after its stroke ended, unless drawn
/// bodies are permanent.
class DestroyPath : public ComponentOf<DestroyPath> {
public:
    const char* typeName() const override { return "DestroyPath"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    Ref<DrawingManager> managerScript;
    float destroyCounter = 0.0f;
    bool isPermanent = true;
    bool canDestroy = false;
};

}  // namespace pawline
