#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/edge_collider_2d.h"
#include "platform/physics/install.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/target_joint_2d.h"

namespace pawline::test {

constexpr float step = 0.02f;

/// Writes down every report it receives, and can act on one (switch a body, destroy an object).
class Recorder : public ComponentOf<Recorder> {
public:
    const char* typeName() const override { return "Recorder"; }
    void onCollisionEnter(const Collision& c) override {
        contacts.push_back(c.otherObject->name());
        contactColliders.push_back(c.otherCollider->gameObject().name());
        lastCollision = c;
        if (onContact) onContact(c);
    }
    void onCollisionExit(const Collision& c) override { exits.push_back(c.otherObject->name()); }
    void onTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name());
        if (onTrigger) onTrigger(other);
    }

    std::vector<std::string> contacts;          ///< Collision::otherObject names
    std::vector<std::string> contactColliders;  ///< the objects of Collision::otherCollider
    std::vector<std::string> triggers;          ///< objects of the colliders that were met
    std::vector<std::string> exits;             ///< Collision::otherObject names of ended contacts
    Collision lastCollision;
    std::function<void(const Collision&)> onContact;
    std::function<void(Collider&)> onTrigger;
};

/// A world with physics installed, stepped one fixed step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        content.addFolder(PAWLINE_TEST_DATA_DIR "/data");
        installPhysics(world, content);
        physics = world.system<PhysicsWorld>();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(step);
    }

    GameObject& object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.setPosition(Vec3(at));
        return o;
    }
    Rigidbody2D& body(GameObject& o, BodyType type = BodyType::dynamicBody) {
        auto& b = o.addComponent<Rigidbody2D>();
        b.setBodyType(type);
        return b;
    }
    BoxCollider2D& box(GameObject& o, Vec2 size) {
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize(size);
        return c;
    }
    CircleCollider2D& circle(GameObject& o, float radius) {
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(radius);
        return c;
    }
    /// A static floor 20 wide whose top is at y = top.
    GameObject& ground(float top = 0.0f, const std::string& name = "Ground") {
        GameObject& g = object(name, {0.0f, top - 0.5f});
        body(g, BodyType::staticBody);
        box(g, {20.0f, 1.0f});
        return g;
    }

    Content content;
    World world;
    PhysicsWorld* physics = nullptr;
};

/// The closed outline of a stroke thickened to width, as the drawn line makes it: left-hand offsets from
/// the last point back to the first, then right-hand offsets from the first to the last.
inline std::vector<Vec2> strokeOutline(const std::vector<Vec2>& stroke, float width) {
    std::vector<Vec2> left, right;
    float angle = 0.0f;
    for (size_t i = 0; i < stroke.size(); ++i) {
        if (i + 1 < stroke.size()) {
            angle = std::atan2(stroke[i].y - stroke[i + 1].y, stroke[i].x - stroke[i + 1].x) + 1.5707964f;
        }
        const Vec2 offset{std::cos(angle) * width * 0.5f, std::sin(angle) * width * 0.5f};
        right.push_back(stroke[i] + offset);
        left.insert(left.begin(), stroke[i] - offset);
    }
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

/// Shoelace area, positive for counter-clockwise points (taken about the first point, so that shapes far
/// from the origin keep their precision).
inline float signedArea(const std::vector<Vec2>& p) {
    double a = 0.0;
    for (size_t i = 1; i + 1 < p.size(); ++i) a += cross(p[i] - p[0], p[i + 1] - p[0]);
    return static_cast<float>(a * 0.5);
}

}  // namespace pawline::test
