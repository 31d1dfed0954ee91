/*
 * Releases bees on a timer while the game is in PLAYING or FINISH, until beeTotalInCell is
 * reached. The hive skin and the first delay are chosen in start; update counts the time and calls
 * CreateNewBee, which draws the next delay.
 */
#include "rescue/bee_cellular.h"

#include "common/saved_keys.h"
#include "common/skin_choice.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "rescue/bee_controller.h"
#include "rescue/game_controller.h"
#include "rescue/level.h"

namespace pawline {

void BeeCellular::fields(FieldVisitor& v) {
    v("beeTotalInCell", beeTotalInCell);
    v("genDelay", genDelay);
    v("currentGenDelay", currentGenDelay);
    v("genTimer", genTimer);
    v("currentBeeTotal", currentBeeTotal);
    v("beeTemplate", beeTemplate);
}

void BeeCellular::start() {
    // Each delay is drawn separately: a genDelay of 1 gives between 0.5 and 1.5 seconds.
    currentGenDelay = genDelay + world().random().range(-0.5f, 0.5f);
    const auto& skins = gameObject().children();
    // The last child is not a skin choice (the hive's stand, or the only skin); it keeps its own look.
    for (size_t i = 0; i + 1 < skins.size(); ++i) skins[i]->setActive(false);
    if (!skins.empty())
        skins[static_cast<size_t>(
                  selectedSkin(keys::currentHive, static_cast<int>(skins.size()), world().log()))]
            ->setActive(true);
}

void BeeCellular::update() {
    GameController* controller = GameController::instance.get();
    if (!controller) return;
    const auto state = controller->currentState;
    if (state != GameController::STATE::PLAYING && state != GameController::STATE::FINISH) return;
    if (currentBeeTotal >= beeTotalInCell) return;
    genTimer += world().time().deltaTime;
    if (genTimer < currentGenDelay) return;
    // Time beyond the delay is dropped, so one update releases at most one bee.
    genTimer = 0.0f;
    CreateNewBee();
}

void BeeCellular::CreateNewBee() {
    // Counted before the template is checked, so with a missing template update logs one error per
    // due bee and then stops instead of going on for ever.
    ++currentBeeTotal;
    const Vec2 offset = world().random().insideUnitCircle() * 0.5f;
    const Vec3 here = gameObject().position();
    if (!beeTemplate) {
        world().log().error("BeeCellular on " + gameObject().path() + ": no bee template '" +
                            beeTemplate.path + "'");
    } else {
        GameObject& bee = world().instantiate(*beeTemplate);
        bee.setPosition(Vec3{here.x + offset.x, here.y + offset.y, here.z});
        bee.setRotation(0.0f);
        // BeeController::awake sets WAIT, in which no force is applied; MOVE sends the bee off.
        if (auto* controller = bee.getComponent<BeeController>())
            controller->currentState = BeeController::STATE::MOVE;
    }
    currentGenDelay = genDelay + world().random().range(-0.5f, 0.5f);
}

}  // namespace pawline
