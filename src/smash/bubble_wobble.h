#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Makes a chain of bubbles read as soft: when the stroke body lands hard on something, every bubble's
/// picture squashes and springs back for a moment (the circles themselves do not change). The first hard
/// landing also thuds.
class BubbleWobble : public ComponentOf<BubbleWobble> {
public:
    const char* typeName() const override { return "BubbleWobble"; }
    void fields(FieldVisitor& v) override;
    void onCollisionEnter(const Collision& collision) override;
    void update() override;

    /// Metres per second of impact that start a wobble.
    float minImpact = 1.5f;
    /// Squash at the strongest impact, as a fraction of the bubble's size.
    float amount = 0.22f;
    /// Seconds the wobble takes to settle.
    float duration = 0.35f;

private:
    float elapsed_ = -1.0f;  ///< since the last hard landing; negative while still
    float strength_ = 0.0f;
    bool thudded_ = false;
};

}  // namespace pawline
