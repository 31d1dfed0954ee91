#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Animator;
class Button;
class SmashLineManager;
class UIImage;
class UIText;

/// The level flow of Vidu Re Rivar, on the scene's main camera: loads the level the saved progress names
/// ("ViduReRivar/Level" + number), sets up the HUD (title, coins, stroke count, background), runs the
/// countdown that the last stroke's release starts and fails the level when it ends; the hint and skip
/// offers; and the result screens: the win screen with stars and the coin reward (tripled for a rewarded
/// advertisement), the fail screen, the interstitial behind each screen's waiting bar and the spin wheel
/// after every fourth win. Its operations are bound to the scene's buttons.
class SmashUIManager : public ComponentOf<SmashUIManager> {
public:
    const char* typeName() const override { return "SmashUIManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    // Level flow.
    /// Places the level's map (as the scene loads); one that cannot be played is noted for start.
    void LoadLevel();
    /// The level cannot be played: reported as a real error, the play stopped, the card shown.
    void refuseLevel(const std::string& file, const std::string& message);
    void ChoseBG();
    void ForTest();
    void GameFail();
    void PlayRandomAnimation(const std::string& str);
    void IncreaseLevel();
    void LoadScene();
    void Reset();
    void HomeButton();
    void HintButton();
    void OnHintAD();
    void RewardHint();
    void SkipLevel();
    void CallToSkip();
    void CloseSkipAdPanel();
    void OnSkip();

    // Result screens.
    void GameWin();
    void FailPanel();
    Sequence WinPanelStars();
    void NextLevel();
    void ProceedToNextLevel();
    Sequence IncreaseScore(int from, int amount);
    Sequence MoveTo();
    void BonusButotn();
    void GiveBonusReward();
    void SpinWheelPanel();

    Ref<GameObject> store;
    Ref<GameObject> spingWheel;
    Ref<GameObject> winPanel;
    /// The win screen's card (ribbon, stars, reward, buttons): it steps aside while the spin wheel is open
    /// over it, so the wheel's title and the win ribbon never sit on each other.
    Ref<GameObject> winCard;
    Ref<GameObject> failPane;
    Ref<GameObject> animatedCoins;
    Ref<GameObject> coinIcon;
    Ref<GameObject> skipADPanel;
    Ref<GameObject> hintADPanel;
    Ref<GameObject> clock;
    std::string oneLine = "icon/line/one";
    std::string twoLine = "icon/line/two";
    Ref<UIImage> lineHodler;
    Ref<UIText> clockText;
    Ref<UIText> levelText;
    Ref<UIText> coinsText;
    Ref<UIText> _3xReward;
    Ref<UIText> reward;
    Ref<GameObject> winStars;
    Ref<GameObject> levelCanvas;
    Ref<GameObject> homeButton;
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
    std::vector<int> snowLevels;
    std::vector<Ref<GameObject>> bgs;
    bool snowLevel = false;
    bool isLevelEnd = false;
    std::vector<float> timer;
    int totalSmashlevels = 24;
    std::vector<Ref<Animator>> characterAnimations;
    Ref<GameObject> level;
    Ref<Button> hintButton;
    bool isFailed = false;
    int numberOfLine = 1;
    int currentLine = 1;
    int coins = 0;
    Ref<SmashLineManager> smashLineManager;

    /// The level the next opening of the scene plays: a tapped selector tile, a replay, the level after a
    /// win or a skip. 0 plays the furthest level reached ("SmashLevels"). Read and cleared at set-up.
    static int chosenLevel;

    /// The win of this level has been counted; a repeated GameWin changes nothing.
    bool winCounted = false;
    /// The reward has been collected (next level or triple reward); it is paid once.
    bool rewardCollected = false;
    /// The win card is hidden under the open spin wheel and comes back when the wheel closes.
    bool winCardUnderWheel = false;

private:
    /// Why the level placed at load cannot be played (empty when it can), refused at start.
    std::string refusedFile_, refusedMessage_;

    void setShown(const Ref<GameObject>& object, bool shown);
    static bool shownInHierarchy(const Ref<GameObject>& object);
    /// The spin wheel's panel is on screen: its slot is shown and the panel in it has not closed itself.
    bool wheelOpen() const;
    void hideBackgrounds();
    void updateAdBar(const Ref<GameObject>& bar, const Ref<UIImage>& filler, const Ref<UIText>& percentage);
    /// A 3-second timer on the tween manager whose end requests an interstitial.
    void requestInterstitialLater();
};

}  // namespace pawline
