#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// Hooks for the animation events and buttons of the splash and loading panels; nothing calls them from
/// code. Content binds them as "PanelOff.Off", "PanelOff.ShowAppOpen", "PanelOff.ShowSeconndLoading",
/// "PanelOff.MREC" and "PanelOff.HideMREC".
class PanelOff : public ComponentOf<PanelOff> {
public:
    const char* typeName() const override { return "PanelOff"; }
    void fields(FieldVisitor& v) override;
    void awake() override;

    void Off();
    void ShowAppOpen();
    void ShowSeconndLoading();
    void MREC();
    void HideMREC();

    Ref<GameObject> ToOff;
    Ref<GameObject> OtherLoading;

private:
    /// The live AdsManager; a missing one is a scene set-up error, reported once in the log.
    class AdsManager* ads();
};

}  // namespace pawline
