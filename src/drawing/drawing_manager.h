#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class Collider;
class EventSystem;
class LineRenderer;
class PhysicsMaterial2D;
class PolygonCollider2D;
class Rigidbody2D;

/// The collider a drawn body gets. Stored as 32-bit integers.
enum class ColliderTypeChoices : int { Polygon_Collider = 0, Edge_Collider = 1 };

/// What the drawing tells the game it is drawn in, without knowing that game: the rescue game's controller
/// listens while it lives (a stroke that has grown a point lets the dogs go when the finger lifts).
struct DrawingEvents {
    /// A point was added to the stroke being drawn; empty when no game listens.
    static inline std::function<void()> pointAccepted;
};

/// The player's pen. It watches pointer button 0: a press followed by a drag of more than 0.05 world
/// units starts a stroke, whose points (more than verticesDistance apart, each reachable in a straight
/// line from the one before) grow a preview line and the outline of a drawn body. Lifting the finger, or
/// running out of ink (EndLevel), turns the stroke into a falling solid body and switches this object
/// off: one touch ends the drawing phase. A press that does not drag drops a small dot instead and
/// leaves drawing on.
///
/// Stroke points come from the pointer object ("MousePointer"), which follows the finger through a
/// target joint in the fixed step; points are relative to the drawn body, which stands at the origin
/// while it is drawn.
class DrawingManager : public ComponentOf<DrawingManager> {
public:
    /// The number that names the next drawn body ("Drawing0", "Drawing1", ...).
    static int cloneNumber;

    const char* typeName() const override { return "DrawingManager"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    void onTouchDown();
    void initCanDraw();
    void initDrawWhenTouch();
    void onTouchMove();
    void prepareDraw();
    void drawing();
    void DrawVisibleLine();
    /// Whether the straight segment crosses nothing solid (the pointer, drawn bodies and objects with a
    /// Target are passed through). Shows the block line while it runs.
    bool canPassWhenDraw(Vec2 begin, Vec2 end);
    void setBlockLine(Vec3 begin, Vec3 end);
    void setBlockLineVisiable(bool visiable);
    void DrawSound();
    void onTouchUp();
    /// The ink ran out: the stroke ends as if the finger had lifted.
    void EndLevel();

    // The drawn body.
    void StartStroke();
    /// Rebuilds the outline over the stroke points and hands it to the body's polygon collider.
    void updateOutline(size_t strokePoints);
    void makeLinePhysics();
    void CalculatesPrevCenterOfMassAndMass(float width);
    void makeAPoint(Vec3 position);

    // Configuration.
    AssetRef<Prefab> path;
    AssetRef<Prefab> pointTemplate;
    AssetRef<Prefab> massCenter;
    Ref<GameObject> mousePointer;
    Ref<LineRenderer> blockLine;
    std::string lineMaterial = "Default";
    AssetRef<PhysicsMaterial2D> material;
    int layerMask = 0;  ///< one bit per layer on which a touch may not begin
    Color colorStart{0, 0, 0, 1};
    Color colorEnd{0, 0, 0, 1};
    float widthStart = 0.2f;
    float widthEnd = 0.2f;
    float verticesDistance = 0.1f;
    bool fixedPosition = false;
    bool isPermanent = true;
    float lifeTime = 2.0f;
    ColliderTypeChoices colliderType = ColliderTypeChoices::Polygon_Collider;
    bool showMassCenter = false;
    int massCenterPrecision = 100;
    bool dynamicMass = true;
    float massScale = 1.0f;
    float gravityScale = 1.0f;
    bool freezeWhileDrawing = false;

    // State.
    bool canDraw = true;
    bool isBeginDrawOnTouch = false;
    bool prepareDrawFinish = false;
    Vec2 touchDownPosition;
    int posCount = 0;
    std::vector<Vec2> newVerticies_;
    std::vector<Vec2> newVerticies;
    std::vector<Vec2> newVerticies2;
    float colliderAngle = 0.0f;
    Vec2 centerOfMass;
    int centerOfMassCount = 0;
    Ref<GameObject> clone;
    Ref<LineRenderer> pathLine;
    Ref<PolygonCollider2D> pathPolygonCollider;
    Ref<Rigidbody2D> pathRigidbody;
    Ref<GameObject> massCenterClone;
    Collider* mouseRay = nullptr;  ///< this frame's point query at the finger; valid during the frame only
    bool drawSound = false;

private:
    /// The finger in world units (the main camera's conversion at screen depth 0).
    Vec3 fingerWorld() const;
    Vec3 pointerPosition() const;
    float cameraZ() const;
    void setPointerTrigger();
    EventSystem* eventSystem() const;
    /// Logs what the scene lacks for drawing (templates, the pointer object, the block line, a camera).
    void reportMissingParts();

    /// This component handled the press of the touch now down. The hold and the release of a touch
    /// pressed while its object was off are not its own: switched on by a button's click, on the
    /// release that made the click, it would otherwise end that touch as if it had drawn it (converting
    /// the last stroke again, or switching itself straight off).
    bool touchIsOwn_ = false;
};

}  // namespace pawline
