#include "rescue/game_controller.h"

namespace pawline {

Ref<GameController> GameController::instance;

void GameController::awake() {
    instance = Ref<GameController>(std::static_pointer_cast<GameController>(shared_from_this()));
}

void GameController::onDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace pawline
