/*
 * Reports an unplayable level and counts down to the next one. The problem goes to the content's
 * list and the log first, so it is recorded even if the card cannot be built; then show() fills
 * the card and hands it the follow-up that update() runs when time is up.
 */
#include "rescue/level_problem_card.h"

#include <cmath>

#include "platform/content/content.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void LevelProblemCard::fields(FieldVisitor& v) {
    v("detail", detail);
    v("countdown", countdown);
    v("seconds", seconds);
}

void LevelProblemCard::update() {
    // A map played from its file has no next level: the card stays until the file is saved again.
    if (done_ || !next_) return;
    // Unscaled time keeps the countdown running even when game time is slowed or stopped.
    seconds -= world().time().unscaledDeltaTime;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when time is up.
    if (UIText* text = countdown.get())
        text->text = "Next level in " + std::to_string(std::max(0, static_cast<int>(std::ceil(seconds))));
    if (seconds > 0.0f) return;
    // Set before the call, so a further update cannot run next_ twice.
    done_ = true;
    next_();
}

LevelProblemCard* LevelProblemCard::show(World& world, const std::string& message,
                                         std::function<void()> next) {
    Content* content = world.service<Content>();
    std::string error;
    std::shared_ptr<Prefab> prefab =
        content ? content->loadPrefab("Prefabs/LevelProblemCard", error) : nullptr;
    if (!prefab) {
        world.log().error("the card for a level that cannot be played: " + error);
        return nullptr;
    }
    GameObject& object = world.instantiate(*prefab);
    auto* card = object.getComponent<LevelProblemCard>();
    if (!card) return nullptr;
    card->next_ = std::move(next);
    if (UIText* text = card->detail.get()) text->text = message;
    // Tests the member, because the parameter has been moved from by now.
    if (UIText* text = card->countdown.get(); text && !card->next_)
        text->text = "Save the map to play it again";
    return card;
}

void reportUnplayableLevel(World& world, const std::string& file, const std::string& message,
                           std::function<void()> next) {
    if (Content* content = world.service<Content>()) content->reportProblem(file, message);
    world.log().error(message);
    LevelProblemCard::show(world, message, std::move(next));
}

}  // namespace pawline
