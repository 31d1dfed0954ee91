#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace pawline {

/// Component types by the name content files use. Each folder registers its own types once at start-up
/// (for example registerPhysicsComponents), so a file can name any component of the game.
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    /// What a component's geometry asks of the physics: the most Box2D shapes it can make and the points
    /// it was given. Collider types register one, so the loader can hold a file to the content limits.
    struct Geometry {
        size_t shapes = 0;
        size_t points = 0;
    };
    using Measure = std::function<Geometry(const Component&)>;

    template <class T>
    void add() {
        add(T().typeName(), [] { return std::make_shared<T>(); });
    }
    void add(const std::string& typeName, Factory factory) { factories_[typeName] = std::move(factory); }

    /// A new component with default field values, or nullptr for an unknown type.
    std::shared_ptr<Component> create(const std::string& typeName) const {
        auto it = factories_.find(typeName);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(const std::string& typeName) const { return factories_.count(typeName) > 0; }
    void setMeasure(const std::string& typeName, Measure measure) {
        measures_[typeName] = std::move(measure);
    }
    /// Nothing for a type without geometry.
    Geometry measure(const Component& component) const {
        auto it = measures_.find(component.typeName());
        return it == measures_.end() ? Geometry{} : it->second(component);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [name, factory] : factories_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, Measure, std::less<>> measures_;
};

}  // namespace pawline
