/*
 * Turns a finger drag into a chain of bubbles and drops it on release. Each frame update reads the
 * pointer: a press on the drawing area marks the stroke as begun inside, CanDraw arms it once the
 * finger has moved, and InterpolatePoints lays line points and bubbles from the last laid position
 * to the finger. The release makes the body dynamic, then either wakes the next drawer or sets
 * isLevelEnd, which SmashUIManager::update turns into the countdown. The drawer finds that manager
 * on the main camera in start.
 */
#include "smash/smash_line_manager.h"

#include <cmath>

#include "common/audio_manager.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "smash/smash_level_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

namespace {

// An unknown layer name gives the default layer, so callers can use the result as an index without
// a check.
int layerOf(const char* name) {
    return layers::fromName(name).value_or(layers::defaultLayer);
}

float flatDistance(Vec3 a, Vec3 b) {
    return distance(a.xy(), b.xy());
}

}  // namespace

// Without a shape the bubble is only a picture and adds no collider. The position is set after
// parenting, so the parent's own placement does not shift the point asked for.
GameObject& makeBubble(World& world, GameObject& parent, Vec3 position, const std::string& sprite, int layer,
                       bool withShape, bool tagged, float size, float density,
                       const AssetRef<PhysicsMaterial2D>& material) {
    GameObject& bubble = world.createObject("Bubble");
    if (withShape) {
        auto& circle = bubble.addComponent<CircleCollider2D>();
        circle.setRadius(SmashLineManager::bubbleRadius);
        circle.setDensity(density);
        if (material) circle.setMaterial(material.asset, material.path);
    }
    bubble.setLayer(layer);
    if (tagged) bubble.setTag("Line");
    bubble.setParent(&parent, true);
    auto& renderer = bubble.addComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = 10;
    renderer.size = {size, size};
    bubble.setPosition(position);
    return bubble;
}

void SmashLineManager::fields(FieldVisitor& v) {
    v("previewLine", previewLine);
    v("edgeCollider", edgeCollider);
    v("lineRigidbody", lineRigidbody);
    v("smashUIManager", smashUIManager);
    v("lineDistance", lineDistance);
    v("mouseLastPosition", mouseLastPosition);
    v("mouseStartPosition", mouseStartPosition);
    v("bubble", bubble);
    v("redBubble", redBubble);
    v("ball", ball);
    v("canDraw", canDraw);
    v("startDrawing", startDrawing);
    v("startedInside", startedInside);
    v("drawingObj", drawingObj);
    v("nextLineManager", nextLineManager);
    v("bubbleCreated", bubbleCreated);
    v("bubbleSize", bubbleSize);
    v("bubbleDensity", bubbleDensity);
    v("bubbleMaterial", bubbleMaterial);
}

void SmashLineManager::start() {
    // Objects that are both on "ball" no longer collide, so the bubbles of a chain do not push one
    // another. Bubbles on "Ball2" are not covered by this call.
    if (auto* physics = world().system<PhysicsWorld>())
        physics->ignoreLayerCollision(layerOf("ball"), layerOf("ball"));
    previewLine = gameObject().getComponentRef<LineRenderer>();
    edgeCollider = gameObject().getComponentRef<EdgeCollider2D>();
    lineRigidbody = gameObject().getComponentRef<Rigidbody2D>();
    if (GameObject* camera = world().mainCamera()) smashUIManager = camera->getComponentRef<SmashUIManager>();
    // With no parent set, bubbles become children of this object, which also carries the body that
    // is dropped.
    if (ball.empty()) ball = Ref<GameObject>(gameObject().shared_from_this());
}

Vec3 SmashLineManager::touchPoint() const {
    Vec3 p = pointerWorldPosition(world());
    p.z = 0.0f;
    return p;
}

// Null means that nothing was hit or that there is no physics system; callers treat both as being
// off the drawing area.
GameObject* SmashLineManager::objectUnder(Vec3 point) const {
    auto* physics = world().system<PhysicsWorld>();
    if (!physics) return nullptr;
    Collider* collider = physics->overlapPoint(point.xy());
    return collider ? &collider->gameObject() : nullptr;
}

