/*
 * Runs one play of a level, from choosing its number to leaving the scene. The level is chosen and
 * placed in awake, start fills in the screen or refuses a level that could not be loaded, and
 * update counts down to the failure once a drawer has set isLevelEnd. Buttons reach the methods
 * through the names registered in awake. A level number travels to the next scene in the static
 * chosenLevel, while UIManager::sceneIndex names the scene wanted after the loading screen.
 * winCounted blocks a countdown or failure after a win.
 */
#include "smash/smash_ui_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/audio_manager.h"
#include "common/global_values.h"
#include "common/saved_keys.h"
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rescue/level_problem_card.h"
#include "rescue/ui_manager.h"
#include "services/ads_manager.h"
#include "services/main_thread_queue.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_line_manager.h"

namespace pawline {

namespace {

constexpr int homeSceneIndex = 0;
constexpr int loadingSceneIndex = 2;
constexpr int smashSceneIndex = 3;
/// Seconds a level plays when the scene's countdown list has no entry for it.
constexpr float fallbackCountdown = 10.0f;

// Takes a pointer to member so that a caller can name a source without first checking for the
// audio manager; a missing manager or source just plays nothing.
void playSource(const Ref<AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* s = (audio->*source).get()) s->play();
    }
}

void buttonSound() {
    playSource(&AudioManager::buttonAudio);
}

void lightCue() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->LightImpect();
}

}  // namespace

// Static, so it survives the scene change between the choice and the next awake. 0 means that no
// level was chosen.
int SmashUIManager::chosenLevel = 0;

void SmashUIManager::fields(FieldVisitor& v) {
    v("store", store);
    v("spingWheel", spingWheel);
    v("winPanel", winPanel);
    v("winCard", winCard);
    v("failPane", failPane);
    v("animatedCoins", animatedCoins);
    v("coinIcon", coinIcon);
    v("skipADPanel", skipADPanel);
    v("hintADPanel", hintADPanel);
    v("clock", clock);
    v("oneLine", oneLine);
    v("twoLine", twoLine);
    v("lineHodler", lineHodler);
    v("clockText", clockText);
    v("levelText", levelText);
    v("coinsText", coinsText);
    v("_3xReward", _3xReward);
    v("reward", reward);
    v("winStars", winStars);
    v("levelCanvas", levelCanvas);
    v("homeButton", homeButton);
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
    v("snowLevels", snowLevels);
    v("bgs", bgs);
    v("snowLevel", snowLevel);
    v("isLevelEnd", isLevelEnd);
    v("timer", timer);
    v("totalSmashlevels", totalSmashlevels);
    // The animators are shown in the dump as one line of object paths, with "(gone)" for a
    // reference whose object no longer exists.
    std::string animators;
    for (auto& a : characterAnimations) {
        if (!animators.empty()) animators += ", ";
        animators += a ? a->gameObject().path() : std::string("(gone)");
    }
    v.readOnly("characterAnimations", animators);
    v("level", level);
    v("hintButton", hintButton);
    v("isFailed", isFailed);
    v("numberOfLine", numberOfLine);
    v("currentLine", currentLine);
    v("coins", coins);
    v("smashLineManager", smashLineManager);
    v.readOnly("winCounted", winCounted);
    v.readOnly("rewardCollected", rewardCollected);
}

