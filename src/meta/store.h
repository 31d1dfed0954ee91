#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class UIParticleBurst;
class UIText;
class UiActions;

/// The skin shop of the home screen: dogs, bees and hives on three tabs that share one grid of item
/// buttons. Item 0 of each category is free; the others are bought with coins or, when the balance is
/// too low, unlocked by watching a rewarded advertisement. Tapping an unlocked item selects it for the
/// rescue levels. Everything it knows is in the saved keys: "coins", the unlock flags "dog3", "bee1" …
/// and the selections "currentDog", "currentBee", "currentHive".
///
/// Each item button shows its picture on child 0; children 1, 2 and 3 are the lock badges of the dog,
/// bee and hive tabs (each carrying its unlock control and its price label).
class Store : public ComponentOf<Store> {
public:
    const char* typeName() const override { return "Store"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Tabs.
    void OnClickDogs();
    void OnClickBees();
    void OnClickHive();
    // Unlock controls of item `index` on each tab.
    void UnLockDogs(int index);
    void UnLockBees(int index);
    void UnLockHives(int index);
    /// Selects item `index` of the shown tab.
    void Select(int index);
    // The advertisement offer.
    void OnClickYes();
    void UnLockOnConplete();
    void OpenADPanel();

    /// Lets the unlocked items of `category` ("dog", "bee", "hive") take taps, hides their badges and
    /// fills the category's price labels.
    void CheackIsUnLocked(const std::string& category);
    void SelectButton(int tab);
    void AssignSprites(const std::vector<std::string>& images);
    void InitializeButtons(const std::string& category);
    void SelectedButton();

    /// The category word of the shown tab.
    std::string category() const;

    Ref<GameObject> adPanel;
    Ref<GameObject> scrollView;
    std::vector<Ref<GameObject>> selected;
    std::vector<Ref<GameObject>> buttons;
    /// Sprite names of the item pictures, position 0 first.
    std::vector<std::string> dogs;
    std::vector<std::string> bees;
    std::vector<std::string> hives;
    /// Sprite names of the active and inactive tab looks.
    std::string btnSelected;
    std::string btnUnSelected;
    Ref<UIText> coins;
    std::vector<Ref<GameObject>> dogPrices;
    std::vector<Ref<GameObject>> beePrices;
    std::vector<Ref<GameObject>> hivePrices;
    Ref<UIParticleBurst> leavesParticle;
    std::vector<Ref<GameObject>> btns;
    std::vector<int> prices;
    bool isBee = false;
    bool isHive = false;
    int selectedIndex = 0;

private:
    void showTab(const std::string& word, int tab, bool bee, bool hive);
    void unLock(const std::string& word, int index);
    void playUnlockBurst(int index);
    const std::vector<std::string>& pictures(const std::string& word) const;
    const std::vector<Ref<GameObject>>& priceLabels(const std::string& word) const;
    /// Items the shown tab offers: its pictures, but no more than there are buttons.
    int shownItems() const;
};

/// The shop's operations that its buttons bind to ("Store.UnLockDogs(3)", "Store.Select(2)").
void registerStoreActions(UiActions& actions);

}  // namespace pawline
