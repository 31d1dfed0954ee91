#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The rescue level's controller. For now it holds what the drawing needs: the flag that the player's
/// stroke has accepted a point, which lets the finger lift release the dogs.
class GameController : public ComponentOf<GameController> {
public:
    /// The controller of the current level scene.
    static Ref<GameController> instance;

    const char* typeName() const override { return "GameController"; }
    void fields(FieldVisitor& v) override { v("activeDog", activeDog); }
    void awake() override;
    void onDestroy() override;

    bool activeDog = false;
};

}  // namespace pawline
