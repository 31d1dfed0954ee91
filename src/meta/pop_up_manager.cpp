/*
 * Drives the pop-up as a small state machine whose inputs are command words. A corner button sends
 * a plain word such as "More"; that opens the shared dialog and binds its two answers to the same
 * word with "Yes" or "No" added, which come back through onMainButtonClicked(). The open dialog's
 * kind is therefore kept nowhere but in the listeners on the answer buttons.
 */
#include "meta/pop_up_manager.h"

#include <cctype>

#include "common/menu_support.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/application.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

namespace pawline {

Ref<PopUpManager> PopUpManager::instance;

namespace {

struct DialogTexts {
    const char* kind;
    const char* heading;
    const char* description;
};

constexpr DialogTexts dialogs[] = {
    {"Rate", "RATE US", "DO YOU WANT TO RATE THIS GAME?"},
    {"More", "MORE GAMES", "DO YOU WANT TO VISIT OUR MORE GAMES?"},
    {"Privacy", "PRIVACY POLICY", "DO YOU WANT TO VISIT OUR PRIVACY POLICY?"},
    {"Exit", "EXIT GAME", "DO YOU WANT TO QUIT THE GAME?"},
};

}  // namespace

void PopUpManager::fields(FieldVisitor& v) {
    v("exitPanel", exitPanel);
    v("logo", logo);
    v("rateButton", rateButton);
    v("moreButton", moreButton);
    v("exitButton", exitButton);
    v("privacyButton", privacyButton);
    v("yes", yes);
    v("no", no);
    v("heading", heading);
    v("description", description);
    v("moreGamesLink", moreGamesLink);
    v("privacyPolicyLink", privacyPolicyLink);
}

void PopUpManager::start() {
    const std::pair<Ref<Button>*, const char*> corners[] = {
        {&rateButton, "Rate"}, {&moreButton, "More"}, {&exitButton, "Exit"}, {&privacyButton, "Privacy"}};
    // Each listener owns its copy of the word, because the table it is read from is gone when
    // start() returns. Unset buttons are skipped.
    for (auto& [button, command] : corners) {
        if (Button* b = button->get()) {
            b->addListener([this, word = std::string(command)] { onMainButtonClicked(word); });
        }
    }
    instance = Ref<PopUpManager>(std::static_pointer_cast<PopUpManager>(shared_from_this()));
}

void PopUpManager::onDestroy() {
    // Cleared only while it still points here, so a pop-up destroyed late does not wipe out its
    // successor.
    if (instance.get() == this) instance.reset();
}

std::string PopUpManager::storePageAddress(const std::string& packageIdentifier) {
    // The identifier travels as a query value: anything but letters, digits and . _ - is percent-encoded,
    // so an odd identifier can never change the address's shape.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string id;
    for (const char ch : packageIdentifier) {
        // Made unsigned first: a byte above 127 may be negative as a char, which isalnum() does
        // not accept and which would give a negative index into hex.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            id += ch;
        } else {
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20".
            id += '%';
            id += hex[c >> 4];
            id += hex[c & 15];
        }
    }
    return "https://play.google.com/store/apps/details?id=" + id;
}

// The kind doubles as the stem of the answer words: "Rate" gives "RateYes" and "RateNo". Each of
// these needs a branch in onMainButtonClicked(), or the answer only plays the sound.
void PopUpManager::setTexts(const std::string& kind) {
    for (const DialogTexts& d : dialogs) {
        if (kind != d.kind) continue;
        if (heading) heading->text = d.heading;
        if (description) description->text = d.description;
    }
    // Old answers go before new ones are added; otherwise one press after opening Rate and then
    // More would carry out both.
    clearYes();
    if (no) no->removeAllListeners();
    if (yes) yes->addListener([this, word = kind + "Yes"] { onMainButtonClicked(word); });
    if (no) no->addListener([this, word = kind + "No"] { onMainButtonClicked(word); });
}

void PopUpManager::showDialog(bool show) {
    // The dialog has to stay the first child of this object, since it is found by position and not
    // by a field.
    if (GameObject* dialog = gameObject().child(0)) dialog->setActive(show);
}

void PopUpManager::showLogo(bool show) {
    if (logo) logo->setActive(show);
}

void PopUpManager::showYesMark(bool show) {
    if (!yes) return;
    if (GameObject* mark = yes->gameObject().child(0)) mark->setActive(show);
}

void PopUpManager::clearYes() {
    if (yes) yes->removeAllListeners();
}

void PopUpManager::openAddress(const std::string& address) {
    if (auto* opener = world().service<UrlOpener>()) opener->open(address);
}

// The words are compared exactly, including case. The dialog and the logo take turns: opening
// hides the logo, and each answer brings it back.
void PopUpManager::onMainButtonClicked(const std::string& val) {
    playButtonSound();
    if (val == "Rate") {
        showLogo(false);
        setTexts("Rate");
        showDialog(true);
        showYesMark(false);
    } else if (val == "More") {
        setTexts("More");
        showLogo(false);
        showDialog(true);
        showYesMark(true);
    } else if (val == "Privacy") {
        setTexts("Privacy");
        showLogo(false);
        showDialog(true);
        showYesMark(false);
    } else if (val == "RateYes") {
        const auto* app = world().service<Application>();
        // Without an application service the identifier is empty and the address ends at "id=".
        openAddress(storePageAddress(app ? app->packageIdentifier() : std::string()));
        showDialog(false);
        clearYes();
        showLogo(true);
    } else if (val == "MoreYes") {
        showLogo(true);
        openAddress(moreGamesLink);
        showDialog(false);
        clearYes();
    } else if (val == "PrivacyYes") {
        showLogo(true);
        openAddress(privacyPolicyLink);
        showDialog(false);
        clearYes();
    } else if (val == "RateNo" || val == "MoreNo" || val == "PrivacyNo") {
        // The answers stay bound here, which does no harm to the next opening because setTexts()
        // removes them first.
        showLogo(true);
        showDialog(false);
    } else if (val == "Exit") {
        if (exitPanel) exitPanel->setActive(false);
    } else if (val == "ExitYes") {
        if (auto* app = world().service<Application>()) app->quit();
    } else if (val == "ExitNo") {
        if (exitPanel) exitPanel->setActive(false);
        showLogo(true);
    }
}

}  // namespace pawline