void SmashUIManager::awake() {
    // The operations the scene's buttons call by name.
    UiActions& actions = uiActionsOf(world());
    const std::pair<const char*, void (SmashUIManager::*)()> bound[] = {
        {"SmashUIManager.NextLevel", &SmashUIManager::NextLevel},
        {"SmashUIManager.BonusButotn", &SmashUIManager::BonusButotn},
        {"SmashUIManager.Reset", &SmashUIManager::Reset},
        {"SmashUIManager.HomeButton", &SmashUIManager::HomeButton},
        {"SmashUIManager.HintButton", &SmashUIManager::HintButton},
        {"SmashUIManager.OnHintAD", &SmashUIManager::OnHintAD},
        {"SmashUIManager.SkipLevel", &SmashUIManager::SkipLevel},
        {"SmashUIManager.CallToSkip", &SmashUIManager::CallToSkip},
        {"SmashUIManager.CloseSkipAdPanel", &SmashUIManager::CloseSkipAdPanel},
    };
    for (auto [name, method] : bound) {
        // The init capture copies the method pointer: a structured binding cannot be captured by
        // name in C++17, and the table is gone once awake returns.
        actions.add<SmashUIManager>(
            name, [method = method](SmashUIManager& ui, const std::string&) { (ui.*method)(); });
    }
    // The level is placed as the scene loads, so that the scene is drawn once with it before its first
    // frame (its pictures made ahead).
    // A level chosen on the way here (a tile, a replay, the next level) is played; otherwise the
    // furthest one reached.
    int wanted = chosenLevel > 0 ? chosenLevel : GlobalValues::SmashLevels();
    // Used up at once, so that a later load without a choice falls back to the furthest level
    // reached.
    chosenLevel = 0;
    if (wanted < 1 || wanted > totalSmashlevels) {
        // A damaged store: play the nearest level there is.
        const int kept = std::clamp(wanted, 1, std::max(totalSmashlevels, 1));
        world().log().error("SmashLevels " + std::to_string(wanted) + " is not a level of 1 to " +
                            std::to_string(totalSmashlevels) + "; playing level " + std::to_string(kept));
        wanted = kept;
    }
    GlobalValues::smashCurrentLevel = wanted;
    // The list is indexed by the level number itself, so level 12 needs 13 entries. Growing it
    // keeps the existing times and gives every added entry the fallback.
    if (timer.size() <= static_cast<size_t>(wanted)) {
        world().log().error("SmashUIManager on '" + gameObject().path() +
                            "': 'timer' has no entry for level " + std::to_string(wanted) +
                            "; the countdown is " + std::to_string(static_cast<int>(fallbackCountdown)) +
                            " s");
        timer.resize(static_cast<size_t>(wanted) + 1, fallbackCountdown);
    }
    // Comes last because LoadLevel builds its path from smashCurrentLevel.
    LoadLevel();
}

void SmashUIManager::start() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (AudioSource* music = audio->musicSource.get()) {
            music->setClip(audio->childrenChristmas);
            music->play();
        }
    }
    if (GameObject* c = clock.get(); c && c->child(0)) clockText = c->child(0)->getComponentRef<UIText>();

    // The level was placed as the scene loaded; one that cannot be played is refused now that the scene
    // is up.
    if (!refusedMessage_.empty()) refuseLevel(refusedFile_, refusedMessage_);
    if (Button* hint = hintButton.get()) hint->addListener([this] { HintButton(); });
    // A refused level leaves the reference empty; the stroke count is then 1 and the rest of the
    // screen is still filled in.
    const SmashLevelManager* manager = level ? level->getComponent<SmashLevelManager>() : nullptr;
    numberOfLine = manager ? manager->totalLines : 1;
    if (UIText* title = levelText.get())
        title->text = "Level " + std::to_string(GlobalValues::smashCurrentLevel);
    if (UIImage* holder = lineHodler.get()) {
        holder->sprite = numberOfLine >= 2 ? twoLine : oneLine;
        holder->gameObject().setActive(numberOfLine >= 2);
    }
    if (UIText* balance = coinsText.get()) balance->text = std::to_string(Prefs::getInt(keys::coins, 0));
    // Integer division raises the reward by 10 every ten levels: level 7 gives 20, level 23 gives
    // 40.
    coins = (GlobalValues::smashCurrentLevel / 10) * 10 + 20;
    ChoseBG();
}

// Places the level and collects its animators. A failure is only recorded in refusedFile_ and
// refusedMessage_; start reports it, and level stays empty.
void SmashUIManager::LoadLevel() {
    world().log().info(std::to_string(GlobalValues::SmashLevels()));
    const std::string path = "ViduReRivar/Level" + std::to_string(GlobalValues::smashCurrentLevel);
    Content* content = world().service<Content>();
    std::string error;
    std::shared_ptr<Prefab> prefab = content ? content->loadPrefab(path, error) : nullptr;
    const std::filesystem::path* levelFile = content ? content->levelFileFor(path) : nullptr;
    // The message names the level's real file when there is one, otherwise the path it would have
    // as a map.
    const std::string shown = levelFile ? levelFile->string() : path + ".tmj";
    if (!prefab || !prefab->root()) {
        refusedFile_ = shown;
        refusedMessage_ = error.empty() ? shown + ": no level" : error;
        return;
    }
    GameObject& instance = world().instantiate(*prefab);
    auto* manager = instance.getComponent<SmashLevelManager>();
    std::string problem;
    if (!manager)
        problem =
            "the map's root has no SmashLevelManager: set the map property 'component' to SmashLevelManager";
    else if (std::none_of(manager->enemies.begin(), manager->enemies.end(), [](auto& e) { return e.get(); }))
        problem = "the level has no enemy (Prefabs/ViduReRivar/Enemy): there is nothing to crush";
    if (!problem.empty()) {
        // The rejected instance is removed, so that no half-usable level stays in the scene behind
        // the message.
        world().destroy(instance);
        refusedFile_ = shown;
        refusedMessage_ = shown + ": " + problem;
        return;
    }
    level = Ref<GameObject>(instance.shared_from_this());
    for (auto& enemy : manager->enemies) {
        GameObject* e = enemy.get();
        // The animator is expected on an enemy's first child, so the order of children in the
        // enemy prefab matters. An enemy without children adds nothing.
        GameObject* first = e ? e->child(0) : nullptr;
        if (first) characterAnimations.push_back(first->getComponentRef<Animator>());
    }
}

