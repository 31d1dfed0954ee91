#include "rescue/ui_manager.h"

#include "drawing/drawing_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace pawline {

int UIManager::sceneIndex = 0;
bool UIManager::gameEnded = false;

void UIManager::fields(FieldVisitor& v) {
    v("totalEarning", totalEarning);
    v("reward", reward);
    v("_3xReward", _3xReward);
    v("skipButton", skipButton);
    v("animatedCoins", animatedCoins);
    v("coinIcon", coinIcon);
    v("winStars", winStars);
    v("drawManager", drawManager);
    v("clock", clock);
    v("clock2", clock2);
    v("fail", fail);
    v("complete", complete);
    v("failPanel", failPanel);
    v("skipADPanel", skipADPanel);
    v("homeButton", homeButton);
    v("winPanel", winPanel);
    v("nextButton", nextButton);
    v("replayButton", replayButton);
    v("_3xButton", _3xButton);
    v("adlaodingObj", adlaodingObj);
    v("adFiller", adFiller);
    v("adFillerPercentage", adFillerPercentage);
    v("failhomeButton", failhomeButton);
    v("failnextButton", failnextButton);
    v("failreplayButton", failreplayButton);
    v("failadlaodingObj", failadlaodingObj);
    v("tryAgain", tryAgain);
    v("failAdFiller", failAdFiller);
    v("failAdFillerPercentage", failAdFillerPercentage);
    v("filler", filler);
    v("timer", timer);
    v("timer2", timer2);
    v("timerMax", timerMax);
    v("clockText", clockText);
    v("clockText2", clockText2);
    v("levelText", levelText);
    v("startClock", startClock);
    v("isEnded", isEnded);
    v("timelvl", timelvl);
    v("inkLimit", inkLimit);
    v("posCounter", posCounter);
    v("coins", coins);
    v("starToGive", starToGive);
}

void UIManager::start() {
    gameEnded = false;
}
void UIManager::update() {}
void UIManager::ActiveClock() {
    startClock = true;
    isEnded = true;
}
void UIManager::ShowResult() {}
void UIManager::InitializeBGMusic() {}
void UIManager::NextLevel() {}
void UIManager::BonusButotn() {}
void UIManager::Replay() {}
void UIManager::Home() {}
void UIManager::SkipLevel() {}
void UIManager::CallToSkip() {}
void UIManager::CloseSkipAdPanel() {}
void UIManager::ShowInterAd() {}
void UIManager::ShowGameOverIE() {
    gameEnded = true;
}
void UIManager::ShowGameWinIE() {
    gameEnded = true;
}
void UIManager::WinPanelStars() {}
void UIManager::IncreaseScore() {}
void UIManager::MoveTo() {}
void UIManager::IncreaseLevel() {}
void UIManager::ProceedToNextLevel() {}
void UIManager::LoadScene() {}
void UIManager::GiveBonusReward() {}
void UIManager::OnSkip() {}

}  // namespace pawline
