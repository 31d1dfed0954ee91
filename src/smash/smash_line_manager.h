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

/// The pen of Vidu Re Rivar. A stroke starts with a touch on the drawing area (a collider tagged
/// "canDraw"); every finger travel of more than lineDistance adds a straight run of points to the preview
/// line and one bubble (a circle of radius 0.2 on a child object) per point, so the whole chain of bubbles
/// is one body. A run that would cross a wall, an enemy or the scenery is refused. Lifting the finger
/// drops the chain: it becomes dynamic and falls. In a two-stroke level the first release hands over to
/// the second stroke object ("lineManager2"); the last release starts the level's countdown.
class SmashLineManager : public ComponentOf<SmashLineManager> {
public:
    /// Bubbles one drawer makes at most.
    static constexpr int maxBubbles = 250;
    static constexpr float bubbleRadius = 0.2f;

    const char* typeName() const override { return "SmashLineManager"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void CanDraw();
    void InterpolatePoints(Vec3 startPoint, Vec3 endPoint);
    void CreateBubble(Vec3 position);
    void ApplyPhysics();
    void OnMouseButtonUP();
    void PlayRandomAnimation(const std::string& str);

    Ref<LineRenderer> previewLine;
    Ref<EdgeCollider2D> edgeCollider;
    Ref<Rigidbody2D> lineRigidbody;
    Ref<SmashUIManager> smashUIManager;
    float lineDistance = 0.3f;
    Vec3 mouseLastPosition;
    Vec3 mouseStartPosition;
    std::string bubble = "bubble";
    std::string redBubble = "bubble/red";
    Ref<GameObject> ball;
    bool canDraw = false;
    bool startDrawing = false;
    bool startedInside = false;
    Ref<GameObject> drawingObj;
    Ref<GameObject> nextLineManager;
    int bubbleCreated = 0;

    // How a bubble looks and feels.
    /// The picture's width, world units; a little more than the circle, so the chain reads as one.
    float bubbleSize = 0.46f;
    float bubbleDensity = 1.0f;
    AssetRef<PhysicsMaterial2D> bubbleMaterial;

private:
    /// The finger in world units, z 0.
    Vec3 touchPoint() const;
    /// The collider under a world point, on the layers queries see by default.
    GameObject* objectUnder(Vec3 point) const;
    bool pointerOverUi() const;
};

/// Shared by both drawers: one bubble of a stroke as a child of `parent`.
GameObject& makeBubble(World& world, GameObject& parent, Vec3 position, const std::string& sprite, int layer,
                       bool withShape, bool tagged, float size, float density,
                       const AssetRef<PhysicsMaterial2D>& material);

}  // namespace pawline
