/*
 * Builds one JSON document from a running world for tests and debugging. Two tables hold callbacks
 * that were registered by name, and dump() calls them while it writes, so their values are current
 * at that moment. Sections go in last at the top level, so one named like a built-in key such as
 * "objects" replaces it.
 */
#include "platform/content/state_dump.h"

#include <map>

#include "platform/content/json_fields.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"

namespace pawline {

using nlohmann::json;

namespace {

// A function-local static is built on first use, so code in other translation units can register
// during its own static initialisation, whatever order that runs in.
std::map<std::string, StateDump::Section>& sections() {
    static std::map<std::string, StateDump::Section> all;
    return all;
}

std::map<std::string, StateDump::Static>& statics() {
    static std::map<std::string, StateDump::Static> all;
    return all;
}

}  // namespace

void StateDump::addSection(const std::string& name, Section section) {
    sections()[name] = std::move(section);
}

void StateDump::addStatic(const std::string& name, Static value) {
    statics()[name] = std::move(value);
}

json StateDump::dumpObjects(World& world) {
    json objects = json::array();
    for (auto& o : world.objects()) {
        // An object marked destroyed can still be in the world's list; it is left out, as are
        // destroyed components below.
        if (o->destroyed()) continue;
        json obj;
        obj["path"] = o->path();
        obj["name"] = o->name();
        obj["tag"] = o->tag();
        const auto layerName = layers::name(o->layer());
        // A layer without a name is written as its number, so the key is present either way.
        obj["layer"] = layerName.empty() ? json(o->layer()) : json(std::string(layerName));
        obj["active"] = o->activeSelf();
        obj["activeInHierarchy"] = o->activeInHierarchy();
        obj["position"] = JsonFieldWriter::toJson(o->position());
        obj["rotation"] = o->rotation();
        obj["scale"] = JsonFieldWriter::toJson(o->localScale());
        json components = json::array();
        for (auto& c : o->components()) {
            if (c->destroyed()) continue;
            json fields;
            JsonFieldWriter writer(fields);
            c->fields(writer);
            // The component's own type and flag win over any field of the same name.
            fields["type"] = c->typeName();
            fields["enabled"] = c->enabled();
            components.push_back(std::move(fields));
        }
        obj["components"] = std::move(components);
        objects.push_back(std::move(obj));
    }
    return objects;
}

json StateDump::dump(World& world) {
    json doc;
    doc["scene"] = {{"name", world.sceneName()}, {"index", world.sceneIndex()}};
    doc["frame"] = world.time().frameCount;
    doc["time"] = world.time().time;
    json s = json::object();
    for (auto& [name, value] : statics()) s[name] = value();
    doc["statics"] = s;
    doc["objects"] = dumpObjects(world);
    json log = json::array();
    for (auto& e : world.log().entries()) {
        // Only two levels are told apart: whatever is not an error is written as "info".
        log.push_back({{"level", e.level == Log::Level::error ? "error" : "info"}, {"message", e.message}});
    }
    doc["log"] = log;
    for (auto& [name, section] : sections()) doc[name] = section(world);
    return doc;
}

}  // namespace pawline
