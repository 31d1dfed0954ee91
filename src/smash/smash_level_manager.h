#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The component on the root object of every Vidu Re Rivar level: the enemies to crush, how many are
/// crushed, the hint hands and how many strokes the level allows.
///
/// A level map may leave `enemies` empty: the level's enemies (every object below the root with a
/// SmashEnemy, in hierarchy order) are taken then. Hint hands left unset are found by name below the
/// root: "Hand", "Hand2" and "Hand3". Each hand shows one action and stays until that action is done:
/// `Hand` the stroke (shown by the rewarded hint), `Hand2` the tap on a lift, `Hand3` the tap on a
/// droppable wheel.
class SmashLevelManager : public ComponentOf<SmashLevelManager> {
public:
    const char* typeName() const override { return "SmashLevelManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    /// The actions a hint hand can show.
    enum class Hint { stroke, liftTap, wheelTap };

    /// The action is done: its hint hand, if shown, is hidden at the end of this frame. The other hands
    /// stay, so the hint for a second action outlives the first.
    void OffAssistance(Hint done);
    Sequence OffObject(Ref<GameObject> obj);

    std::vector<Ref<GameObject>> enemies;
    int enemyCounter = 0;
    Ref<GameObject> assistanceHand;
    Ref<GameObject> assistanceHand2;
    Ref<GameObject> assistanceHand3;
    int totalLines = 1;
};

}  // namespace pawline
