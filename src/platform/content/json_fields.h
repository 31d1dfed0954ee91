/*
 * Two visitors share one field protocol: a component's fields() names its fields, and the visitor
 * passed in either stores them in a JSON object or fills them from one. Settable fields go through
 * the visit calls and the others through readOnly, which the writer outputs alike but the reader
 * merely notes as known. After a read, the owner checks error() and then unknownKey(). Both
 * classes hold the JSON by reference, so it has to outlive them.
 */
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/fields.h"

namespace pawline {

/// Writes a component's fields as JSON, for the state dump. References are written as object paths and
/// assets as resource paths.
class JsonFieldWriter : public FieldVisitor {
public:
    // out must be null or an object: indexing with a name turns null into an object and throws on
    // other JSON types.
    explicit JsonFieldWriter(nlohmann::json& out) : out_(out) {}

    void visit(const char* name, bool& v) override { out_[name] = v; }
    void visit(const char* name, int& v) override { out_[name] = v; }
    void visit(const char* name, float& v) override { out_[name] = v; }
    void visit(const char* name, std::string& v) override { out_[name] = v; }
    void visit(const char* name, Vec2& v) override { out_[name] = toJson(v); }
    void visit(const char* name, Vec3& v) override { out_[name] = toJson(v); }
    void visit(const char* name, Color& v) override { out_[name] = toJson(v); }
    void visit(const char* name, std::vector<int>& v) override { out_[name] = v; }
    void visit(const char* name, std::vector<float>& v) override { out_[name] = v; }
    void visit(const char* name, std::vector<std::string>& v) override { out_[name] = v; }
    void visit(const char* name, std::vector<Vec2>& v) override;
    void visit(const char* name, std::vector<Vec3>& v) override;
    void visit(const char* name, std::vector<Color>& v) override;
    void visitObject(const char* name, std::weak_ptr<GameObject>& ref) override;
    void visitComponent(const char* name, std::weak_ptr<Component>& ref, const std::type_info&,
                        bool (*)(const Component&)) override;
    void visitObjects(const char* name, std::vector<std::weak_ptr<GameObject>>& refs) override;
    // Writes just the path and ignores the loaded asset, since a reader can load it again from
    // that path.
    void visitAsset(const char* name, std::string& path, std::shared_ptr<void>&, std::type_index) override {
        out_[name] = path;
    }
    void visitAssets(const char* name, std::vector<std::string>& paths, std::vector<std::shared_ptr<void>>&,
                     std::type_index) override {
        out_[name] = paths;
    }
    // Read-only values land beside the settable ones under their own names, with nothing to mark
    // the difference.
    void readOnly(const char* name, float v) override { out_[name] = v; }
    void readOnly(const char* name, int v) override { out_[name] = v; }
    void readOnly(const char* name, bool v) override { out_[name] = v; }
    void readOnly(const char* name, const std::string& v) override { out_[name] = v; }
    void readOnly(const char* name, Vec2 v) override { out_[name] = toJson(v); }
    void readOnly(const char* name, const std::vector<Vec2>& v) override;
    void readOnly(const char* name, const std::vector<std::vector<Vec2>>& v) override;

    static nlohmann::json toJson(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
    static nlohmann::json toJson(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
    static nlohmann::json toJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

private:
    nlohmann::json& out_;
};

/// Sets a component's fields from a JSON object. Every key must name a field; the first problem found
/// is kept in error() with the field's name. References are handed to the resolvers given.
class JsonFieldReader : public FieldVisitor {
public:
    using ObjectResolver = std::function<void(const std::string& path, std::weak_ptr<GameObject>& ref,
                                              const std::string& field)>;
    using ComponentResolver = std::function<void(const std::string& path, std::weak_ptr<Component>& ref,
                                                 bool (*isA)(const Component&), const std::string& field)>;
    using AssetResolver = std::function<bool(const std::string& path, std::shared_ptr<void>& asset,
                                             std::type_index type, std::string& error)>;

    // Keeps a reference to in, so a temporary must not be passed. The resolvers run during the
    // visits, so locals they capture by reference have to live that long.
    JsonFieldReader(const nlohmann::json& in, ObjectResolver objects, ComponentResolver components,
                    AssetResolver assets);

    // For the settable fields a missing key leaves the field as it was, and a value of the wrong
    // type is recorded as an error.
    void visit(const char* name, bool& v) override;
    void visit(const char* name, int& v) override;
    void visit(const char* name, float& v) override;
    void visit(const char* name, std::string& v) override;
    void visit(const char* name, Vec2& v) override;
    void visit(const char* name, Vec3& v) override;
    void visit(const char* name, Color& v) override;
    void visit(const char* name, std::vector<int>& v) override;
    void visit(const char* name, std::vector<float>& v) override;
    void visit(const char* name, std::vector<std::string>& v) override;
    void visit(const char* name, std::vector<Vec2>& v) override;
    void visit(const char* name, std::vector<Vec3>& v) override;
    void visit(const char* name, std::vector<Color>& v) override;
    // Single references accept null, which clears them, or a path string, which goes to the
    // matching resolver.
    void visitObject(const char* name, std::weak_ptr<GameObject>& ref) override;
    void visitComponent(const char* name, std::weak_ptr<Component>& ref, const std::type_info&,
                        bool (*isA)(const Component&)) override;
    void visitObjects(const char* name, std::vector<std::weak_ptr<GameObject>>& refs) override;
    void visitAsset(const char* name, std::string& path, std::shared_ptr<void>& asset,
                    std::type_index type) override;
    void visitAssets(const char* name, std::vector<std::string>& paths,
                     std::vector<std::shared_ptr<void>>& assets, std::type_index type) override;
    // Notes the name without reading the value: a read-only key in the input, as the writer
    // produces, is accepted without effect instead of being reported as unknown.
    void readOnly(const char* name, float) override { known_.insert(name); }
    void readOnly(const char* name, int) override { known_.insert(name); }
    void readOnly(const char* name, bool) override { known_.insert(name); }
    void readOnly(const char* name, const std::string&) override { known_.insert(name); }
    void readOnly(const char* name, Vec2) override { known_.insert(name); }
    void readOnly(const char* name, const std::vector<Vec2>&) override { known_.insert(name); }
    void readOnly(const char* name, const std::vector<std::vector<Vec2>>&) override { known_.insert(name); }

    /// After the visit: a key of the input that names no field, or an empty string.
    std::string unknownKey(const std::set<std::string>& alsoAllowed) const;
    // Empty means that the visits so far found no problem. Unresolved object and component paths
    // are not included, as those resolvers report nothing back.
    const std::string& error() const { return error_; }
    // Set together with the error, so it says nothing while error() is empty.
    const std::string& errorField() const { return errorField_; }

    /// Parses a colour given as [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    static bool parseColor(const nlohmann::json& j, Color& out);

private:
    // Returns a pointer into in_, or null when there is nothing to apply: no such key, input that
    // is not an object, or an earlier error.
    const nlohmann::json* value(const char* name);
    void fail(const char* name, const std::string& message);

    const nlohmann::json& in_;
    ObjectResolver objects_;
    ComponentResolver components_;
    AssetResolver assets_;
    // Names met during the visits, whether or not the input had them; unknownKey() compares the
    // input's keys against this set.
    std::set<std::string> known_;
    // Doubles as the stop flag: once it is non-empty, value() yields nothing further.
    std::string error_;
    std::string errorField_;
};

}  // namespace pawline
