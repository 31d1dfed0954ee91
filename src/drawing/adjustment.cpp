/*
 * Writes one scene's tuning values into shared physics materials and into the drawing, and takes
 * the material part back on destruction. awake publishes the component as instance, start runs
 * setConfigure, and onDestroy restores what saved_ holds. Saving happens inside the write loop,
 * just before a material is first changed, so a run that stopped early restores just the materials
 * it touched.
 */
#include "drawing/adjustment.h"

#include <algorithm>

#include "drawing/drawing_manager.h"
#include "platform/core/world.h"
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

void Adjustment::awake() {
    instance = Ref<Adjustment>(std::static_pointer_cast<Adjustment>(shared_from_this()));
}

void Adjustment::start() {
    setConfigure();
}

void Adjustment::onDestroy() {
    // A newer panel may have taken over instance in its own awake; then it must stay, so the
    // reference is dropped only while it still points here.
    if (instance.get() == this) instance.reset();
    for (const Saved& s : saved_) {
        s.material->setFriction(s.friction);
        s.material->setBounciness(s.bounciness);
    }
    saved_.clear();
}

void Adjustment::reportMissing(const std::string& what) {
    // One message per problem, however often the settings are written.
    if (what == reported_) return;
    // Only the latest message is remembered, so a different problem is logged as well.
    reported_ = what;
    if (World* w = gameObject().world()) {
        w->log().error("Adjustment on '" + gameObject().path() + "': " + what +
                       "; the settings after it are not applied");
    }
}

void Adjustment::setConfigure() {
    // In this order; a missing material stops the settings after it, as a broken scene should show.
    struct Pair {
        const char* name;
        AssetRef<PhysicsMaterial2D>& material;
        float friction;
        float bounciness;
    };
    for (const Pair& p :
         {Pair{"characterPhysicsMaterial", characterPhysicsMaterial, characterFriction, characterBounciness},
          Pair{"targetPhysicsMaterial", targetPhysicsMaterial, targetFriction, targetBounciness},
          Pair{"greenObstaclePhysicsMaterial", greenObstaclePhysicsMaterial, greenObstacleFriction,
               greenObstacleBounciness},
          Pair{"yellowObstaclePhysicsMaterial", yellowObstaclePhysicsMaterial, yellowObstacleFriction,
               yellowObstacleBounciness},
          Pair{"linePhysicsMaterial", linePhysicsMaterial, lineFriction, lineBounciness}}) {
        if (!p.material) {
            reportMissing(std::string("'") + p.name + "' is not set");
            return;
        }
        // setConfigure can run again, and two slots may hold the same material. Saving only the
        // first time keeps the values from before the tuning: with friction 0.6 found and 0.4
        // written, a second run would otherwise save 0.4 and lose the 0.6.
        const bool kept = std::any_of(saved_.begin(), saved_.end(),
                                      [&](const Saved& s) { return s.material == p.material.asset; });
        if (!kept) saved_.push_back({p.material.asset, p.material->friction(), p.material->bounciness()});
        p.material->setFriction(p.friction);
        p.material->setBounciness(p.bounciness);
    }
    DrawingManager* drawing = drawingManager.get();
    if (!drawing) {
        reportMissing("'drawingManager' is not set");
        return;
    }
    // Both ends get one width, so the stroke is even. DrawingManager::start resets neither the
    // widths nor massScale, so it does not matter which of the two starts runs first.
    drawing->widthStart = lineThickness;
    drawing->widthEnd = lineThickness;
    drawing->massScale = lineMass;
}

}  // namespace pawline
