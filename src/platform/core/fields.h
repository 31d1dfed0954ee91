#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pawline {

class GameObject;
class Component;
class Prefab;

/// A reference to a shared asset loaded by resource path: a template, a physics material, a sound clip.
/// The path is what a file names; the pointer is filled in by the loader.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<T> asset;

    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

/// Visits the named fields of a component. Every component declares its fields once, by overriding
/// Component::fields; the same declaration serves loading from content files, the state dump and the
/// remapping of references when a template is instantiated.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void visit(const char* name, bool& value) = 0;
    virtual void visit(const char* name, int& value) = 0;
    virtual void visit(const char* name, float& value) = 0;
    virtual void visit(const char* name, std::string& value) = 0;
    virtual void visit(const char* name, Vec2& value) = 0;
    virtual void visit(const char* name, Vec3& value) = 0;
    virtual void visit(const char* name, Color& value) = 0;
    virtual void visit(const char* name, std::vector<int>& value) = 0;
    virtual void visit(const char* name, std::vector<float>& value) = 0;
    virtual void visit(const char* name, std::vector<std::string>& value) = 0;
    virtual void visit(const char* name, std::vector<Vec2>& value) = 0;
    virtual void visit(const char* name, std::vector<Vec3>& value) = 0;
    virtual void visit(const char* name, std::vector<Color>& value) = 0;
    /// A reference to an object of the same scene or template, written as its object path.
    virtual void visitObject(const char* name, std::weak_ptr<GameObject>& ref) = 0;
    /// A reference to a component of type `type` (or derived) on an object named by path.
    virtual void visitComponent(const char* name, std::weak_ptr<Component>& ref, const std::type_info& type,
                                bool (*isA)(const Component&)) = 0;
    /// A list of object references.
    virtual void visitObjects(const char* name, std::vector<std::weak_ptr<GameObject>>& refs) = 0;
    /// A shared asset of the given type, by resource path.
    virtual void visitAsset(const char* name, std::string& path, std::shared_ptr<void>& asset,
                            std::type_index type) = 0;
    /// A list of shared assets of one type.
    virtual void visitAssets(const char* name, std::vector<std::string>& paths,
                             std::vector<std::shared_ptr<void>>& assets, std::type_index type) = 0;
    /// A value the component computes: shown in the state dump, never loaded.
    virtual void readOnly(const char* name, float value) = 0;
    virtual void readOnly(const char* name, int value) = 0;
    virtual void readOnly(const char* name, bool value) = 0;
    virtual void readOnly(const char* name, const std::string& value) = 0;
    virtual void readOnly(const char* name, Vec2 value) = 0;
    virtual void readOnly(const char* name, const std::vector<Vec2>& value) = 0;
    virtual void readOnly(const char* name, const std::vector<std::vector<Vec2>>& value) = 0;

    // Convenience forms, so components write v("name", member) for every kind of field.
    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(value);
            visit(name, raw);
            value = static_cast<T>(raw);
        } else {
            visit(name, value);
        }
    }
    void operator()(const char* name, Ref<GameObject>& ref) { visitObject(name, ref.weak()); }
    void operator()(const char* name, std::vector<Ref<GameObject>>& refs);
    template <class T>
    void operator()(const char* name, Ref<T>& ref) requires std::is_base_of_v<Component, T> {
        std::weak_ptr<Component> erased = ref.weak().lock();
        visitComponent(name, erased, typeid(T),
                       [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        ref = Ref<T>(std::dynamic_pointer_cast<T>(erased.lock()));
    }
    template <class T>
    void operator()(const char* name, AssetRef<T>& ref) {
        std::shared_ptr<void> erased = ref.asset;
        visitAsset(name, ref.path, erased, typeid(T));
        ref.asset = std::static_pointer_cast<T>(erased);
    }
    template <class T>
    void operator()(const char* name, std::vector<AssetRef<T>>& refs) {
        std::vector<std::string> paths;
        std::vector<std::shared_ptr<void>> assets;
        for (auto& r : refs) {
            paths.push_back(r.path);
            assets.push_back(r.asset);
        }
        visitAssets(name, paths, assets, typeid(T));
        refs.resize(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            refs[i].path = paths[i];
            refs[i].asset = i < assets.size() ? std::static_pointer_cast<T>(assets[i]) : nullptr;
        }
    }
};

/// A visitor that does nothing for every field; derive from it to handle only some kinds.
class NullFieldVisitor : public FieldVisitor {
public:
    void visit(const char*, bool&) override {}
    void visit(const char*, int&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Color&) override {}
    void visit(const char*, std::vector<int>&) override {}
    void visit(const char*, std::vector<float>&) override {}
    void visit(const char*, std::vector<std::string>&) override {}
    void visit(const char*, std::vector<Vec2>&) override {}
    void visit(const char*, std::vector<Vec3>&) override {}
    void visit(const char*, std::vector<Color>&) override {}
    void visitObject(const char*, std::weak_ptr<GameObject>&) override {}
    void visitComponent(const char*, std::weak_ptr<Component>&, const std::type_info&,
                        bool (*)(const Component&)) override {}
    void visitObjects(const char*, std::vector<std::weak_ptr<GameObject>>&) override {}
    void visitAsset(const char*, std::string&, std::shared_ptr<void>&, std::type_index) override {}
    void visitAssets(const char*, std::vector<std::string>&, std::vector<std::shared_ptr<void>>&,
                     std::type_index) override {}
    void readOnly(const char*, float) override {}
    void readOnly(const char*, int) override {}
    void readOnly(const char*, bool) override {}
    void readOnly(const char*, const std::string&) override {}
    void readOnly(const char*, Vec2) override {}
    void readOnly(const char*, const std::vector<Vec2>&) override {}
    void readOnly(const char*, const std::vector<std::vector<Vec2>>&) override {}
};

inline void FieldVisitor::operator()(const char* name, std::vector<Ref<GameObject>>& refs) {
    std::vector<std::weak_ptr<GameObject>> weak;
    for (auto& r : refs) weak.push_back(r.weak());
    visitObjects(name, weak);
    refs.clear();
    for (auto& w : weak) refs.emplace_back(w.lock());
}

}  // namespace pawline
