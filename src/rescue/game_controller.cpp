#include "rescue/game_controller.h"

#include <filesystem>

#include "common/saved_keys.h"
#include "common/skin_choice.h"
#include "drawing/drawing_manager.h"
#include "platform/content/content.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/store/prefs.h"
#include "rescue/level.h"
#include "rescue/level_check.h"
#include "rescue/level_problem_card.h"
#include "rescue/ui_manager.h"

namespace pawline {

namespace fs = std::filesystem;

Ref<GameController> GameController::instance;

const char* stateName(GameController::STATE state) {
    switch (state) {
        case GameController::STATE::DRAWING:
            return "DRAWING";
        case GameController::STATE::PLAYING:
            return "PLAYING";
        case GameController::STATE::FINISH:
            return "FINISH";
        case GameController::STATE::GAMEOVER:
            return "GAMEOVER";
    }
    return "?";
}

GameObject* selectedDogOf(const GameObject& holder, Log& log) {
    const auto& skins = holder.children();
    if (skins.empty()) return nullptr;
    return skins[static_cast<size_t>(selectedSkin(keys::currentDog, static_cast<int>(skins.size()), log))];
}

void GameController::fields(FieldVisitor& v) {
    v("currentLevel", currentLevel);
    v("levelIndex", levelIndex);
    v("maxLevel", maxLevel);
    v("maxLoveLevel", maxLoveLevel);
    v("activeDog", activeDog);
    v("drawManager", drawManager);
    v("uiManager", uiManager);
    v("currentState", currentState);
    v.readOnly("stateName", std::string(stateName(currentState)));
    v.readOnly("levelProblem", levelProblem);
    v("maxInk", maxInk);
}

void GameController::awake() {
    instance = Ref<GameController>(std::static_pointer_cast<GameController>(shared_from_this()));
    // The drawing below the game says when its stroke grows; the live controller takes it.
    DrawingEvents::pointAccepted = [] {
        if (GameController* controller = instance.get()) controller->activeDog = true;
    };
    currentState = STATE::DRAWING;
    if (Prefs::getInt("LoveMode") == 1) {
        levelIndex = Prefs::getInt("LoveLevel");
        LoveMode();
    } else {
        levelIndex = Prefs::getInt(Prefs::getInt("ChallangeMode") == 1 ? "ChallangeLevel" : "CurrentLevel");
        CreateLevel();
    }
    world().time().targetFrameRate = 60;
}

void GameController::onDestroy() {
    if (instance.get() == this) {
        instance.reset();
        DrawingEvents::pointAccepted = nullptr;
    }
}

void GameController::CreateLevel() {
    loadLevel("Levels/Level", maxLevel);
}

void GameController::LoveMode() {
    loadLevel("LoveMode/Level", maxLoveLevel > 0 ? maxLoveLevel : maxLevel);
}

void GameController::loadLevel(const std::string& prefix, int setSize) {
    // A scene without a level set (the drawing sandboxes) keeps the controller for its play state only.
    if (setSize <= 0) {
        levelIndex = 0;
        return;
    }
    if (levelIndex < 0) {
        // A damaged store: start the set again.
        levelIndex = 0;
    } else {
        // After the last level play continues with level 1; a counter far beyond the set (an old or
        // damaged store) wraps the same way instead of naming a level that does not exist.
        levelIndex %= setSize;
    }
    std::string path = prefix + std::to_string(levelIndex + 1);
    Content* content = world().service<Content>();
    std::string error;
    std::shared_ptr<Prefab> prefab = content ? content->loadPrefab(path, error) : nullptr;
    if (!prefab && content && levelIndex > 0 && error.rfind("no file '", 0) == 0) {
        // A set whose maps stop short of its length in the scene (an install missing a file) continues
        // with its level 1 rather than leaving the scene without a level.
        std::string firstError;
        if (auto first = content->loadPrefab(prefix + "1", firstError)) {
            world().log().info("GameController: no level " + path + "; the set continues with " + prefix +
                               "1");
            levelIndex = 0;
            path = prefix + "1";
            prefab = std::move(first);
        }
    }
    const fs::path* levelFile = content ? content->levelFileFor(path) : nullptr;
    const std::string shown = levelFile ? levelFile->string() : path + ".tmj";
    if (!prefab) {
        refuseLevel(shown, error.empty() ? shown + ": no level" : error);
        return;
    }
    GameObject& level = world().instantiate(*prefab);
    const std::string problem = rescueLevelProblem(level);
    if (!problem.empty()) {
        // Nothing of a level that cannot be played stays in the scene: it could only be won by accident.
        world().destroy(level);
        refuseLevel(shown, shown + ": " + problem);
        return;
    }
    currentLevel = level.getComponentRef<Level>();
    if (levelIndex >= 2) Prefs::setInt("CanShowAd", 1);
}

void GameController::refuseLevel(const std::string& file, const std::string& message) {
    levelProblem = message;
    currentLevel.reset();
    // No stroke, no countdown, no result: the card says why and moves on to the next level.
    if (GameObject* drawing = drawManager.get()) drawing->setActive(false);
    if (UIManager* ui = uiManager.get()) ui->setEnabled(false);
    const std::string key = Prefs::getInt("LoveMode") == 1        ? "LoveLevel"
                            : Prefs::getInt("ChallangeMode") == 1 ? "ChallangeLevel"
                                                                  : "CurrentLevel";
    const int next = levelIndex + 1;
    World& w = world();
    const Content* content = w.service<Content>();
    const bool fromItsFile =
        content && content->levelFileFor("Levels/Level1") && *content->levelFileFor("Levels/Level1") == file;
    const bool loveFromItsFile = content && content->levelFileFor("LoveMode/Level1") &&
                                 *content->levelFileFor("LoveMode/Level1") == file;
    std::function<void()> moveOn = [&w, key, next] {
        Prefs::setInt(key, next);
        w.loadScene(w.sceneName());
    };
    reportUnplayableLevel(w, file, message, fromItsFile || loveFromItsFile ? nullptr : moveOn);
}

void GameController::update() {
    Input* input = inputOf(world());
    if (input && input->getMouseButtonUp(0) && currentState == STATE::DRAWING && activeDog) ActiveDog();
}

void GameController::ActiveDog() {
    currentState = STATE::PLAYING;
    if (UIManager* ui = uiManager.get()) ui->ActiveClock();
    Level* level = currentLevel.get();
    if (!level) return;
    for (auto& holder : level->dogList) {
        GameObject* h = holder.get();
        GameObject* dog = h ? selectedDogOf(*h, world().log()) : nullptr;
        if (!dog) continue;
        if (auto* body = dog->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::dynamicBody);
    }
}

}  // namespace pawline
