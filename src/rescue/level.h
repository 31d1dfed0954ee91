#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The root of every rescue level: which dog holders and webs it has. No behaviour of its own.
class Level : public ComponentOf<Level> {
public:
    const char* typeName() const override { return "Level"; }
    void fields(FieldVisitor& v) override {
        v("levelIndex", levelIndex);
        v("dogList", dogList);
        v("webList", webList);
    }

    int levelIndex = 0;
    /// The dog holders; each has one child per dog skin, and the child "currentDog" is the dog in play.
    std::vector<Ref<GameObject>> dogList;
    std::vector<Ref<GameObject>> webList;
};

class Log;

/// The dog in play of a holder: its child numbered by the saved "currentDog", or the first skin when the
/// stored number names no skin of this holder (reported on `log`).
GameObject* selectedDogOf(const GameObject& holder, Log& log);

}  // namespace pawline
