#pragma once

namespace pawline {

class Content;
class World;
struct AppSettings;

/// Adds the app services to the world as services: Application (quit, package identifier, keep the screen
/// awake), NetworkStatus (internet reachability) and UrlOpener (open an address), and the ScreenUpkeep
/// system that sizes the screen service and applies a simulated safe area. They have no components.
void installServices(World& world, Content& content, const AppSettings& settings);

}  // namespace pawline
