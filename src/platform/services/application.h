#pragma once

#include <string>

namespace pawline {

class Log;

/// The application as a whole: quitting, its package identifier, and keeping the screen awake. A world
/// service, added by installServices.
class Application {
public:
    Application(Log& log, std::string packageIdentifier, std::string version = {});

    /// Asks the game to end; the runner reads quitRequested() after the frame and closes down.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    /// The application's package identifier, as the store knows it ("com.pawline.game").
    const std::string& packageIdentifier() const { return packageIdentifier_; }
    /// The game's version ("1.1.0"), as the build names it; shown on the settings screen.
    const std::string& version() const { return version_; }

    /// Keeps the screen from dimming or sleeping while the game runs. Takes effect on the window as soon as
    /// there is one (the request is kept until then); headless runs only record it.
    void setKeepScreenOn(bool on);
    bool keepScreenOn() const { return keepScreenOn_; }
    /// Applies the keep-awake request to the window system once it exists; called every frame.
    void applyToWindowSystem();

private:
    Log& log_;
    std::string packageIdentifier_;
    std::string version_;
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    bool applied_ = false;  ///< the window system has the current request
};

}  // namespace pawline
