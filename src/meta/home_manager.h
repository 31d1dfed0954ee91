#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIParticleBurst;
class UIText;

/// The home screen: the coin counter, the buttons that start the classic, Love, Challange and Vidu Re
/// Rivar games (through the loading screen), the panels over the home screen, and the unlocking of the
/// Love and Challange modes by a rewarded advertisement. The logo hides while a panel covers the screen.
class HomeManager : public ComponentOf<HomeManager> {
public:
    const char* typeName() const override { return "HomeManager"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Bound to the home screen's buttons.
    void Play();
    void LoveMode();
    void ChallangeMode();
    void SmashMode();
    void OpenViduReRivarLevels();
    void OnClickUnLockMode();
    void CloseADPanel();
    void ShowLevelSelector();
    void CloseLevelSelector();
    void ShowSetting();
    void CloseSetting();
    void OpenStore();
    void CloseStore();
    void OnClickExit();
    void CloseExitPanel();
    void ExitGame();
    void OpenPanel(GameObject* panel);
    void ClosePanel(GameObject* panel);
    void ShowAd();
    void SpinOnClickYes();

    // Called by this component only: after the one-second delay, as the advertisement's reward, at start.
    void LoadScene();
    void UnlockMode();
    void OpenWheelSpinPanel();

    /// The phone's back button: clicks the close button of the topmost open panel (the last one drawn among
    /// backButtons whose object is shown); with nothing open, asks whether to quit.
    void Back();

    Ref<UIText> totalEarning;
    Ref<UIParticleBurst> confettiBrust;
    Ref<GameObject> levelPanel;
    Ref<GameObject> settingPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> modeAdPanel;
    Ref<GameObject> logo;
    Ref<GameObject> viduReRivarLevelPanel;
    Ref<GameObject> spiningWheelPanel;
    Ref<GameObject> spinWheelADPanel;
    /// The Love and Challange buttons; the first child of each is its lock badge.
    Ref<GameObject> loveButton;
    Ref<GameObject> challangeButton;
    /// Which mode the open unlock offer is for: "love" or "challange"; empty until an offer opens.
    std::string mode;
    /// The close buttons of every panel and pop-up that the back button may close.
    std::vector<Ref<GameObject>> backButtons;

private:
    /// The pressed button stops accepting taps (so a second tap cannot start a second load).
    void lockPressedButton();
    /// The confetti burst plays at the pressed button.
    void confettiAtPressed();
    void show(const Ref<GameObject>& panel, bool shown);
    void unlockJob();
    void startMode(int loveFlag, int challangeFlag);
};

}  // namespace pawline
