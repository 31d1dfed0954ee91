/*
 * Fills in what a level map left unset when the level wakes, and hides a hint hand once its action
 * is done. Waking searches the hierarchy below the root for the enemies and for hands by name.
 * Hiding runs as a sequence, so the hand goes at the end of the frame, not inside the caller.
 */
#include "smash/smash_level_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "smash/smash_enemy.h"

namespace pawline {

namespace {

void collectEnemies(GameObject& object, std::vector<Ref<GameObject>>& out) {
    for (GameObject* child : object.children()) {
        if (child->getComponent<SmashEnemy>()) out.emplace_back(child->shared_from_this());
        collectEnemies(*child, out);
    }
}

// Depth first: a child is tested before its own children, and the first match wins. The starting
// object itself is not tested.
GameObject* findByName(GameObject& object, const std::string& name) {
    for (GameObject* child : object.children()) {
        if (child->name() == name) return child;
        if (GameObject* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void SmashLevelManager::fields(FieldVisitor& v) {
    v("enemies", enemies);
    v("enemyCounter", enemyCounter);
    v("assistanceHand", assistanceHand);
    v("assistanceHand2", assistanceHand2);
    v("assistanceHand3", assistanceHand3);
    v("totalLines", totalLines);
}

void SmashLevelManager::awake() {
    if (enemies.empty()) collectEnemies(gameObject(), enemies);
    const std::pair<Ref<GameObject>*, const char*> hands[] = {
        {&assistanceHand, "Hand"}, {&assistanceHand2, "Hand2"}, {&assistanceHand3, "Hand3"}};
    for (auto [hand, name] : hands) {
        if (hand->empty()) {
            if (GameObject* found = findByName(gameObject(), name))
                *hand = Ref<GameObject>(found->shared_from_this());
        }
    }
}

void SmashLevelManager::OffAssistance(Hint done) {
    Ref<GameObject>& hand = done == Hint::stroke    ? assistanceHand
                            : done == Hint::liftTap ? assistanceHand2
                                                    : assistanceHand3;
    GameObject* object = hand.get();
    if (object && object->activeInHierarchy()) startSequence(OffObject(hand));
}

// The reference is taken by value because the sequence outlives the call that started it; after
// the wait it is resolved again, as the object may be gone.
Sequence SmashLevelManager::OffObject(Ref<GameObject> obj) {
    co_await EndOfFrame{};
    if (GameObject* object = obj.get()) object->setActive(false);
}

}  // namespace pawline
