#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIText;

/// A coin shower: each time it is shown it draws an amount from 10 to 199, pops its coins in one by one,
/// flies them to the coin counter and counts the counter's label up, one coin per physics step.
///
/// The whole amount is credited in one write the moment the shower is shown; the count-up only moves the
/// label. So hiding the shower or leaving the scene before the count ends loses no coins. Other balance
/// labels (the home screen's counter) subtract uncounted() so that they count up with the shower instead of
/// showing the new balance before the coins have flown.
class AnimatedCoins : public ComponentOf<AnimatedCoins> {
public:
    const char* typeName() const override { return "AnimatedCoins"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// Coins credited by the showers on screen that their labels have not counted yet.
    static int uncounted() { return uncounted_; }

    /// Where the coins fly to.
    Ref<GameObject> coinIcon;
    /// The amount of the current shower.
    int coins = 0;
    /// Shows the balance while it counts up.
    Ref<UIText> totalEarning;

private:
    Sequence scaleIn();
    Sequence fly();
    Sequence countUp(int from, int amount);
    /// The coin of each child, in child order: the child's own first child.
    std::vector<GameObject*> coinObjects() const;

    /// Marks `counted` more coins of this shower as shown.
    void count(int counted);

    int shown_ = 0;    ///< the balance the label shows
    int pending_ = 0;  ///< this shower's coins not counted yet
    static inline int uncounted_ = 0;
};

}  // namespace pawline
