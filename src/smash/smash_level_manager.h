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
/// root: "Hand", "Hand2" and "Hand3".
class SmashLevelManager : public ComponentOf<SmashLevelManager> {
public:
    const char* typeName() const override { return "SmashLevelManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    /// Hides the first hint hand that is shown, at the end of this frame.
    void OffAssistance();
    Sequence OffObject(Ref<GameObject> obj);

    std::vector<Ref<GameObject>> enemies;
    int enemyCounter = 0;
    Ref<GameObject> assistanceHand;
    Ref<GameObject> assistanceHand2;
    Ref<GameObject> assistanceHand3;
    int totalLines = 1;
};

}  // namespace pawline
