#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pawline {

class Content;

/// A shared surface: friction and bounciness, loaded once by resource path ("Materials/Line" reads
/// Materials/Line.json) and shared by every collider that names it, so a change made at run time (the
/// tuning panel's sliders) reaches all of them before the next physics step.
class PhysicsMaterial2D {
public:
    static constexpr float defaultFriction = 0.4f;
    static constexpr float defaultBounciness = 0.0f;

    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction, float bounciness);

    /// Coulomb friction coefficient, 0 or more; two touching surfaces combine as the square root of the
    /// product.
    float friction() const { return friction_; }
    void setFriction(float friction);
    /// Restitution, 0 (no bounce) or more; two touching surfaces combine as the larger value.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    /// Increases with every change, so colliders can tell that they must update.
    uint64_t version() const { return version_; }

    /// Reads {"friction": f, "bounciness": b} (both optional). Returns nullptr with error naming the file
    /// and the field when the document is not such an object.
    static std::shared_ptr<PhysicsMaterial2D> fromJson(const nlohmann::json& doc, const std::string& file,
                                                       std::string& error);

private:
    float friction_ = defaultFriction;
    float bounciness_ = defaultBounciness;
    uint64_t version_ = 0;
};

/// The loader behind the asset kind "physics material": resourcePath + ".json" from the content folders.
std::shared_ptr<PhysicsMaterial2D> loadPhysicsMaterial(const Content& content,
                                                       const std::string& resourcePath, std::string& error);

}  // namespace pawline
