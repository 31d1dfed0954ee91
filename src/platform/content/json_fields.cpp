/*
 * Converts between component fields and JSON values, one visit at a time. The writer stores a
 * value under the field's name, turning references into paths. A reader visit looks its key up
 * through value(), checks the JSON type, then sets the field, calls a resolver or records a
 * problem with fail(). A caller runs the visits first, then looks at error(), then at
 * unknownKey(), which depends on the names the visits collected.
 */
#include "platform/content/json_fields.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"

namespace pawline {

using nlohmann::json;

// ---- writer ----

void JsonFieldWriter::visit(const char* name, std::vector<Vec2>& v) {
    readOnly(name, v);
}

void JsonFieldWriter::visit(const char* name, std::vector<Vec3>& v) {
    // Starts from json::array() because a default json is null: an empty list has to come out as
    // [] and not as null.
    json a = json::array();
    for (auto& p : v) a.push_back(toJson(p));
    out_[name] = a;
}

void JsonFieldWriter::visit(const char* name, std::vector<Color>& v) {
    json a = json::array();
    for (auto& c : v) a.push_back(toJson(c));
    out_[name] = a;
}

void JsonFieldWriter::readOnly(const char* name, const std::vector<Vec2>& v) {
    json a = json::array();
    for (auto& p : v) a.push_back(toJson(p));
    out_[name] = a;
}

// Nests two deep: two paths of 3 and 4 points give an outer array of 2, holding arrays of 3 and 4
// [x, y] pairs.
void JsonFieldWriter::readOnly(const char* name, const std::vector<std::vector<Vec2>>& v) {
    json a = json::array();
    for (auto& path : v) {
        json points = json::array();
        for (auto& p : path) points.push_back(toJson(p));
        a.push_back(points);
    }
    out_[name] = a;
}

void JsonFieldWriter::visitObject(const char* name, std::weak_ptr<GameObject>& ref) {
    auto target = ref.lock();
    // The lock can succeed for an object already marked destroyed while something still shares it,
    // so the flag is tested too. An unset, expired or destroyed target is written as null.
    out_[name] = target && !target->destroyed() ? json(target->path()) : json(nullptr);
}

// Writes the path of the owning object, not which component it is; on reading, the isA test handed
// to the resolver makes that choice.
void JsonFieldWriter::visitComponent(const char* name, std::weak_ptr<Component>& ref, const std::type_info&,
                                     bool (*)(const Component&)) {
    auto target = ref.lock();
    out_[name] =
        target && !target->gameObject().destroyed() ? json(target->gameObject().path()) : json(nullptr);
}

void JsonFieldWriter::visitObjects(const char* name, std::vector<std::weak_ptr<GameObject>>& refs) {
    json a = json::array();
    for (auto& r : refs) {
        auto target = r.lock();
        // A lost reference still takes a slot, so positions in the output match those in refs.
        a.push_back(target && !target->destroyed() ? json(target->path()) : json(nullptr));
    }
    out_[name] = a;
}

// ---- reader ----

JsonFieldReader::JsonFieldReader(const json& in, ObjectResolver objects, ComponentResolver components,
                                 AssetResolver assets)
    : in_(in), objects_(std::move(objects)), components_(std::move(components)), assets_(std::move(assets)) {}

const json* JsonFieldReader::value(const char* name) {
    // Recorded before the early return, so a field counts as known even when its key is missing or
    // an earlier field has failed.
    known_.insert(name);
    // After the first error the lookup returns null, which turns the remaining visits into no-ops.
    if (!error_.empty() || !in_.is_object()) return nullptr;
    auto it = in_.find(name);
    return it == in_.end() ? nullptr : &*it;
}

void JsonFieldReader::fail(const char* name, const std::string& message) {
    // The first problem wins. The message must not be empty, because value() takes an empty error_
    // to mean that nothing has failed.
    if (!error_.empty()) return;
    error_ = message;
    errorField_ = name;
}

namespace {

// Accepts whole numbers as well as fractions. out stays untouched on failure.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// out must have room for maxCount floats. Entries beyond the array's size keep the caller's
// defaults, and a bad element can leave earlier ones already written, so callers pass a local
// array and copy it on success.
bool readVec(const json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!readFloat(j[i], out[i])) return false;
    }
    return true;
}

