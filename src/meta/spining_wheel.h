#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pawline {

class AudioSource;
class Rigidbody2D;
class Store;
class UIImage;
class UiActions;
class WheelPin;

/// The prize wheel. Its wheel is a physics body: a spin gives it one torque drawn from `force`, the body
/// slows down under its own angular drag, and when it has almost stopped the segment under the pin pays:
/// a segment named "coins" shows the coin shower, one named "skin" gives a dog that is still locked, and
/// any other gives a dog one time in five, else coins. After four Vidu Re Rivar wins the next showing
/// spins for free (and resets the count); otherwise a spin costs a rewarded advertisement.
///
/// The wheel may sit on a canvas: the prize's rise of one world unit and its flight to the world's origin
/// are then made where the main camera shows those points on the screen.
class SpiningWheel : public ComponentOf<SpiningWheel> {
public:
    const char* typeName() const override { return "SpiningWheel"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SpinButton();
    void SpinOnClickYes();
    void CloseADPane();
    void SpinTheWheel();
    void ClosePanel();
    void ActiveAgain();
    void CheckForLocked();
    void Gift();
    void Skin();
    /// A spin paid for elsewhere (the home screen's video offer): the wheel offers it free, now if it is
    /// shown, else at its next showing. The Vidu Re Rivar win count is left as it is.
    void GrantSpin();
    /// A spin is under way: from the torque until the prize has been paid and the panel closed. The back
    /// button leaves the wheel alone meanwhile.
    bool spinning() const { return spinning_; }

    Ref<Store> store;
    Ref<Rigidbody2D> rb;
    Ref<GameObject> spinWheelButton;
    Ref<GameObject> spinWheelParrent;
    Ref<GameObject> animatedCoins;
    Ref<GameObject> spinWheelADPanel;
    Ref<GameObject> noThanksButton;
    Ref<GameObject> itemSparkle;
    bool spined = false;
    Ref<WheelPin> wheelPin;
    /// Sprite names of the dog skins by dog index; its length is the number of dog skins.
    std::vector<std::string> DogSprites;
    std::vector<int> lockedIndex;
    Ref<UIImage> imageUnLocked;
    Ref<GameObject> fireWork;
    std::vector<int> force{2000, 1000, 2500, 3000, 3500, 4000, 4500, 5000, 3800, 1500, 2800, 1800, 4800};

private:
    void setSpinButtonAnimation(bool on);
    void armSpinButton();
    void prizeSequence();
    void grantPrize(GameObject& prize);
    /// A world point as the main camera shows it, in the space of the wheel's parent objects (the canvas
    /// when the wheel is on one; the world itself otherwise).
    Vec3 shownAt(Vec3 worldPoint);

    Ref<AudioSource> ticking_;
    bool spinPaid_ = false;  ///< a granted spin not yet taken
    bool spinning_ = false;
};

/// The wheel's operations that its buttons bind to ("SpiningWheel.SpinOnClickYes").
void registerSpiningWheelActions(UiActions& actions);

}  // namespace pawline
