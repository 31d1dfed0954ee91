#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Level;
class UIManager;

/// The rescue level's controller. At creation it reads which level set (classic, Love, Challange) and
/// which level of it is being played, loads that level's template and owns the play state everything
/// else reads. The finger lift after an accepted stroke starts play: the countdown runs and the dogs fall.
class GameController : public ComponentOf<GameController> {
public:
    enum class STATE : int { DRAWING = 0, PLAYING = 1, FINISH = 2, GAMEOVER = 3 };

    /// The controller of the current level scene.
    static Ref<GameController> instance;

    const char* typeName() const override { return "GameController"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    /// Loads the classic (and Challange) level at levelIndex.
    void CreateLevel();
    /// Loads the Love level at levelIndex.
    void LoveMode();
    /// Play begins: state PLAYING, the countdown starts and every dog of the level falls.
    void ActiveDog();

    Ref<Level> currentLevel;
    int levelIndex = 0;
    /// Levels in the classic (and Challange) set; 0 in scenes that play no level (the drawing sandboxes).
    int maxLevel = 0;
    /// Levels in the Love set, which has its own length; 0 gives it maxLevel's.
    int maxLoveLevel = 0;
    bool activeDog = false;
    Ref<GameObject> drawManager;
    Ref<UIManager> uiManager;
    STATE currentState = STATE::DRAWING;
    std::vector<int> maxInk;
    /// Why the level could not be played ("" while it plays): the card shows it, the dump names it.
    std::string levelProblem;

private:
    void loadLevel(const std::string& prefix, int setSize);
    /// The level cannot be played: reported as a real error, the play stopped, the card shown.
    void refuseLevel(const std::string& file, const std::string& message);
};

const char* stateName(GameController::STATE state);

}  // namespace pawline