bool readVec2(const json& j, Vec2& v) {
    float f[2] = {0, 0};
    if (!readVec(j, f, 2, 2)) return false;
    v = {f[0], f[1]};
    return true;
}

bool readVec3(const json& j, Vec3& v) {
    // The z default covers two-number input: [3, 4] becomes (3, 4, 0).
    float f[3] = {0, 0, 0};
    if (!readVec(j, f, 2, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

template <class T, class F>
bool readList(const json& j, std::vector<T>& out, F readOne) {
    if (!j.is_array()) return false;
    // Elements go into a separate list that replaces out after the last one has parsed, so a bad
    // element leaves the old contents alone. An empty array is valid and empties out.
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!readOne(j[i], items[i])) return false;
    }
    out = std::move(items);
    return true;
}

}  // namespace

bool JsonFieldReader::parseColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255 for the six-digit form: "#ff8000" reads as 255, 128, 0 and gives
        // about (1, 0.502, 0, 1).
        unsigned r = 0, g = 0, b = 0, a = 255;
        for (size_t i = 1; i < s.size(); ++i) {
            // sscanf's %x would also take leading spaces or a sign, so the digits are checked one
            // by one first.
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        }
        if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
        // Offset 7 skips the '#' and six colour digits: in "#ff800080" it points at the last "80",
        // so a is 128.
        if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%2x", &a) != 1) return false;
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!readVec(j, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

void JsonFieldReader::visit(const char* name, bool& v) {
    if (auto* j = value(name)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else
            fail(name, "expected true or false");
    }
}

void JsonFieldReader::visit(const char* name, int& v) {
    if (auto* j = value(name)) {
        if (j->is_number_integer()) {
            // Read as 64 bits first so the range test sees the real value: 2147483648 is reported
            // instead of wrapping to a negative int.
            const auto i = j->get<int64_t>();
            if (i < INT32_MIN || i > INT32_MAX)
                fail(name, "integer out of range");
            else
                v = static_cast<int>(i);
        } else {
            fail(name, "expected an integer");
        }
    }
}

void JsonFieldReader::visit(const char* name, float& v) {
    if (auto* j = value(name)) {
        if (!readFloat(*j, v)) fail(name, "expected a number");
    }
}

void JsonFieldReader::visit(const char* name, std::string& v) {
    if (auto* j = value(name)) {
        if (j->is_string())
            v = j->get<std::string>();
        else
            fail(name, "expected a string");
    }
}

void JsonFieldReader::visit(const char* name, Vec2& v) {
    if (auto* j = value(name)) {
        if (!readVec2(*j, v)) fail(name, "expected [x, y]");
    }
}

void JsonFieldReader::visit(const char* name, Vec3& v) {
    if (auto* j = value(name)) {
        if (!readVec3(*j, v)) fail(name, "expected [x, y] or [x, y, z]");
    }
}

void JsonFieldReader::visit(const char* name, Color& v) {
    if (auto* j = value(name)) {
        if (!parseColor(*j, v)) fail(name, "expected a colour: [r, g, b, a] from 0 to 1 or \"#rrggbb\"");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<int>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, [](const json& e, int& out) {
                if (!e.is_number_integer()) return false;
                out = e.get<int>();
                return true;
            }))
            fail(name, "expected a list of integers");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<float>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, readFloat)) fail(name, "expected a list of numbers");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<std::string>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, [](const json& e, std::string& out) {
                if (!e.is_string()) return false;
                out = e.get<std::string>();
                return true;
            }))
            fail(name, "expected a list of strings");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<Vec2>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, readVec2)) fail(name, "expected a list of [x, y] points");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<Vec3>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, readVec3)) fail(name, "expected a list of [x, y, z] points");
    }
}