void SmashUIManager::refuseLevel(const std::string& file, const std::string& message) {
    // No stroke and no result: the card says why and moves on to the next level.
    setEnabled(false);
    for (auto* lines : world().findObjectsOfType<SmashLineManager>()) lines->setEnabled(false);
    // Wraps round after the last level: with 60 levels, 7 leads to 8 and 60 leads to 1.
    const int next = GlobalValues::smashCurrentLevel % std::max(totalSmashlevels, 1) + 1;
    World& w = world();
    const Content* content = w.service<Content>();
    // The first level stands for the whole set: when it comes from a level file, the card is given
    // no action for moving on.
    const bool fromItsFile = content && content->levelFileFor("ViduReRivar/Level1");
    // Captures the world and the number, not this manager, so the action does not depend on the
    // manager still existing. awake has cleared chosenLevel, so the reloaded scene takes its level
    // from the number stored here.
    std::function<void()> moveOn = [&w, next] {
        GlobalValues::SmashLevels(next);
        w.loadScene(w.sceneName());
    };
    reportUnplayableLevel(w, file, message, fromItsFile ? nullptr : moveOn);
}

// Shows one background at random, then overrides it for the levels listed in snowLevels, which use
// the third entry. Short lists are allowed: a missing entry shows nothing.
void SmashUIManager::ChoseBG() {
    const int r = world().random().range(0, 2);
    for (auto& bg : bgs) setShown(bg, false);
    if (bgs.size() > static_cast<size_t>(r)) setShown(bgs[static_cast<size_t>(r)], true);
    if (std::find(snowLevels.begin(), snowLevels.end(), GlobalValues::smashCurrentLevel) !=
        snowLevels.end()) {
        for (auto& bg : bgs) setShown(bg, false);
        // SmashLineManager::CreateBubble reads this flag to choose the red bubble picture, so it
        // must be set before the first stroke.
        snowLevel = true;
        if (bgs.size() > 2) setShown(bgs[2], true);
    }
}

// Adopts a level that already stands in the scene instead of loading one. The animators are
// appended, so calling it twice lists each of them twice.
void SmashUIManager::ForTest() {
    auto* manager = world().findObjectOfType<SmashLevelManager>();
    if (!manager) return;
    level = Ref<GameObject>(manager->gameObject().shared_from_this());
    for (auto& enemy : manager->enemies) {
        GameObject* first = enemy ? enemy->child(0) : nullptr;
        if (!first) continue;
        world().log().info(first->name());
        characterAnimations.push_back(first->getComponentRef<Animator>());
    }
}

void SmashUIManager::update() {
    // Once won, a level stays won: a stroke released behind the win card starts no countdown.
    if (winCounted) isLevelEnd = false;
    if (isLevelEnd) {
        setShown(clock, true);
        // A skip during the countdown moves the level number on before the scene changes.
        const size_t entry = static_cast<size_t>(std::max(GlobalValues::smashCurrentLevel, 0));
        if (timer.size() <= entry) timer.resize(entry + 1, fallbackCountdown);
        // The reference is taken after the resize, which may move the vector's storage and would
        // leave an earlier one dangling.
        float& left = timer[entry];
        if (left > 0.0f) {
            left -= world().time().deltaTime;
            if (UIText* text = clockText.get())
                text->text = std::to_string(static_cast<int>(std::ceil(left)));
        } else {
            setShown(clock, false);
            GameFail();
            // Cleared with the failure, so that GameFail is not called again on the next frame.
            isLevelEnd = false;
        }
    }
    updateAdBar(adlaodingObj, adFiller, adFillerPercentage);
    updateAdBar(failadlaodingObj, failAdFiller, failAdFillerPercentage);
    // A win card held back while the wheel is open appears in the first frame that finds it
    // closed; clearing the flag makes this happen once.
    if (winCardUnderWheel && !wheelOpen()) {
        winCardUnderWheel = false;
        setShown(winCard, true);
    }
}

void SmashUIManager::GameFail() {
    // A level already won is not lost afterwards (the friend crushed behind the win card, a late stroke).
    if (winCounted) return;
    isFailed = true;
    PlayRandomAnimation("end");
    // The panel is opened through invoke with no delay instead of being called directly from here.
    invoke("FailPanel", 0.0f, [this] { FailPanel(); });
}

