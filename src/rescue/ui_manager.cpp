/*
 * Carries a level from the first stroke to its result, one frame at a time. At start the label,
 * ink limit and clocks are filled from per-level tables; after that, update acts on two flags,
 * isEnded for drawing being over and startClock for the running countdown. While the finger is
 * down, the stroke's point count drains the ink bar, and an empty bar ends the stroke. ActiveClock
 * begins the countdown, and its end, a GAMEOVER state or a spent Challange drawing clock leads to
 * the win or fail sequence.
 */
#include "rescue/ui_manager.h"

#include <cfenv>
#include <cmath>

#include "common/audio_manager.h"
#include "drawing/drawing_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/game_controller.h"
#include "rescue/rescue_services.h"

namespace pawline {

int UIManager::sceneIndex = 0;
bool UIManager::gameEnded = false;

namespace {

void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

// Asks about the whole parent chain, so an object that is switched on under a hidden parent counts
// as not showing.
bool activeInScene(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

void setText(const Ref<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}

/// A clock's number: seconds left rounded up, so 3.2 shows 4 and anything in (-1, 0] shows 0.
std::string clockNumber(float seconds) {
    // A clock loses a whole frame at a time and can end just below zero: 0.010 - 0.016 = -0.006,
    // which ceil turns into -0.0. The cast to int drops that sign, so the label reads 0.
    const int shown = static_cast<int>(std::ceil(seconds));
    return std::to_string(shown == 0 ? 0 : shown);
}

/// A waiting bar's percentage: the fill times 100 to the nearest whole number, halves to the even one.
std::string percentage(float fill) {
    // lrint follows the thread's current rounding mode, so the mode is set for this one call and
    // then put back for other code. A fill of 0.125 gives 12.5 and shows 12%, while 0.375 gives
    // 37.5 and shows 38%.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long value = std::lrint(static_cast<double>(fill) * 100.0);
    std::fesetround(old);
    // A negative fill shows 0%; there is no upper limit, so a fill of 1.2 would show 120%.
    return std::to_string(static_cast<unsigned long>(value < 0 ? 0 : value)) + "%";
}

}  // namespace

std::string UIManager::percentageText(float fill) {
    return percentage(fill);
}
std::string UIManager::clockNumberText(float seconds) {
    return clockNumber(seconds);
}

// Visits every instance field under its own name. The statics sceneIndex and gameEnded are left
// out because they belong to no single HUD, so a new instance field has to be added here to be
// visited.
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
    v("collected", collected);
    v("resultTaken", resultTaken);
}

void UIManager::awake() {
    startClock = false;
    UiActions& actions = uiActionsOf(world());
    const std::pair<const char*, void (UIManager::*)()> buttons[] = {
        {"UIManager.NextLevel", &UIManager::NextLevel},
        {"UIManager.BonusButotn", &UIManager::BonusButotn},
        {"UIManager.Replay", &UIManager::Replay},
        {"UIManager.Home", &UIManager::Home},
        {"UIManager.SkipLevel", &UIManager::SkipLevel},
        {"UIManager.CallToSkip", &UIManager::CallToSkip},
        {"UIManager.CloseSkipAdPanel", &UIManager::CloseSkipAdPanel},
        {"UIManager.ShowInterAd", &UIManager::ShowInterAd},
        {"UIManager.Mode", &UIManager::Mode},
    };
    for (auto& [name, method] : buttons) {
        // The member pointer is copied into the lambda because the table is a local that ends with
        // awake. The action's string argument is ignored.
        actions.add<UIManager>(name,
                               [method = method](UIManager& ui, const std::string&) { (ui.*method)(); });
    }
}

// Resets gameEnded here because a static keeps its value from the previous level's HUD.
void UIManager::start() {
    InitializeBGMusic();
    gameEnded = false;
    setText(totalEarning, std::to_string(Prefs::getInt("coins")));
    GameController* controller = GameController::instance.get();
    const int level = controller ? controller->levelIndex : 0;
    GameController* own = gameObject().getComponent<GameController>();
    // The sign is tested before the cast, since a negative level would turn into a huge size_t.
    // Levels count from 0 in the tables and from 1 in labels and logs: index 4 reads maxInk[4] and
    // is reported as level 5.
    if (own && level >= 0 && static_cast<size_t>(level) < own->maxInk.size()) {
        inkLimit = static_cast<float>(own->maxInk[static_cast<size_t>(level)]);
    } else {
        world().log().error("UIManager: the maxInk table has no entry for level " +
                            std::to_string(level + 1));
    }
    // update divides by inkLimit to fill the ink bar, so it must be above zero. This also catches
    // a missing table entry, which leaves the field at the value it had.
    if (inkLimit <= 0.0f) {
        world().log().error("UIManager: the ink budget of level " + std::to_string(level + 1) +
                            " is not above 0; 100 is used");
        inkLimit = 100.0f;
    }
    // The label names the set being played, so a Love or Challange level never reads as a classic one
    // (the set's name takes the place of the word LEVEL, which would not fit beside it).
    const std::string set = Prefs::getInt("LoveMode") == 1        ? "LOVE "
                            : Prefs::getInt("ChallangeMode") == 1 ? "CHALLANGE "
                                                                  : "LEVEL ";
    setText(levelText, set + std::to_string(level + 1));
    if (level >= 0 && static_cast<size_t>(level) < timelvl.size()) {
        timer = timelvl[static_cast<size_t>(level)];
    } else {
        world().log().error("UIManager: the timelvl table has no entry for level " +
                            std::to_string(level + 1));
        timer = 10.0f;
    }
    timer2 = 40.0f;
    sendAnalyticsEvent(world(), "_Level_Started" + std::to_string(level + 1));
    // Integer division raises the reward by 10 for every ten levels: indexes 0 to 9 pay 20, 10 to
    // 19 pay 30, and index 23 pays 2 * 10 + 20 = 40.
    coins = (level / 10) * 10 + 20;
}

// Only chooses the clip; update starts playing it when the countdown begins.
void UIManager::InitializeBGMusic() {
    AudioManager* audio = AudioManager::instance.get();
    if (!audio || audio->bgs.empty()) return;
    const int pick = world().random().range(0, static_cast<int>(audio->bgs.size()));
    if (AudioSource* music = audio->musicSource.get()) music->setClip(audio->bgs[static_cast<size_t>(pick)]);
}

// Setting both flags moves the HUD from drawing (both false) to the countdown (both true). When
// the countdown ends, startClock drops while isEnded stays true, so neither the countdown nor the
// drawing clock runs again.
void UIManager::ActiveClock() {
    show(clock, true);
    startClock = true;
    isEnded = true;
}

void UIManager::update() {
    GameController* controller = GameController::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    const float dt = world().time().deltaTime;

    // The countdown after the stroke.
    if (startClock && isEnded) {
        AudioSource* music = audio ? audio->musicSource.get() : nullptr;
        // The level's tune starts with the countdown, unless the player has switched music off.
        if (music && !music->isPlaying() && audio->musicState != 0) {
            music->play();
            music->setVolume(0.5f);
        }
        show(clock, true);
        show(clock2, false);
        // The frame that takes the timer to zero or below still only updates the label; the result
        // follows on the next frame.
        if (timer > 0.0f) {
            timer -= dt;
            setText(clockText, clockNumber(timer));
        } else {
            startClock = false;
            show(clock, false);
            ShowResult();
        }
        // A loss cuts the countdown short. Testing startClock again matters because the branch
        // above may just have called ShowResult, and a second fail sequence would start in the
        // same frame.
        if (controller && controller->currentState == GameController::STATE::GAMEOVER && startClock) {
            startClock = false;
            if (audio && audio->failAudio) audio->failAudio->play();
            show(clock, false);
            ShowGameOverIE();
        }
    }

    // The waiting bars' percentages.
    if (activeInScene(adlaodingObj) && adFiller)
        setText(adFillerPercentage, percentage(adFiller->fillAmount));
    if (activeInScene(failadlaodingObj) && failAdFiller)
        setText(failAdFillerPercentage, percentage(failAdFiller->fillAmount));

    // The Challange drawing clock.
    if (Prefs::getInt("ChallangeMode") == 1 && !startClock && !isEnded) {
        show(clock2, true);
        if (timer2 > 0.0f) {
            timer2 -= dt;
            setText(clockText2, clockNumber(timer2));
        } else {
            show(clock2, false);
            show(clock, false);
            // Ends drawing without starting the countdown, which also keeps this branch from
            // calling ShowResult again on the next frame.
            isEnded = true;
            // Out of drawing time before the stroke was finished: the level is lost, not won by idling.
            if (controller && controller->currentState == GameController::STATE::DRAWING)
                controller->currentState = GameController::STATE::GAMEOVER;
            ShowResult();
        }
    } else {
        show(clock2, false);
    }

    // Out of ink: the stroke ends as if the finger had lifted.
    UIImage* ink = filler.get();
    // This test comes before the bar is refreshed below, so a bar emptied in one frame ends the
    // stroke in the next. Setting isEnded keeps EndLevel from being called every frame after that.
    if (ink && ink->fillAmount == 0.0f && !isEnded) {
        if (audio && audio->drawingSound) audio->drawingSound->pause();
        if (DrawingManager* drawing = drawManager.get()) drawing->EndLevel();
        isEnded = true;
    }

    // The ink bar follows the stroke while the finger is down.
    Input* input = inputOf(world());
    if (input && input->held() && !isEnded && drawManager) {
        posCounter = static_cast<float>(drawManager->posCount);
        // With a limit of 100 and 25 points drawn the bar stands at 0.75. posCounter stops
        // changing once isEnded is set, and the win sequence compares that final count with
        // inkLimit to award stars.
        if (ink) ink->setFillAmount((inkLimit - posCounter) / inkLimit);
    }
}

// Picks the sequence by mode. With LoveMode 0, anything but GAMEOVER is a win, so surviving the
// countdown is enough. With LoveMode 1 the state must already be FINISH and the fail object
// hidden; running out of time there is a loss.
void UIManager::ShowResult() {
    GameController* controller = GameController::instance.get();
    AudioManager* audio = AudioManager::instance.get();
    const int love = Prefs::getInt("LoveMode");
    const auto state = controller ? controller->currentState : GameController::STATE::DRAWING;
    if (love == 0) {
        if (state == GameController::STATE::GAMEOVER) {
            if (audio && audio->failAudio) audio->failAudio->play();
            ShowGameOverIE();
        } else {
            if (controller) controller->currentState = GameController::STATE::FINISH;
            ShowGameWinIE();
        }
    } else if (love == 1) {
        if (state == GameController::STATE::FINISH && !activeInScene(fail)) {
            // The controller is not null here, because without one the state defaults to DRAWING
            // and cannot equal FINISH.
            controller->currentState = GameController::STATE::FINISH;
            ShowGameWinIE();
        } else {
            if (audio && audio->failAudio) audio->failAudio->play();
            // The fail sequence asks for its interstitial itself: one result, one interstitial.
            ShowGameOverIE();
        }
    }
}

}  // namespace pawline