void JsonFieldReader::visit(const char* name, std::vector<Color>& v) {
    if (auto* j = value(name)) {
        if (!readList(*j, v, parseColor)) fail(name, "expected a list of colours");
    }
}

// The resolver returns nothing, so a path it cannot find does not show up in error(); whoever
// supplied it has to keep track of that.
void JsonFieldReader::visitObject(const char* name, std::weak_ptr<GameObject>& ref) {
    if (auto* j = value(name)) {
        if (j->is_null())
            ref.reset();
        else if (j->is_string())
            objects_(j->get<std::string>(), ref, name);
        else
            fail(name, "expected an object path");
    }
}

void JsonFieldReader::visitComponent(const char* name, std::weak_ptr<Component>& ref, const std::type_info&,
                                     bool (*isA)(const Component&)) {
    if (auto* j = value(name)) {
        if (j->is_null())
            ref.reset();
        else if (j->is_string())
            components_(j->get<std::string>(), ref, isA, name);
        else
            fail(name, "expected an object path");
    }
}

void JsonFieldReader::visitObjects(const char* name, std::vector<std::weak_ptr<GameObject>>& refs) {
    if (auto* j = value(name)) {
        if (!j->is_array()) {
            fail(name, "expected a list of object paths");
            return;
        }
        // Sized once before the loop, so the references passed to the resolver are not moved by
        // later growth.
        refs.assign(j->size(), {});
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_string()) {
                fail(name, "expected a list of object paths");
                return;
            }
            objects_((*j)[i].get<std::string>(), refs[i], name);
        }
    }
}

void JsonFieldReader::visitAsset(const char* name, std::string& path, std::shared_ptr<void>& asset,
                                 std::type_index type) {
    if (auto* j = value(name)) {
        if (j->is_null()) {
            path.clear();
            asset.reset();
            return;
        }
        if (!j->is_string()) {
            fail(name, "expected a resource path");
            return;
        }
        std::string error;
        // Loaded into a local first: path and asset change together after success, so a failed
        // load leaves the old pair matching.
        std::shared_ptr<void> loaded;
        if (!assets_(j->get<std::string>(), loaded, type, error)) {
            fail(name, error);
            return;
        }
        path = j->get<std::string>();
        asset = std::move(loaded);
    }
}

void JsonFieldReader::visitAssets(const char* name, std::vector<std::string>& paths,
                                  std::vector<std::shared_ptr<void>>& assets, std::type_index type) {
    if (auto* j = value(name)) {
        if (!j->is_array()) {
            fail(name, "expected a list of resource paths");
            return;
        }
        // The lists run in parallel, paths[i] naming assets[i], so they are cleared and extended
        // together. A failure partway leaves the entries loaded up to then.
        paths.clear();
        assets.clear();
        for (auto& e : *j) {
            std::string error;
            std::shared_ptr<void> loaded;
            if (!e.is_string()) {
                fail(name, "expected a list of resource paths");
                return;
            }
            if (!assets_(e.get<std::string>(), loaded, type, error)) {
                fail(name, error);
                return;
            }
            paths.push_back(e.get<std::string>());
            assets.push_back(std::move(loaded));
        }
    }
}

// Meaningful only after the visits have filled known_. alsoAllowed holds keys the caller handles
// itself, such as "type" and "enabled" in ObjectLoader::applyFields(). Returns the first stray key
// found; input that is not an object has none to report.
std::string JsonFieldReader::unknownKey(const std::set<std::string>& alsoAllowed) const {
    if (!in_.is_object()) return {};
    for (auto& [key, v] : in_.items()) {
        if (!known_.count(key) && !alsoAllowed.count(key)) return key;
    }
    return {};
}

}  // namespace pawline
