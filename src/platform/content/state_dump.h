#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pawline {

class World;

/// The state dump: one JSON document describing the last frame, for scenario tests, level-solution
/// replays and anyone debugging a level. Platform systems add sections ("sounds", "haptics", "ads",
/// "analytics", "prefs") and game code adds its process-wide statics, each once at start-up.
class StateDump {
public:
    using Section = std::function<nlohmann::json(World&)>;
    using Static = std::function<nlohmann::json()>;

    /// A top-level section; added again under the same name, the later one wins.
    static void addSection(const std::string& name, Section section);
    /// A process-wide static, shown under "statics" as "Class.field".
    static void addStatic(const std::string& name, Static value);

    /// scene, frame, time, statics, objects, log, then every section.
    static nlohmann::json dump(World& world);
    /// Every object in creation order with its transform and its components' registered fields.
    static nlohmann::json dumpObjects(World& world);
};

}  // namespace pawline
