#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIText;
class World;

/// Shown instead of a level that cannot be played (its map does not load, it has no dog or no hive): a
/// card over the scene saying the level could not be loaded and why, which moves on to the next level
/// after a few seconds. Nothing of the broken level is left to play, so it can never be won.
class LevelProblemCard : public ComponentOf<LevelProblemCard> {
public:
    const char* typeName() const override { return "LevelProblemCard"; }
    void fields(FieldVisitor& v) override;
    void update() override;

    /// Puts the card ("Prefabs/LevelProblemCard") over the scene with this message; next runs once, when
    /// the card goes. Without next (a map played from its file) the card stays. Returns nullptr (logged) when
    /// the card's template cannot be loaded.
    static LevelProblemCard* show(World& world, const std::string& message, std::function<void()> next);

    Ref<UIText> detail;     ///< the problem, in the designer's words
    Ref<UIText> countdown;  ///< "Next level in 3"
    float seconds = 5.0f;   ///< how long the card stays

private:
    std::function<void()> next_;
    bool done_ = false;
};

/// Tells the content's problem list (and so standard error and the state dump) that a level cannot be
/// played, then shows the card. file is the level's file as shown in messages.
void reportUnplayableLevel(World& world, const std::string& file, const std::string& message,
                           std::function<void()> next);

}  // namespace pawline
