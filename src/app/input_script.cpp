/*
 * Turns a JSON array of timed input events into a checked list sorted by time, then plays that
 * list back frame by frame. The public parse function wraps the real parser to clean up its error
 * text, and its list goes to ScriptPlayer. The player keeps a cursor that only moves forward, plus
 * one release it makes up itself for a click in progress. Its due method relies on the sorting,
 * since it stops at the first event still in the future, and expects to be called once per frame
 * with a time that doesn't go back.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/core/log.h"

namespace pawline {

using nlohmann::json;

namespace {
std::optional<std::vector<ScriptEvent>> parseEvents(const json& doc, std::string& error);
}  // namespace

std::optional<std::vector<ScriptEvent>> parseInputScript(const json& doc, std::string& error) {
    auto events = parseEvents(doc, error);
    // Keys and values quoted in the message come from the file: kept to one printable line.
    if (!events) error = printableLine(error);
    return events;
}

namespace {

// Stops at the first bad event and returns nothing, so a caller gets a whole script or none of it.
// An empty array is a valid script with no events.
std::optional<std::vector<ScriptEvent>> parseEvents(const json& doc, std::string& error) {
    if (!doc.is_array()) {
        error = "expected a JSON array of events";
        return std::nullopt;
    }
    std::vector<ScriptEvent> events;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        // The index counts from 0 in the order of the file, which is taken before the sort below
        // moves events around.
        const std::string where = "event " + std::to_string(i);
        if (!e.is_object()) {
            error = where + ": expected {\"t\": ..., \"type\": ...}";
            return std::nullopt;
        }
        ScriptEvent ev;
        // The order of these tests matters: the key must exist before it is read from a const
        // object, and get<double> throws on a value that isn't a number. Both 0 and maxRunSeconds
        // are accepted.
        if (!e.contains("t") || !e["t"].is_number() || !std::isfinite(e["t"].get<double>()) ||
            e["t"].get<double>() < 0 || e["t"].get<double>() > maxRunSeconds) {
            error = where + ": \"t\" must be a number of seconds from 0 to " +
                    std::to_string(static_cast<long>(maxRunSeconds)) + " (a day, the longest run)";
            return std::nullopt;
        }
        ev.t = e["t"].get<double>();
        // A missing or non-string type becomes the empty string, which matches no name below and
        // so ends in the same error as an unknown one.
        const std::string type =
            e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
        if (type == "down")
            ev.type = ScriptEvent::Type::down;
        else if (type == "move")
            ev.type = ScriptEvent::Type::move;
        else if (type == "up")
            ev.type = ScriptEvent::Type::up;
        else if (type == "click")
            ev.type = ScriptEvent::Type::click;
        else if (type == "key")
            ev.type = ScriptEvent::Type::key;
        else if (type == "pause")
            ev.type = ScriptEvent::Type::pause;
        else if (type == "resume")
            ev.type = ScriptEvent::Type::resume;
        else if (type == "focus-lost")
            ev.type = ScriptEvent::Type::focusLost;
        else if (type == "focus-gained")
            ev.type = ScriptEvent::Type::focusGained;
        else {
            error =
                where +
                ": \"type\" must be \"down\", \"move\", \"up\", \"click\", \"key\", \"pause\", \"resume\", "
                "\"focus-lost\" or \"focus-gained\"";
            return std::nullopt;
        }
        // One list of known keys serves every event type, so a misspelt key such as "objct" is
        // reported by name before the checks for the event's own type.
        for (auto& [key, value] : e.items()) {
            if (key != "t" && key != "type" && key != "world" && key != "screen" && key != "object" &&
                key != "key") {
                error = where + ": unknown key \"" + key + "\"";
                return std::nullopt;
            }
        }
        if (ev.isLifecycle()) {
            if (e.contains("world") || e.contains("screen") || e.contains("object")) {
                error = where + ": a \"" + type + "\" event takes only \"t\"";
                return std::nullopt;
            }
        } else if (ev.type == ScriptEvent::Type::key) {
            if (!e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty()) {
                error = where + ": a key event needs \"key\": the key's name, such as \"Escape\"";
                return std::nullopt;
            }
            ev.key = e["key"].get<std::string>();
        } else if (ev.type == ScriptEvent::Type::click) {
            if (!e.contains("object") || !e["object"].is_string() || e["object"].get<std::string>().empty()) {
                error = where + ": a click needs \"object\": the path of the object to click";
                return std::nullopt;
            }
            ev.object = e["object"].get<std::string>();
        } else {
            const bool world = e.contains("world");
            const bool screen = e.contains("screen");
            // The two flags are equal when both positions are given and when neither is, so one
            // comparison rejects both mistakes.
            if (world == screen) {
                error = where + ": give exactly one of \"world\": [x, y] or \"screen\": [px, py]";
                return std::nullopt;
            }
            const json& p = world ? e["world"] : e["screen"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>())) {
                error = where + ": a position must be [x, y] with two finite numbers";
                return std::nullopt;
            }
            // The position is stored as written, with the flag telling its unit; nothing is
            // converted to screen pixels here.
            ev.inWorld = world;
            ev.position = {p[0].get<float>(), p[1].get<float>()};
        }
        events.push_back(ev);
    }
    // Stable, so events with the same time keep the order of the file: a down and an up both at
    // 1.0 must not swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

// Events left behind by a break stay at the cursor and come out in the next call, even if their
// time is long past. With down, move and up all at 1.0, the first call from then on returns down
// and move, and the next returns up.
std::vector<ScriptEvent> ScriptPlayer::due(double now) {
    std::vector<ScriptEvent> out;
    bool buttonChanged = false;
    // A click's release goes out before anything else and uses up this frame's button change. Two
    // clicks at the same time therefore take four frames: press, release, press, release.
    if (pendingRelease_) {
        out.push_back(release_);
        pendingRelease_ = false;
        buttonChanged = true;
    }
    // A small tolerance, so an event at t = 0.5 applies in the frame that starts at 0.4999999.
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
        const ScriptEvent& e = events_[next_];
        const bool changesButton = e.type == ScriptEvent::Type::down || e.type == ScriptEvent::Type::up ||
                                   e.type == ScriptEvent::Type::click;
        // Stops rather than skipping ahead, so a move or key written after a delayed press can't
        // overtake it.
        if (changesButton && buttonChanged) break;
        out.push_back(e);
        ++next_;
        if (e.type == ScriptEvent::Type::click) {
            // The release is a copy of the click, so it still carries the object's path and can be
            // placed on that object. Leaving the loop here keeps later events behind the release.
            release_ = e;
            release_.type = ScriptEvent::Type::up;
            pendingRelease_ = true;
            break;
        }
        if (changesButton) buttonChanged = true;
    }
    return out;
}

}  // namespace pawline
