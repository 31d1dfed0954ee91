#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

class AnalyticsApp;
class World;
enum class DependencyStatus;

/// Reports the game's analytics events. Made in the first scene, it survives scene changes, waits for the
/// analytics SDK to confirm its dependencies, and then offers the guarded LogCustomEvent. Screens log the
/// Play and level events directly, without the guard:
///
///     AnalyticsManager::LogEvent(world(), "_Level_Started" + std::to_string(levelIndex + 1));
///
/// On the desktop the SDK is the local simulation in platform/services (events go to analytics.jsonl).
class AnalyticsManager : public ComponentOf<AnalyticsManager> {
public:
    /// The event sent once per run when the SDK reports itself available.
    static constexpr const char* signInSuccessEvent = "Sign_In_Success";

    /// The manager whose dependency check succeeded; empty until then. Published by the main thread.
    static Ref<AnalyticsManager> Instance;

    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager&) : ComponentOf<AnalyticsManager>() {}

    const char* typeName() const override { return "AnalyticsManager"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;

    /// Sends the named event only when the device has some internet reachability and the SDK's app handle
    /// is set (the dependency check succeeded); otherwise drops it silently.
    void LogCustomEvent(const std::string& name);

    /// The SDK's own event call with the name only, as the home screen and the level HUD use it. Does
    /// nothing where the world has no analytics SDK.
    static void LogEvent(World& world, const std::string& name);

    /// Whether the dependency check succeeded and the app handle is taken.
    bool signedIn() const { return app_ != nullptr; }

private:
    Sequence signIn();
    /// The check's completion; runs on the SDK's worker thread and posts its work to the main thread.
    static void onDependencyStatus(std::weak_ptr<AnalyticsManager> weak, DependencyStatus status);

    /// The SDK's default application; written and read on the main thread only.
    AnalyticsApp* app_ = nullptr;
    /// The one manager kept for the run, signed in or not: each scene brings a copy, which leaves.
    static Ref<AnalyticsManager> resident_;
};

}  // namespace pawline