bool SmashLineManager::pointerOverUi() const {
    // When an event system exists its answer is final; the input's own UI test serves only scenes
    // without one.
    if (EventSystem* events = EventSystem::current(world())) return events->isPointerOverGameObject(0);
    const Input* input = inputOf(world());
    return input && input->isOverUi(input->mousePosition());
}

void SmashLineManager::update() {
    const Input* input = inputOf(world());
    if (!input) return;
    // The pen does nothing while up; the UI is asked about the pointer only while it is pressed.
    if (!input->getMouseButtonDown(0) && !input->getMouseButton(0) && !input->getMouseButtonUp(0)) return;
    // A stroke begun on the area goes on over the UI. Without the startedInside test a release
    // above a button would return here, and the chain would never drop.
    if (pointerOverUi() && !startedInside) return;
    const Vec3 p = touchPoint();

    if (input->getMouseButtonDown(0)) {
        GameObject* under = objectUnder(p);
        if (under && under->compareTag("canDraw")) {
            mouseLastPosition = p;
            mouseStartPosition = p;
            startedInside = true;
            drawingObj = Ref<GameObject>(under->shared_from_this());
            PlayRandomAnimation(world().random().range(0, 2) == 1 ? "worried" : "weeping");
        }
    }

    if (input->getMouseButton(0) || input->getMouseButtonDown(0)) {
        bool checkDistance = true;
        LineRenderer* line = previewLine.get();
        // The way is checked from the finger back to the last laid point, so the test is skipped
        // until the line holds two points.
        if (line && line->positionCount() >= 2) {
            const Vec3 last = line->getPosition(line->positionCount() - 1);
            const Vec2 towards = last.xy() - p.xy();
            // Bubbles on "ball" and the drawing area itself are left out of the query; otherwise
            // the chain or the area would be hit before an obstacle.
            const uint32_t mask = layers::defaultQueryMask & ~layers::bit(layerOf("ball")) &
                                  ~layers::bit(layerOf("canDraw")) & ~layers::bit(layerOf("Drawing"));
            auto* physics = world().system<PhysicsWorld>();
            if (auto hit =
                    physics ? physics->raycast(p.xy(), towards, towards.length(), mask) : std::nullopt) {
                const int layer = hit->collider->gameObject().layer();
                if (layer == layerOf("Wall") || layer == layerOf("enemy") || layer == layers::defaultLayer) {
                    startDrawing = false;
                    // mouseLastPosition is kept, so nothing is laid across the obstacle. Drawing
                    // can resume, still from the last laid point, once the straight way back to it
                    // is clear.
                    return;
                }
                // A hit on another layer does not refuse the run; it only skips the arming below,
                // and CanDraw may still arm the stroke.
                checkDistance = false;
            }
            if (checkDistance && flatDistance(mouseLastPosition, p) > lineDistance) startDrawing = true;
        }
        // CanDraw comes after the check above and has the last word: a finger off the area clears
        // startDrawing even if the distance test has just set it.
        CanDraw();
        if (canDraw && startDrawing && startedInside && flatDistance(mouseLastPosition, p) > lineDistance) {
            InterpolatePoints(mouseLastPosition, p);
            // Moves on only when a run was laid, so slow movement adds up over several frames
            // until it exceeds lineDistance.
            mouseLastPosition = p;
        }
    }

    // canDraw is set only after real travel on the area, so a mere tap neither drops the body nor
    // uses up a stroke.
    if (input->getMouseButtonUp(0) && canDraw && startedInside) OnMouseButtonUP();
}

void SmashLineManager::CanDraw() {
    const Vec3 p = touchPoint();
    GameObject* under = objectUnder(p);
    if (under && under->compareTag("canDraw")) {
        // A fixed threshold, apart from lineDistance: the finger must leave the spot it came down on. Only a
        // stroke begun on the area is armed, so that a drag from outside cannot leave the pen armed for a
        // later tap, whose release would end an empty stroke.
        if (startedInside && flatDistance(mouseLastPosition, p) > 0.3f) {
            canDraw = true;
            startDrawing = true;
        }
    } else {
        startDrawing = false;
    }
}

