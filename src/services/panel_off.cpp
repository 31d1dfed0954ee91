/*
 * Offers panel switching and ad requests to content as five named UI actions. The first PanelOff
 * to awaken adds the bindings to the world's actions, and each binding is handed the instance it
 * acts on, so one registration serves them all. Panel methods skip an unset reference, and ad
 * methods go through ads().
 */
#include "services/panel_off.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_actions.h"
#include "services/ads_manager.h"

namespace pawline {

void PanelOff::fields(FieldVisitor& v) {
    v("ToOff", ToOff);
    v("OtherLoading", OtherLoading);
}

void PanelOff::awake() {
    UiActions& actions = uiActionsOf(world());
    // The five names are added together, so finding this one means the others are there too.
    if (actions.has("PanelOff.Off")) return;
    actions.add<PanelOff>("PanelOff.Off", [](PanelOff& p, const std::string&) { p.Off(); });
    actions.add<PanelOff>("PanelOff.ShowAppOpen", [](PanelOff& p, const std::string&) { p.ShowAppOpen(); });
    actions.add<PanelOff>("PanelOff.ShowSeconndLoading",
                          [](PanelOff& p, const std::string&) { p.ShowSeconndLoading(); });
    actions.add<PanelOff>("PanelOff.MREC", [](PanelOff& p, const std::string&) { p.MREC(); });
    actions.add<PanelOff>("PanelOff.HideMREC", [](PanelOff& p, const std::string&) { p.HideMREC(); });
}

AdsManager* PanelOff::ads() {
    // Looked up on each call, not kept; callers must test the result for null.
    AdsManager* manager = AdsManager::instance.get();
    if (!manager) world().log().error("PanelOff on " + gameObject().path() + ": the scene has no AdsManager");
    return manager;
}

void PanelOff::Off() {
    if (GameObject* panel = ToOff.get()) panel->setActive(false);
}

void PanelOff::ShowAppOpen() {
    if (AdsManager* manager = ads()) manager->ShowAppOpenAdIfAvailable();
}

void PanelOff::ShowSeconndLoading() {
    if (GameObject* panel = OtherLoading.get()) panel->setActive(true);
    world().log().info("here");
}

void PanelOff::MREC() {
    if (AdsManager* manager = ads()) manager->RequestBanner3MediumRect();
}

void PanelOff::HideMREC() {
    if (AdsManager* manager = ads()) manager->HideBanner3MediumRect();
}

}  // namespace pawline
