#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace pawline {

class DrawingManager;
class PhysicsMaterial2D;

/// The level's physics tuning: friction and bounciness of the five shared materials, and the line's
/// thickness and mass handed to the drawing. The materials are shared with every scene, so the values
/// they had before are put back when the tuning goes with its scene: a Vidu Re Rivar level plays the same
/// whether or not a rescue level came before it.
class Adjustment : public ComponentOf<Adjustment> {
public:
    /// The last tuning panel created.
    static Ref<Adjustment> instance;

    const char* typeName() const override { return "Adjustment"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Writes every value where it belongs.
    void setConfigure();

    float characterFriction = 0.4f;
    float characterBounciness = 0.0f;
    float targetFriction = 0.4f;
    float targetBounciness = 0.0f;
    float greenObstacleFriction = 0.4f;
    float greenObstacleBounciness = 0.0f;
    float yellowObstacleFriction = 0.4f;
    float yellowObstacleBounciness = 0.0f;
    float lineFriction = 0.4f;
    float lineBounciness = 0.0f;
    float lineThickness = 0.2f;
    float lineMass = 1.0f;
    AssetRef<PhysicsMaterial2D> characterPhysicsMaterial;
    AssetRef<PhysicsMaterial2D> targetPhysicsMaterial;
    AssetRef<PhysicsMaterial2D> greenObstaclePhysicsMaterial;
    AssetRef<PhysicsMaterial2D> yellowObstaclePhysicsMaterial;
    AssetRef<PhysicsMaterial2D> linePhysicsMaterial;
    Ref<DrawingManager> drawingManager;

private:
    /// Logs a set-up error of the scene once.
    void reportMissing(const std::string& what);

    std::string reported_;
    /// Each material's values before this tuning first wrote it.
    struct Saved {
        std::shared_ptr<PhysicsMaterial2D> material;
        float friction;
        float bounciness;
    };
    std::vector<Saved> saved_;
};

}  // namespace pawline