// Splits the run so that neighbouring points are at most lineDistance apart. A travel of 1.0 at
// 0.3 gives n = 4, thus five points 0.25 apart. Both ends are included, so a following run repeats
// the point where the former one ended.
void SmashLineManager::InterpolatePoints(Vec3 startPoint, Vec3 endPoint) {
    const int n = static_cast<int>(std::ceil(flatDistance(startPoint, endPoint) / lineDistance));
    LineRenderer* line = previewLine.get();
    for (int i = 0; i <= n; ++i) {
        // The line stops with the bubbles: past the cap a scribble would only add points to draw.
        if (bubbleCreated >= maxBubbles) return;
        // Equal start and end give n = 0; t is then 1, which avoids dividing by zero and lays a
        // single point.
        const float t = n > 0 ? clamp01(static_cast<float>(i) / static_cast<float>(n)) : 1.0f;
        const Vec3 q = startPoint + (endPoint - startPoint) * t;
        if (line) {
            line->setPositionCount(line->positionCount() + 1);
            line->setPosition(line->positionCount() - 1, q);
        }
        CreateBubble(q);
    }
}

void SmashLineManager::CreateBubble(Vec3 position) {
    // The cap is tested here as well as in the loop, so a direct call cannot pass it either.
    if (bubbleCreated >= maxBubbles) return;
    ++bubbleCreated;
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->LightImpect();
        audio->PlayEffect1(audio->popUpSound);
    }
    GameObject* parent = ball.get();
    if (!parent) parent = &gameObject();
    const SmashUIManager* ui = smashUIManager.get();
    const bool snow = ui && ui->snowLevel;
    // The object's name decides the layer: renaming "lineManager2" would put its bubbles on "ball"
    // and change what they collide with.
    const int layer = gameObject().name() == "lineManager2" ? layerOf("Ball2") : layerOf("ball");
    makeBubble(world(), *parent, position, snow ? redBubble : bubble, layer, true, true, bubbleSize,
               bubbleDensity, bubbleMaterial);
    // A still stroke sleeps; awake, its new bubble meets the triggers it is drawn into (the lifter).
    if (Rigidbody2D* body = lineRigidbody.get()) body->wakeUp();
}

void SmashLineManager::ApplyPhysics() {
    if (Rigidbody2D* body = lineRigidbody.get()) body->setBodyType(BodyType::dynamicBody);
}

// Clears the three stroke flags first, so another stroke needs a fresh press on the area. Without
// a SmashUIManager the chain still drops, but there is no handover and no countdown.
void SmashLineManager::OnMouseButtonUP() {
    canDraw = false;
    startDrawing = false;
    startedInside = false;
    ApplyPhysics();
    SmashUIManager* ui = smashUIManager.get();
    if (!ui) return;
    if (GameObject* level = ui->level.get()) {
        if (auto* manager = level->getComponent<SmashLevelManager>())
            manager->OffAssistance(SmashLevelManager::Hint::stroke);
    }
    // With numberOfLine 2 and currentLine 1, the first release raises currentLine to 2 and hands
    // over; the second finds 2 > 2 false and ends the level.
    if (ui->numberOfLine > ui->currentLine) {
        ++ui->currentLine;
        if (GameObject* next = nextLineManager.get()) next->setActive(true);
        // Switched off so that this drawer and the next do not both answer the same touch.
        setEnabled(false);
        return;
    }
    if (GameObject* camera = world().mainCamera()) {
        if (auto* manager = camera->getComponent<SmashUIManager>()) manager->isLevelEnd = true;
    }
    if (GameObject* area = drawingObj.get()) {
        // With its collider off, objectUnder no longer finds this area, so it takes no further
        // stroke while the countdown runs.
        if (auto* collider = area->getComponent<Collider>()) collider->setEnabled(false);
    }
}

void SmashLineManager::PlayRandomAnimation(const std::string& str) {
    SmashUIManager* ui = smashUIManager.get();
    if (!ui) return;
    for (auto& animator : ui->characterAnimations) {
        if (Animator* a = animator.get()) a->setTrigger(str);
    }
}

}  // namespace pawline
