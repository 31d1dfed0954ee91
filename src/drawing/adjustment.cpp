#include "drawing/adjustment.h"

#include "drawing/drawing_manager.h"
#include "platform/physics/physics_material_2d.h"

namespace pawline {

Ref<Adjustment> Adjustment::instance;

void Adjustment::fields(FieldVisitor& v) {
    v("characterFriction", characterFriction);
    v("characterBounciness", characterBounciness);
    v("targetFriction", targetFriction);
    v("targetBounciness", targetBounciness);
    v("greenObstacleFriction", greenObstacleFriction);
    v("greenObstacleBounciness", greenObstacleBounciness);
    v("yellowObstacleFriction", yellowObstacleFriction);
    v("yellowObstacleBounciness", yellowObstacleBounciness);
    v("lineFriction", lineFriction);
    v("lineBounciness", lineBounciness);
    v("lineThickness", lineThickness);
    v("lineMass", lineMass);
    v("characterPhysicsMaterial", characterPhysicsMaterial);
    v("targetPhysicsMaterial", targetPhysicsMaterial);
    v("greenObstaclePhysicsMaterial", greenObstaclePhysicsMaterial);
    v("yellowObstaclePhysicsMaterial", yellowObstaclePhysicsMaterial);
    v("linePhysicsMaterial", linePhysicsMaterial);
    v("drawingManager", drawingManager);
}

void Adjustment::awake() { instance = Ref<Adjustment>(std::static_pointer_cast<Adjustment>(shared_from_this())); }

void Adjustment::start() { setConfigure(); }

void Adjustment::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void Adjustment::setConfigure() {
    // In this order; a missing material stops the settings after it, as a broken scene should show.
    struct Pair {
        AssetRef<PhysicsMaterial2D>& material;
        float friction;
        float bounciness;
    };
    for (const Pair& p : {Pair{characterPhysicsMaterial, characterFriction, characterBounciness},
                          Pair{targetPhysicsMaterial, targetFriction, targetBounciness},
                          Pair{greenObstaclePhysicsMaterial, greenObstacleFriction, greenObstacleBounciness},
                          Pair{yellowObstaclePhysicsMaterial, yellowObstacleFriction, yellowObstacleBounciness},
                          Pair{linePhysicsMaterial, lineFriction, lineBounciness}}) {
        if (!p.material) return;
        p.material->setFriction(p.friction);
        p.material->setBounciness(p.bounciness);
    }
    DrawingManager* drawing = drawingManager.get();
    if (!drawing) return;
    drawing->widthStart = lineThickness;
    drawing->widthEnd = lineThickness;
    drawing->massScale = lineMass;
}

}  // namespace pawline
