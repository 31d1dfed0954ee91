#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class DrawingManager;
class UIImage;
class UIText;

/// The rescue level's HUD and referee: level label, coin total, ink bar, the countdown after the stroke
/// (and the drawing clock of Challange levels), then the win and fail screens with stars, the coin
/// reward, next level, triple reward, skip, replay and home. Sits on the object of the GameController.
class UIManager : public ComponentOf<UIManager> {
public:
    /// Build index of the scene the loading screen opens next: 0 home, 1 rescue level, 3 Vidu Re Rivar.
    static int sceneIndex;
    /// True once a result sequence has begun; the bees leave while it holds. Reset at every HUD start.
    static bool gameEnded;

    const char* typeName() const override { return "UIManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    // HUD and countdown.
    void ActiveClock();
    void ShowResult();
    void InitializeBGMusic();
    void Mode() {}

    // Result screens, bound to the panels' buttons.
    void NextLevel();
    void BonusButotn();
    void Replay();
    void Home();
    void SkipLevel();
    void CallToSkip();
    void CloseSkipAdPanel();
    void ShowInterAd();

    // Result sequences and their steps.
    void ShowGameOverIE();
    void ShowGameWinIE();
    void WinPanelStars();
    void IncreaseScore();
    void MoveTo();
    void IncreaseLevel();
    void ProceedToNextLevel();
    void LoadScene();
    void GiveBonusReward();
    void OnSkip();

    Ref<UIText> totalEarning;
    Ref<UIText> reward;
    Ref<UIText> _3xReward;
    Ref<GameObject> skipButton;
    Ref<GameObject> animatedCoins;
    Ref<GameObject> coinIcon;
    Ref<GameObject> winStars;
    Ref<DrawingManager> drawManager;
    Ref<GameObject> clock;
    Ref<GameObject> clock2;
    Ref<GameObject> fail;
    Ref<GameObject> complete;
    Ref<GameObject> failPanel;
    Ref<GameObject> skipADPanel;
    Ref<GameObject> homeButton;
    Ref<GameObject> winPanel;
    Ref<GameObject> nextButton;
    Ref<GameObject> replayButton;
    Ref<GameObject> _3xButton;
    Ref<GameObject> adlaodingObj;
    Ref<UIImage> adFiller;
    Ref<UIText> adFillerPercentage;
    Ref<GameObject> failhomeButton;
    Ref<GameObject> failnextButton;
    Ref<GameObject> failreplayButton;
    Ref<GameObject> failadlaodingObj;
    Ref<GameObject> tryAgain;
    Ref<UIImage> failAdFiller;
    Ref<UIText> failAdFillerPercentage;
    Ref<UIImage> filler;
    float timer = 0.0f;
    float timer2 = 0.0f;
    float timerMax = 0.0f;
    Ref<UIText> clockText;
    Ref<UIText> clockText2;
    Ref<UIText> levelText;
    bool startClock = false;
    bool isEnded = false;
    std::vector<float> timelvl;
    float inkLimit = 0.0f;
    float posCounter = 0.0f;
    int coins = 0;
    int starToGive = 0;
    /// The reward paid by the last collection; the label counts up to it.
    int collected = 0;
    /// A way off the result panel was taken (next, triple reward, skip, replay, home); the others are inert.
    bool resultTaken = false;

    /// A waiting bar's label for a fill amount: "0%", "12%" (12.5 rounds to the even 12), "100%".
    static std::string percentageText(float fill);
    /// A clock's number for the seconds left, rounded up.
    static std::string clockNumberText(float seconds);

private:
    /// An action that runs only while this HUD lives: reward callbacks and jobs may outlive the scene.
    std::function<void()> whileAlive(std::function<void(UIManager&)> action);
    /// Takes the result: true the first time, false once any result action has been taken.
    bool takeResult();
    Sequence countCoins(int from, int amount);
    Sequence failSequence();
    Sequence winSequence();
    Sequence starReveal();
    Sequence flyCoins();
    void afterWaitingBar(const Ref<UIImage>& bar, std::function<void()> done);
};

}  // namespace pawline
