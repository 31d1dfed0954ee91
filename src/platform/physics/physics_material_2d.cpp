/*
 * Holds a pair of surface coefficients and builds them from JSON. The constructor and fromJson
 * both go through the setters, so usable guards the stored values and version_ counts real
 * changes. PhysicsWorld compares that version with the one a collider was built with, and when
 * they differ it updates the fixtures and has touching contacts mix their values again.
 */
#include "platform/physics/physics_material_2d.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/content/content.h"

namespace pawline {

namespace {

// A usable coefficient: a finite number, 0 or more. NaN and negatives are refused rather than clamped,
// so a mistyped file is reported instead of silently playing differently.
bool usable(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

}  // namespace

PhysicsMaterial2D::PhysicsMaterial2D(float friction, float bounciness) {
    // A refused argument leaves the default: (-1, 0.5) gives friction 0.4, bounciness 0.5 and
    // version 1.
    setFriction(friction);
    setBounciness(bounciness);
}

void PhysicsMaterial2D::setFriction(float friction) {
    // An equal value leaves version_ alone, so setting the same friction every frame costs the
    // colliders no update.
    if (!usable(friction) || friction == friction_) return;
    friction_ = friction;
    ++version_;
}

void PhysicsMaterial2D::setBounciness(float bounciness) {
    if (!usable(bounciness) || bounciness == bounciness_) return;
    bounciness_ = bounciness;
    ++version_;
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::fromJson(const nlohmann::json& doc,
                                                               const std::string& file, std::string& error) {
    if (!doc.is_object()) {
        error = file + ": expected an object such as {\"friction\": 0.4, \"bounciness\": 0}";
        return nullptr;
    }
    auto material = std::make_shared<PhysicsMaterial2D>();
    for (auto& [key, value] : doc.items()) {
        if (key != "friction" && key != "bounciness") {
            error = file + ": unknown field '" + key + "' (a physics material has friction and bounciness)";
            return nullptr;
        }
        // is_number must come first, because get<float> throws on a string or an object.
        if (!value.is_number() || !usable(value.get<float>())) {
            error = file + ": field '" + key + "' must be a number, 0 or more";
            return nullptr;
        }
        if (key == "friction") {
            material->setFriction(value.get<float>());
        } else {
            material->setBounciness(value.get<float>());
        }
    }
    // An empty object gets here too and gives the defaults.
    return material;
}

std::shared_ptr<PhysicsMaterial2D> loadPhysicsMaterial(const Content& content,
                                                       const std::string& resourcePath, std::string& error) {
    auto doc = content.readJson(resourcePath, error);
    if (!doc) return nullptr;
    return PhysicsMaterial2D::fromJson(*doc, resourcePath + ".json", error);
}

}  // namespace pawline