void SmashUIManager::PlayRandomAnimation(const std::string& str) {
    for (auto& animator : characterAnimations) {
        if (Animator* a = animator.get()) a->setTrigger(str);
    }
}

// Moves on to the next level and schedules the scene change three seconds later. Playing level 12
// with 30 reached leads to 13 and leaves 30 stored.
void SmashUIManager::IncreaseLevel() {
    UIManager::sceneIndex = smashSceneIndex;
    invoke("LoadScene", 3.0f, [this] { LoadScene(); });
    if (GlobalValues::smashCurrentLevel >= totalSmashlevels) {
        // After the last level a random earlier one is replayed; the levels opened stay open.
        const int r = totalSmashlevels <= 1 ? 1 : world().random().range(1, totalSmashlevels);
        GlobalValues::smashCurrentLevel = r;
    } else {
        ++GlobalValues::smashCurrentLevel;
    }
    // The furthest level reached only ever grows.
    if (GlobalValues::smashCurrentLevel > GlobalValues::SmashLevels())
        GlobalValues::SmashLevels(GlobalValues::smashCurrentLevel);
    // Carries the number through the loading scene; without it the next awake would play the
    // furthest level instead of the one picked here.
    chosenLevel = GlobalValues::smashCurrentLevel;
}

void SmashUIManager::LoadScene() {
    // Tweens are stopped before the scene goes, so that none keeps running on objects about to be
    // destroyed.
    if (TweenManager* t = tweens(world())) t->killAll();
    world().loadScene(loadingSceneIndex);
}

void SmashUIManager::Reset() {
    if (TweenManager* t = tweens(world())) t->killAll();
    UIManager::sceneIndex = smashSceneIndex;
    chosenLevel = GlobalValues::smashCurrentLevel;  // the replay is of this level, not the furthest one
    invoke("LoadScene", 0.1f, [this] { LoadScene(); });
}

void SmashUIManager::HomeButton() {
    UIManager::sceneIndex = homeSceneIndex;
    // Drops a number that IncreaseLevel or Reset may have left, so that the next game starts from
    // a tapped tile or the furthest level.
    chosenLevel = 0;
    LoadScene();
}

void SmashUIManager::HintButton() {
    setShown(hintADPanel, true);
    buttonSound();
    lightCue();
}

void SmashUIManager::OnHintAD() {
    buttonSound();
    lightCue();
    setShown(hintADPanel, false);
    if (!AdsManager::instance) return;
    // The job and the advert's callback both run later, when the scene may have changed. Each
    // tests the weak reference before using this, which the lambda does not keep alive.
    MainThreadQueue::AddJob([this, self = weak_from_this()] {
        if (self.expired()) return;
        if (AdsManager* ads = AdsManager::instance.get()) {
            ads->ShowRewardedAd([this, self] {
                if (!self.expired()) RewardHint();
            });
        }
    });
}

// Shows the hand for the stroke. It stays until a stroke is released, when
// SmashLineManager::OnMouseButtonUP has the level manager hide it.
void SmashUIManager::RewardHint() {
    playSource(&AudioManager::rewardSound);
    if (GameObject* l = level.get()) {
        if (auto* manager = l->getComponent<SmashLevelManager>()) setShown(manager->assistanceHand, true);
    }
}

void SmashUIManager::SkipLevel() {
    buttonSound();
    setShown(skipADPanel, true);
}

// The skip happens only in the reward callback: with no ads manager the panel just closes and the
// level goes on.
void SmashUIManager::CallToSkip() {
    buttonSound();
    setShown(skipADPanel, false);
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardedAd([this, self = weak_from_this()] {
            if (!self.expired()) OnSkip();
        });
    }
}

void SmashUIManager::CloseSkipAdPanel() {
    buttonSound();
    setShown(skipADPanel, false);
}

// Runs as a queued job rather than inside the advert's callback, and checks again that the manager
// still exists by then. The direct LoadScene call spares the player the three-second wait that
// IncreaseLevel schedules.
void SmashUIManager::OnSkip() {
    MainThreadQueue::AddJob([this, self = weak_from_this()] {
        if (self.expired()) return;
        IncreaseLevel();
        LoadScene();
    });
}

// An empty or dead reference is ignored, so callers can pass panels that the scene leaves unset.
void SmashUIManager::setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

bool SmashUIManager::shownInHierarchy(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

// An active slot alone does not count as open: one of its direct children must be active too. As
// the slot is known to be active in the hierarchy, the child's own flag is enough.
bool SmashUIManager::wheelOpen() const {
    const GameObject* slot = spingWheel.get();
    if (!slot || !slot->activeInHierarchy()) return false;
    for (const GameObject* panel : slot->children()) {
        if (panel->activeSelf()) return true;
    }
    return false;
}

}  // namespace pawline
