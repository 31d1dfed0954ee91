#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

/// One timed input event of a runner script.
struct ScriptEvent {
    /// Pointer events, the phone's back button (a key), and its lifecycle reports: pause and resume (the app
    /// sent to the background and back), focusLost and focusGained (another screen in front and gone).
    enum class Type { down, move, up, click, key, pause, resume, focusLost, focusGained };

    bool isLifecycle() const {
        return type == Type::pause || type == Type::resume || type == Type::focusLost ||
               type == Type::focusGained;
    }

    double t = 0.0;  ///< unscaled seconds since the start
    Type type = Type::move;
    bool inWorld = false;  ///< the position is in world units (else screen pixels)
    Vec2 position;
    std::string object;  ///< for click: the object's path
    std::string key;     ///< for key: the key's name ("Escape", the back button)
};

/// Parses a script: a JSON array of events. Errors name the event's index and the problem.
std::optional<std::vector<ScriptEvent>> parseInputScript(const nlohmann::json& doc, std::string& error);

/// Hands out the events due at each frame, in order. A press or release waits for the next frame when
/// another press or release already happened in this one, so every press is seen for at least a frame;
/// a click becomes a press in one frame and a release in the next.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);

    /// The events to apply in the frame that starts at time now.
    std::vector<ScriptEvent> due(double now);
    bool finished() const { return next_ >= events_.size() && !pendingRelease_; }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    bool pendingRelease_ = false;
    ScriptEvent release_;
};

}  // namespace pawline
