#pragma once

#include <string>

#include "platform/core/component.h"

namespace pawline {

/// Plays one tween on its object, set up in content: the little motions of menus (a pulsing play button, a
/// bobbing title, a filling bar) that need no code of their own. It starts when the component starts.
///
/// kind is "scale" (uniform, to `to`), "moveX" / "moveY" / "localMoveX" / "localMoveY" (to `to` along the
/// axis), "rotateBy" (by `to` radians) or "fillAmount" (the UIImage on the object, to `to`). loops -1
/// repeats for ever; yoyo plays every second pass backwards.
class TweenPlayer : public ComponentOf<TweenPlayer> {
public:
    const char* typeName() const override { return "TweenPlayer"; }
    void fields(FieldVisitor& v) override;
    void start() override;

    std::string kind = "scale";
    float to = 1.1f;
    float duration = 0.6f;
    float delay = 0.0f;
    std::string ease = "InOutSine";
    int loops = -1;
    bool yoyo = true;
};

}  // namespace pawline
