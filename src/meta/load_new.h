#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIImage;

/// The loading screen between scenes. Online it shows the advertisement cover, asks for an interstitial
/// after 5 s, brings on the bird at 6 s and moves on at 8 s; offline it shows its notice and moves on
/// after 4 s. Moving on stops every tween and opens the scene whose build index UIManager.sceneIndex holds.
class LoadNew : public ComponentOf<LoadNew> {
public:
    const char* typeName() const override { return "LoadNew"; }
    void fields(FieldVisitor& v) override;
    void start() override;

    /// Cover shown while online.
    Ref<GameObject> Ad;
    /// Notice shown while offline.
    Ref<GameObject> not_;
    Ref<GameObject> logo;
    /// Shown after 6 s online, in the logo's place.
    Ref<GameObject> animatedBird;
    /// Fills from empty to full over the wait, so the player sees how long is left.
    Ref<UIImage> progressBar;

private:
    void goOn();
};

}  // namespace pawline
