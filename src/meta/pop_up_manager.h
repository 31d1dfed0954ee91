#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class Button;
class UIText;

/// The home screen's yes/no pop-up for rating the game, more games and the privacy policy. One dialog (the
/// component's first child) serves all three: its heading, question and answer bindings are set afresh
/// each time it opens, so answers never stack. Everything goes through short command words.
class PopUpManager : public ComponentOf<PopUpManager> {
public:
    /// The component of the home scene, set before its first frame.
    static Ref<PopUpManager> instance;

    const char* typeName() const override { return "PopUpManager"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    /// Plays the button sound, then carries out the command: "Rate", "More", "Privacy" open the dialog;
    /// "RateYes", "MoreYes", "PrivacyYes" open their address and close it; "RateNo", "MoreNo",
    /// "PrivacyNo" close it; "Exit" and "ExitNo" hide the exit panel; "ExitYes" quits. Other words only
    /// play the sound.
    void onMainButtonClicked(const std::string& val);

    /// The store page of this app: the Android store's details page for the package identifier.
    static std::string storePageAddress(const std::string& packageIdentifier);

    Ref<GameObject> exitPanel;
    Ref<GameObject> logo;
    Ref<Button> rateButton;
    Ref<Button> moreButton;
    Ref<Button> exitButton;
    Ref<Button> privacyButton;
    Ref<Button> yes;
    Ref<Button> no;
    Ref<UIText> heading;
    Ref<UIText> description;
    std::string moreGamesLink;
    std::string privacyPolicyLink;

private:
    /// Sets heading, question and both answers for a dialog kind ("Rate", "More", "Privacy", "Exit").
    void setTexts(const std::string& kind);
    void showDialog(bool show);
    void showLogo(bool show);
    void showYesMark(bool show);
    void clearYes();
    void openAddress(const std::string& address);
};

}  // namespace pawline
