/*
 * Draws a line wherever the finger moves and drops it on release. A press sets the starting
 * position, movement beyond lineDistance adds points and bubbles, and the release sets isLevelEnd
 * on the camera's SmashUIManager before ApplyPhysics shapes the edge collider and frees the body.
 * The line's points and the bubble count are kept between touches, so both go on growing.
 */
#include "smash/smash_line_new.h"

#include <cmath>

#include "common/audio_manager.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/event_system.h"
#include "smash/smash_line_manager.h"
#include "smash/smash_ui_manager.h"

namespace pawline {

void SmashLineNew::fields(FieldVisitor& v) {
    v("previewLine", previewLine);
    v("edgeCollider", edgeCollider);
    v("lineRigidbody", lineRigidbody);
    v("smashUIManager", smashUIManager);
    v("lineDistance", lineDistance);
    v("mouseLastPosition", mouseLastPosition);
    v("bubble", bubble);
    v("ball", ball);
    v("bubbleCreated", bubbleCreated);
    v("bubbleSize", bubbleSize);
    v("bubbleDensity", bubbleDensity);
    v("bubbleMaterial", bubbleMaterial);
}

void SmashLineNew::start() {
    const int ballLayer = layers::fromName("ball").value_or(layers::defaultLayer);
    if (auto* physics = world().system<PhysicsWorld>()) physics->ignoreLayerCollision(ballLayer, ballLayer);
    previewLine = gameObject().getComponentRef<LineRenderer>();
    edgeCollider = gameObject().getComponentRef<EdgeCollider2D>();
    lineRigidbody = gameObject().getComponentRef<Rigidbody2D>();
    if (GameObject* camera = world().mainCamera()) smashUIManager = camera->getComponentRef<SmashUIManager>();
    // Without a parent set in the scene, the bubbles hang on this object and move with its body.
    if (ball.empty()) ball = Ref<GameObject>(gameObject().shared_from_this());
}

Vec3 SmashLineNew::touchPoint() const {
    Vec3 p = pointerWorldPosition(world());
    p.z = 0.0f;
    return p;
}

void SmashLineNew::update() {
    const Input* input = inputOf(world());
    if (!input) return;
    if (!input->getMouseButtonDown(0) && !input->getMouseButton(0) && !input->getMouseButtonUp(0)) return;
    if (EventSystem* events = EventSystem::current(world()); events && events->isPointerOverGameObject(0))
        return;
    const Vec3 p = touchPoint();
    // Each press starts from its own place; otherwise the first movement would lay bubbles all the
    // way from where the former touch ended.
    if (input->getMouseButtonDown(0)) mouseLastPosition = p;
    if ((input->getMouseButton(0) || input->getMouseButtonDown(0)) &&
        distance(mouseLastPosition.xy(), p.xy()) > lineDistance) {
        InterpolatePoints(mouseLastPosition, p);
        mouseLastPosition = p;
    }
    // Drawing is not a condition here: a plain tap also starts the countdown and frees the body.
    if (input->getMouseButtonUp(0)) {
        if (GameObject* camera = world().mainCamera()) {
            if (auto* manager = camera->getComponent<SmashUIManager>()) manager->isLevelEnd = true;
        }
        ApplyPhysics();
    }
}

void SmashLineNew::InterpolatePoints(Vec3 startPoint, Vec3 endPoint) {
    // Rounding up keeps the gaps within lineDistance: a travel of 0.5 at 0.3 gives n = 2 and
    // points at 0, 0.25 and 0.5. A missing line renderer leaves out the points but not the
    // bubbles.
    const int n = static_cast<int>(std::ceil(distance(startPoint.xy(), endPoint.xy()) / lineDistance));
    LineRenderer* line = previewLine.get();
    for (int i = 0; i <= n; ++i) {
        const float t = n > 0 ? clamp01(static_cast<float>(i) / static_cast<float>(n)) : 1.0f;
        const Vec3 q = startPoint + (endPoint - startPoint) * t;
        if (line) {
            line->setPositionCount(line->positionCount() + 1);
            line->setPosition(line->positionCount() - 1, q);
        }
        CreateBubble(q);
    }
}

void SmashLineNew::CreateBubble(Vec3 position) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->LightImpect();
        audio->PlayEffect1(audio->popUpSound);
    }
    // Only every tenth bubble carries a circle; the pictures between ride along.
    const bool withShape = bubbleCreated % 10 == 0;
    ++bubbleCreated;
    GameObject* parent = ball.get();
    if (!parent) parent = &gameObject();
    makeBubble(world(), *parent, position, bubble, layers::fromName("ball").value_or(layers::defaultLayer),
               withShape, false, bubbleSize, bubbleDensity, bubbleMaterial);
}

void SmashLineNew::ApplyPhysics() {
    if (EdgeCollider2D* edge = edgeCollider.get()) {
        // The points are gathered afresh from the whole line at each release, so those of earlier
        // touches stay part of the shape.
        std::vector<Vec2> points;
        if (LineRenderer* line = previewLine.get()) {
            for (int i = 0; i < line->positionCount(); ++i) points.push_back(line->getPosition(i).xy());
        }
        edge->setPoints(std::move(points));
    }
    // Done last, so that the body has its edge shape before it starts to fall.
    if (Rigidbody2D* body = lineRigidbody.get()) body->setBodyType(BodyType::dynamicBody);
}

}  // namespace pawline
