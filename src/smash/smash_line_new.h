#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace pawline {

class EdgeCollider2D;
class LineRenderer;
class PhysicsMaterial2D;
class Rigidbody2D;
class SmashUIManager;

/// A simpler pen with the same data as SmashLineManager: any touch draws, with no drawing area and no
/// blocked runs; only the first bubble and every tenth after it get a circle; the release hands the
/// points to the edge shape and drops the body. A later touch goes on with the same line.
class SmashLineNew : public ComponentOf<SmashLineNew> {
public:
    const char* typeName() const override { return "SmashLineNew"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void InterpolatePoints(Vec3 startPoint, Vec3 endPoint);
    void CreateBubble(Vec3 position);
    void ApplyPhysics();

    Ref<LineRenderer> previewLine;
    Ref<EdgeCollider2D> edgeCollider;
    Ref<Rigidbody2D> lineRigidbody;
    Ref<SmashUIManager> smashUIManager;
    float lineDistance = 0.3f;
    Vec3 mouseLastPosition;
    std::string bubble = "bubble";
    Ref<GameObject> ball;
    int bubbleCreated = 0;

    float bubbleSize = 0.46f;
    float bubbleDensity = 1.0f;
    AssetRef<PhysicsMaterial2D> bubbleMaterial;

private:
    Vec3 touchPoint() const;
};

}  // namespace pawline
