#pragma once

namespace pawline {

class Content;
class World;
struct AppSettings;

/// Adds the app services to the world as services: Application (quit, package identifier, keep the screen
/// awake), NetworkStatus (internet reachability) and UrlOpener (open an address), and the ScreenUpkeep
/// system that sizes the screen service and applies a simulated safe area. They have no components.
void installServices(World& world, Content& content, const AppSettings& settings);

/// Adds the phone's lifecycle reports (AppLifecycle), the simulated ad network (AdNetworkSimulation and its
/// overlay) and the simulated analytics SDK (AnalyticsSimulation) as systems, with their "ads" and
/// "analytics" sections of the state dump. installServices calls it; tests may call it alone.
void installSimulatedSdks(World& world, const AppSettings& settings);

}  // namespace pawline
