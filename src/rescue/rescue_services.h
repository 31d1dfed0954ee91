#pragma once

#include <functional>
#include <string>

namespace pawline {

class World;

// The rescue game's ways to the advertising and analytics managers and the main-thread queue. Each does
// what the game does when the manager is missing: no interstitial, no rewarded advertisement (so no
// reward), no event.

/// Asks for an interstitial advertisement when there is an advertising manager.
void requestInterstitial(World& world);
/// Asks for a rewarded advertisement; onReward runs only once the player has earned the reward.
void requestRewarded(World& world, std::function<void()> onReward);
/// Runs job in the main-thread queue's next frame.
void postToMainThread(World& world, std::function<void()> job);
/// Sends one named analytics event.
void sendAnalyticsEvent(World& world, const std::string& name);

}  // namespace pawline
