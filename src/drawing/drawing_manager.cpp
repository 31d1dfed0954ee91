/*
 * Turns a press, drag and release of button 0 into a physics body or a dot. update routes the
 * touch: onTouchDown arms it, onTouchMove begins the stroke through prepareDraw and StartStroke
 * and then adds points in DrawVisibleLine, and onTouchUp finishes with makeLinePhysics or
 * makeAPoint. fixedUpdate steers the pointer object, whose position supplies the stroke points.
 * newVerticies holds those points, newVerticies2 the collider outline built from them, and clone
 * with the path references leads to the body of the latest stroke.
 */
#include "drawing/drawing_manager.h"

#include <algorithm>
#include <charconv>

#include "common/audio_manager.h"
#include "drawing/adjustment.h"
#include "drawing/freeze_moving.h"
#include "drawing/stroke_outline.h"
#include "drawing/target.h"
#include "platform/core/compat.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/target_joint_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"

namespace pawline {

int DrawingManager::cloneNumber = 0;

namespace {

/// A drag must go further than this from where the finger came down before a stroke starts.
constexpr float strokeStartDistance = 0.05f;

// Null when there is no audio manager or it has no drawing sound, so callers test the result
// before they play or pause.
AudioSource* drawingSoundSource() {
    AudioManager* audio = AudioManager::instance.get();
    return audio ? audio->drawingSound.get() : nullptr;
}

std::string bareNumber(float value) {
    return shortestFloatText(value);
}

}  // namespace

void DrawingManager::fields(FieldVisitor& v) {
    v("path", path);
    v("pointTemplate", pointTemplate);
    v("massCenter", massCenter);
    v("mousePointer", mousePointer);
    v("blockLine", blockLine);
    v("lineMaterial", lineMaterial);
    v("material", material);
    v("layerMask", layerMask);
    v("colorStart", colorStart);
    v("colorEnd", colorEnd);
    v("widthStart", widthStart);
    v("widthEnd", widthEnd);
    v("verticesDistance", verticesDistance);
    v("fixedPosition", fixedPosition);
    v("isPermanent", isPermanent);
    v("lifeTime", lifeTime);
    v("colliderType", colliderType);
    v("showMassCenter", showMassCenter);
    v("massCenterPrecision", massCenterPrecision);
    v("dynamicMass", dynamicMass);
    v("massScale", massScale);
    v("gravityScale", gravityScale);
    v("freezeWhileDrawing", freezeWhileDrawing);
    v.readOnly("cloneNumber", cloneNumber);
    v.readOnly("canDraw", canDraw);
    v.readOnly("isBeginDrawOnTouch", isBeginDrawOnTouch);
    v.readOnly("prepareDrawFinish", prepareDrawFinish);
    v.readOnly("touchDownPosition", touchDownPosition);
    v.readOnly("posCount", posCount);
    v.readOnly("newVerticies_", newVerticies_);
    v.readOnly("newVerticies", newVerticies);
    v.readOnly("newVerticies2", newVerticies2);
    v.readOnly("colliderAngle", colliderAngle);
    v.readOnly("centerOfMass", centerOfMass);
    v.readOnly("centerOfMassCount", centerOfMassCount);
    v.readOnly("clone", clone ? clone->path() : std::string());
    v.readOnly("drawSound", drawSound);
}

// ---- helpers ----

Vec3 DrawingManager::fingerWorld() const {
    return pointerWorldPosition(world());
}

Vec3 DrawingManager::pointerPosition() const {
    GameObject* pointer = mousePointer.get();
    return pointer ? pointer->position() : Vec3{};
}

// Subtracted from the depth of the line's points. A pointer at z 0 with the camera at z -10 gives
// a line point at z 10; without a camera the depth stays as it is.
float DrawingManager::cameraZ() const {
    GameObject* camera = world().mainCamera();
    return camera ? camera->position().z : 0.0f;
}

void DrawingManager::setPointerTrigger() {
    if (GameObject* pointer = mousePointer.get()) {
        if (auto* circle = pointer->getComponent<CircleCollider2D>()) circle->setTrigger(true);
    }
}

EventSystem* DrawingManager::eventSystem() const {
    return EventSystem::current(world());
}

// ---- set-up and the frame ----

void DrawingManager::start() {
    const int onDraw = layers::fromName("OnDraw").value_or(layers::defaultLayer);
    if (auto* physics = world().system<PhysicsWorld>()) physics->ignoreLayerCollision(onDraw, onDraw, true);
    // The lookup by name replaces whatever the scene stored in mousePointer, with an empty
    // reference when nothing is found.
    GameObject* pointer = world().find("MousePointer");
    mousePointer = pointer ? Ref<GameObject>(world().shared(*pointer)) : Ref<GameObject>();
    // The counter is static and outlives a scene, so each start has to bring the names back to
    // Drawing0.
    cloneNumber = 0;
    // The values a level starts with, whatever the scene held.
    colorStart = {0, 0, 0, 1};
    colorEnd = {0, 0, 0, 1};
    verticesDistance = 0.1f;
    lifeTime = 2.0f;
    colliderType = ColliderTypeChoices::Polygon_Collider;
    fixedPosition = false;
    isPermanent = true;
    massCenterPrecision = 100;
    showMassCenter = false;
    dynamicMass = true;
    gravityScale = 1.0f;
    freezeWhileDrawing = false;
    // Every drawn body is made from the template: its line follows the body and uses the drawing's look.
    if (path && path->root()) {
        if (auto* line = path->root()->getComponent<LineRenderer>()) {
            line->useWorldSpace = false;
            line->material = lineMaterial;
        }
    }
    posCount = 0;
    // Comes last because it checks mousePointer, which is looked up above.
    reportMissingParts();
}

void DrawingManager::reportMissingParts() {
    // A scene without these cannot draw properly; say so once, naming what is missing, and carry on.
    std::vector<std::string> missing;
    if (!path || !path->root()) {
        missing.push_back("'path' (the template of a drawn body) is not set: no stroke can be drawn");
    } else {
        const GameObject& root = *path->root();
        if (!root.getComponent<LineRenderer>() || !root.getComponent<Rigidbody2D>() ||
            !root.getComponent<PolygonCollider2D>()) {
            missing.push_back("the template '" + path.path +
                              "' needs a LineRenderer, a Rigidbody2D and a PolygonCollider2D");
        }
    }
    if (!pointTemplate)
        missing.push_back("'pointTemplate' (the template of a dot) is not set: taps make no dot");
    if (GameObject* pointer = mousePointer.get()) {
        if (!pointer->getComponent<TargetJoint2D>() || !pointer->getComponent<Rigidbody2D>()) {
            missing.push_back(
                "the pointer object 'MousePointer' needs a Rigidbody2D and a TargetJoint2D to "
                "follow the finger");
        }
    } else {
        missing.push_back("no active object named 'MousePointer' (the pointer that strokes follow)");
    }
    if (!blockLine) missing.push_back("'blockLine' is not set: blocked segments are not shown");
    if (!Camera::main(world())) missing.push_back("no main camera: the finger cannot be placed in the world");
    for (const std::string& problem : missing) {
        world().log().error("DrawingManager on '" + gameObject().path() + "': " + problem);
    }
}

void DrawingManager::fixedUpdate() {
    GameObject* pointer = mousePointer.get();
    if (!pointer) return;
    // The joint pulls the pointer instead of placing it, so the pointer can lag behind the finger.
    // Stroke points are read from the pointer, not from the finger.
    if (auto* joint = pointer->getComponent<TargetJoint2D>()) joint->setTarget(fingerWorld().xy());
}

void DrawingManager::update() {
    EventSystem* events = eventSystem();
    if (events && events->gameObject().name() == "ImageTemp") return;
    const Input* input = inputOf(world());
    if (!input) return;

    auto* physics = world().system<PhysicsWorld>();
    // Queried before the button checks, since initCanDraw reads the result on the press and during
    // the hold. Null means that nothing on the layers of layerMask lies under the finger, or that
    // there is no physics.
    mouseRay =
        physics ? physics->overlapPoint(fingerWorld().xy(), static_cast<uint32_t>(layerMask)) : nullptr;

    if (input->getMouseButtonDown(0)) {
        touchIsOwn_ = true;
        onTouchDown();
    }
    if (!touchIsOwn_) return;
    // A press refused in onTouchDown leaves newVerticies empty, so the hold does nothing even when
    // the finger later slides to a free place.
    if (input->getMouseButton(0) && !newVerticies.empty()) {
        if (canDraw) DrawSound();
        // A blocked way pauses the sound and clears drawSound, so that the next DrawSound call
        // starts it again.
        if (!canPassWhenDraw(newVerticies.back(), pointerPosition().xy())) {
            if (AudioSource* sound = drawingSoundSource()) sound->pause();
            drawSound = false;
        }
        onTouchMove();
    }
    if (input->getMouseButtonUp(0)) {
        if (AudioSource* sound = drawingSoundSource()) sound->pause();
        onTouchUp();
    }
}

// ---- touches ----

void DrawingManager::onTouchDown() {
    FreezeMoving::freeze = true;
    prepareDrawFinish = false;
    newVerticies.clear();
    canDraw = true;
    isBeginDrawOnTouch = false;
    initCanDraw();
    if (canDraw) initDrawWhenTouch();
}

// Only ever clears canDraw, so onTouchDown and onTouchMove set it to true before they call this.
void DrawingManager::initCanDraw() {
    if (mouseRay) canDraw = false;
    if (EventSystem* events = eventSystem(); events && events->isPointerOverGameObject(0)) canDraw = false;
}

void DrawingManager::initDrawWhenTouch() {
    newVerticies.clear();
    // A placeholder that lets update's test for an empty list pass during the hold. StartStroke
    // clears it and stores the real first point.
    newVerticies.push_back({0.0f, 0.0f});
    // Placed directly rather than through the joint, so that touchDownPosition is where the finger
    // is now and not where the pointer was left.
    if (GameObject* pointer = mousePointer.get()) pointer->setPosition(fingerWorld());
    touchDownPosition = pointerPosition().xy();
}

void DrawingManager::onTouchMove() {
    // Until the stroke begins, each frame of the hold asks again whether the finger may draw here.
    // Once prepareDrawFinish is set, passing over a button or a masked layer no longer refuses the
    // touch, and canPassWhenDraw decides about each point.
    if (!prepareDrawFinish) {
        canDraw = true;
        initCanDraw();
    }
    if (!canDraw) return;
    if (isBeginDrawOnTouch) {
        drawing();
        return;
    }
    // After a press at (1, 1), a finger at (1.03, 1.03) is about 0.042 away and nothing starts; at
    // (1.04, 1.04) it is about 0.057 away and the stroke begins. A release before that makes a
    // dot.
    if (distance(fingerWorld().xy(), touchDownPosition) > strokeStartDistance && !prepareDrawFinish) {
        isBeginDrawOnTouch = true;
        prepareDraw();
    }
}

void DrawingManager::prepareDraw() {
    if (GameObject* pointer = mousePointer.get()) {
        // Must happen before StartStroke, which takes the pointer's position as the first point.
        // The stroke thus begins where the drag passed the threshold, not where the press landed.
        pointer->setPosition(fingerWorld());
        setPointerTrigger();
        pointer->setLocalScale({widthEnd, widthEnd, widthEnd});
    }
    StartStroke();
    centerOfMassCount = 0;
    prepareDrawFinish = true;
    centerOfMass = {0.0f, 0.0f};
}

void DrawingManager::drawing() {
    DrawVisibleLine();
}

void DrawingManager::DrawVisibleLine() {
    if (newVerticies_.empty() || newVerticies.empty()) return;
    const Vec3 p = pointerPosition();
    // posCount is the index of the newest point in newVerticies_; the clamp keeps the read in
    // range should the two ever disagree.
    const size_t lastIndex = std::min(static_cast<size_t>(std::max(posCount, 0)), newVerticies_.size() - 1);
    const Vec2 last = newVerticies_[lastIndex];
    // With verticesDistance 0.1, a pointer 0.085 from the last point adds nothing yet. The negated
    // comparison also turns away a distance that is not a number.
    if (!(distance(p.xy(), last) > verticesDistance)) return;

    const Vec2 prev = newVerticies.back();
    if (!canPassWhenDraw(prev, p.xy())) {
        // No point is added while the way is blocked; the block line, switched on by
        // canPassWhenDraw, shows the segment from the last point to the finger. The stroke goes on
        // once the pointer can be reached again in a straight line.
        setBlockLine(Vec3{prev, 0.0f}, fingerWorld());
        return;
    }
    // Reached only by a point that passed both tests; the first point, stored by StartStroke, does
    // not report itself. The check is needed because calling an empty std::function throws.
    if (DrawingEvents::pointAccepted) DrawingEvents::pointAccepted();
    setBlockLineVisiable(false);
    ++posCount;
    const Vec3 body = clone ? clone->position() : Vec3{};
    if (LineRenderer* line = pathLine.get()) {
        // The count grows before the write, because index posCount exists only in a line of
        // posCount + 1 points. The first added point makes posCount 1, sets the count to 2 and
        // fills index 1.
        line->setPositionCount(posCount + 1);
        line->setPosition(posCount, Vec3{p.x, p.y, p.z - cameraZ()});
    }
    const Vec2 relative{p.x - body.x, p.y - body.y};
    // Both lists get the same point here. makeLinePhysics later appends an extra entry to
    // newVerticies alone, so newVerticies_ keeps matching posCount.
    newVerticies_.push_back(relative);
    newVerticies.push_back(relative);
    updateOutline(newVerticies.size());
}

bool DrawingManager::canPassWhenDraw(Vec2 begin, Vec2 end) {
    // Runs before the test, so the block line comes on even when the way proves free;
    // DrawVisibleLine and onTouchUp switch it off again.
    if (LineRenderer* line = blockLine.get(); line && !line->gameObject().activeSelf()) {
        line->gameObject().setActive(true);
    }
    auto* physics = world().system<PhysicsWorld>();
    if (!physics) return true;
    const Vec2 along = end - begin;
    // The ray covers just the segment: from (1, 1) to (4, 5) the direction is (3, 4) and the reach
    // 5.
    for (const RaycastHit& hit : physics->raycastAll(begin, along, along.length())) {
        GameObject& object = hit.collider->gameObject();
        // The segment ends at the pointer, so a collider on the pointer itself would otherwise
        // block the way.
        if (&object == mousePointer.get()) continue;
        // Matches part of the name, so it relies on the names StartStroke gives; with other names
        // a stroke could be stopped by itself or by earlier bodies.
        if (object.name().find("Drawing") != std::string::npos) continue;
        if (object.getComponent<Target>()) continue;
        return false;
    }
    return true;
}

void DrawingManager::setBlockLine(Vec3 begin, Vec3 end) {
    LineRenderer* line = blockLine.get();
    if (!line) return;
    if (line->positionCount() < 2) line->setPositionCount(2);
    // Both ends keep the depth of the line's first point; the z of begin and end is not used.
    const float z = line->getPosition(0).z;
    line->setPosition(0, {begin.x, begin.y, z});
    line->setPosition(1, {end.x, end.y, z});
}

void DrawingManager::setBlockLineVisiable(bool visiable) {
    if (LineRenderer* line = blockLine.get()) line->gameObject().setActive(visiable);
}

void DrawingManager::DrawSound() {
    // Called in every frame of a drawing hold; the flag keeps the sound from being started anew
    // each time.
    if (drawSound) return;
    if (AudioSource* sound = drawingSoundSource()) sound->play();
    drawSound = true;
}

void DrawingManager::onTouchUp() {
    // EndLevel can come here with the finger still down. With the flag cleared, update ignores the
    // rest of that touch until the next press.
    touchIsOwn_ = false;
    FreezeMoving::freeze = false;
    setBlockLineVisiable(false);
    if (canDraw && isBeginDrawOnTouch) {
        setPointerTrigger();
        makeLinePhysics();
        if (GameObject* body = clone.get()) body->setLayer(layers::fromName("Drawing").value_or(0));
        posCount = 0;
        // makeLinePhysics has appended the pointer's position, so the size is one more than the
        // stroke points. A stroke with just its first point has 2 entries and becomes a dot; one
        // more accepted point makes 3 and the body stays.
        if (newVerticies.size() < 3 || (widthStart == 0.0f && widthEnd == 0.0f)) {
            // Too short to be a shape: a dot stands where the stroke ended, and the name is reused.
            --cloneNumber;
            if (GameObject* body = clone.get()) world().destroy(*body);
            const Vec3 pointer = pointerPosition();
            makeAPoint({pointer.x, pointer.y, 0.0f});
            // No line came of it (a tap that wobbled): like a tap, it leaves drawing on.
            return;
        }
    } else if (canDraw) {
        const Vec3 finger = fingerWorld();
        makeAPoint({finger.x, finger.y, 0.0f});
        return;
    } else {
        // A refused touch (on the ground, a wall, a dot, a dog or a button) drew nothing: the next stroke
        // must still draw, or the level could never start.
        return;
    }
    FreezeMoving::freeze = false;
    if (GameObject* body = clone.get(); body && !body->destroyed()) {
        // A fixed body turns static after makeLinePhysics made it dynamic. It gets no
        // FreezeMoving, whose update could make it dynamic again.
        if (!fixedPosition) {
            body->addComponent<FreezeMoving>();
        } else if (auto* rigidbody = pathRigidbody.get()) {
            rigidbody->setBodyType(BodyType::staticBody);
        }
    }
    // Only a stroke that became a body gets this far; dots and refused touches have returned
    // above.
    gameObject().setActive(false);
}

void DrawingManager::EndLevel() {
    onTouchUp();
}

// ---- the drawn body ----

void DrawingManager::StartStroke() {
    if (!path) return;
    GameObject& body = world().instantiate(*path);
    body.setName("Drawing" + std::to_string(cloneNumber));
    // Raised already for the next body. If this one is Drawing2 and ends as a dot, onTouchUp
    // lowers the count from 3 to 2 and the next stroke is Drawing2 again.
    ++cloneNumber;
    clone = Ref<GameObject>(world().shared(body));
    pathLine = body.getComponentRef<LineRenderer>();
    pathRigidbody = body.getComponentRef<Rigidbody2D>();
    if (Rigidbody2D* rigidbody = pathRigidbody.get()) {
        // Kinematic, so gravity and contacts do not move the body while points are still being
        // added relative to it.
        rigidbody->setBodyType(BodyType::kinematicBody);
        rigidbody->setGravityScale(gravityScale);
    }
    // At the origin and unturned, world positions and body-relative points have the same numbers.
    // DrawVisibleLine depends on this when it compares the pointer with the last stored point and
    // writes pointer positions into the line.
    body.setPosition({0.0f, 0.0f, 0.0f});
    body.setRotation(0.0f);
    if (Rigidbody2D* rigidbody = pathRigidbody.get()) rigidbody->setCenterOfMass({0.0f, 0.0f});
    if (LineRenderer* line = pathLine.get()) {
        line->startColor = colorStart;
        line->endColor = colorEnd;
        line->startWidth = widthStart;
        line->endWidth = widthEnd;
    }
    newVerticies.clear();
    newVerticies_.clear();
    newVerticies2.clear();
    // A stroke left unfinished when the object was switched off leaves its count behind; the new
    // stroke has no point after its first yet.
    posCount = 0;
    const Vec3 p = pointerPosition();
    if (LineRenderer* line = pathLine.get()) {
        line->setPositionCount(1);
        line->setPosition(0, {p.x, p.y, p.z - cameraZ()});
    }
    const Vec3 origin = body.position();
    newVerticies.push_back({p.x - origin.x, p.y - origin.y});
    newVerticies_.push_back({p.x - origin.x, p.y - origin.y});
    // An edge collider from the template would give the body a second shape beside its outline.
    if (auto* chain = body.getComponent<EdgeCollider2D>()) body.removeComponent(*chain);
    pathPolygonCollider = body.getComponentRef<PolygonCollider2D>();
    if (PolygonCollider2D* collider = pathPolygonCollider.get()) {
        collider->setBand(true);  // the outline grows at its end: only that end is cut again
        // The list was cleared above, so this drops the template's own outline until the first
        // added point builds a new one.
        collider->setPath(0, newVerticies2);
        // A trigger pushes nothing while the shape is unfinished; makeLinePhysics makes it solid.
        collider->setTrigger(true);
    }
}

// strokePoints can be smaller than the list: DrawVisibleLine passes the full size, while
// makeLinePhysics leaves out its trailing entry.
void DrawingManager::updateOutline(size_t strokePoints) {
    buildStrokeOutline(newVerticies, strokePoints, widthStart, widthEnd, colliderAngle, newVerticies2);
    if (PolygonCollider2D* collider = pathPolygonCollider.get()) {
        collider->setPath(0, newVerticies2);
        collider->setMaterial(material.asset, material.path);
    }
}

void DrawingManager::makeLinePhysics() {
    PolygonCollider2D* collider = pathPolygonCollider.get();
    if (collider) collider->setTrigger(false);
    // The trailing entry is where the pointer is now; it is not a stroke point.
    const size_t strokePoints = newVerticies.size();
    const Vec3 p = pointerPosition();
    const Vec3 origin = clone ? clone->position() : Vec3{};
    newVerticies.push_back({p.x - origin.x, p.y - origin.y});
    updateOutline(strokePoints);
    CalculatesPrevCenterOfMassAndMass(static_cast<float>(strokePoints));

    Rigidbody2D* rigidbody = pathRigidbody.get();
    // The mass read here already includes the one unit per stroke point added by the call above,
    // so longer strokes are heavier. A template mass of 1, 20 points and a massScale of 1.5 give
    // (1 + 20) * 1.5 = 31.5; without dynamicMass the result is 1.5.
    if (rigidbody) rigidbody->setMass(dynamicMass ? rigidbody->mass() * massScale : massScale);
    // Turns the sum of the samples into their mean: (6, 3) over 3 samples becomes (2, 1). With no
    // samples the division is skipped.
    if (centerOfMassCount != 0) {
        centerOfMass = {centerOfMass.x / static_cast<float>(centerOfMassCount),
                        centerOfMass.y / static_cast<float>(centerOfMassCount)};
    }
    // The same limits as in onTouchUp: a stroke about to be replaced by a dot keeps the centre set
    // in StartStroke.
    if (rigidbody && strokePoints >= 2 && !(widthStart == 0.0f && widthEnd == 0.0f)) {
        rigidbody->setCenterOfMass(centerOfMass);
    }
    if (showMassCenter && massCenter && clone) {
        GameObject& marker = world().instantiate(*massCenter, gameObject().position(), 0.0f);
        marker.setParent(clone.get());
        marker.setPosition({centerOfMass.x, centerOfMass.y, 0.0f});
        massCenterClone = Ref<GameObject>(world().shared(marker));
    }
    // Comes last, so that the body starts to move only with its outline, mass and centre of mass
    // in place.
    if (rigidbody) rigidbody->setBodyType(BodyType::dynamicBody);
}

// width carries the number of stroke points, not a line width, and is also the mass added to the
// body.
void DrawingManager::CalculatesPrevCenterOfMassAndMass(float width) {
    // Converting a negative float to size_t is undefined, so anything not above zero counts as no
    // points.
    const size_t strokePoints = width > 0.0f ? static_cast<size_t>(width) : 0;
    CentreOfMassSamples samples{centerOfMass, centerOfMassCount};
    addCentreOfMassSamples(newVerticies, strokePoints, static_cast<float>(massCenterPrecision), samples);
    centerOfMass = samples.sum;
    centerOfMassCount = samples.count;
    if (dynamicMass && newVerticies.size() >= 3) {
        if (Rigidbody2D* rigidbody = pathRigidbody.get()) rigidbody->setMass(rigidbody->mass() + width);
    }
}

void DrawingManager::makeAPoint(Vec3 position) {
    if (!pointTemplate) return;
    GameObject& dot = world().instantiate(*pointTemplate);
    dot.setPosition(position);
    if (auto* sprite = dot.getComponent<SpriteRenderer>()) sprite->color = colorStart;
    if (auto* rigidbody = dot.getComponent<Rigidbody2D>()) {
        // Automatic mass is switched on just long enough to read the mass that follows from the
        // dot's colliders, then off so that the scaled value holds. An automatic mass of 0.03 with
        // a lineMass of 2 gives 0.06; without a tuning panel it stays 0.03.
        rigidbody->setUseAutoMass(true);
        const float mass = rigidbody->mass();
        rigidbody->setUseAutoMass(false);
        const Adjustment* tuning = Adjustment::instance.get();
        rigidbody->setMass(mass * (tuning ? tuning->lineMass : 1.0f));
        world().log().info(bareNumber(rigidbody->mass()));
    }
    if (auto* collider = dot.getComponent<Collider>()) collider->setMaterial(material.asset, material.path);
}

}  // namespace pawline
