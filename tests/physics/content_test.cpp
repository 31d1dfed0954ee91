/*
 * Checks how physics data comes in from content files and goes back out as JSON: materials loaded
 * by resource path, prefabs that build bodies and colliders, component types created by name, and
 * the field dump of a live body and collider. The fixture adds the test data folder and installs
 * physics before a test body runs, so resource paths resolve against that folder. A failed load
 * gives null and fills the error string, which the tests then compare as text.
 */
#include <nlohmann/json.hpp>

#include "physics_test_support.h"
#include "platform/content/json_fields.h"

namespace pawline::test {
namespace {

using ContentTest = PhysicsTest;

TEST_F(ContentTest, MaterialsLoadByResourcePathAndAreShared) {
    std::string error;
    auto ice = content.assets().load<PhysicsMaterial2D>("Materials/Ice", error);
    ASSERT_TRUE(ice) << error;
    EXPECT_FLOAT_EQ(ice->friction(), 0.02f);
    // Compared by pointer: a second load has to hand back the same object, and a fresh copy with
    // equal values would fail.
    EXPECT_EQ(content.assets().load<PhysicsMaterial2D>("Materials/Ice", error), ice);
    EXPECT_FLOAT_EQ(content.assets().load<PhysicsMaterial2D>("Materials/Bouncy", error)->bounciness(), 0.9f);
}

// The table compares whole messages, so rewording one in the loader means changing it here too.
// Its rows cover an unknown field, a negative value, a missing file and a path that climbs out
// with "..".
TEST_F(ContentTest, BadMaterialFilesSayWhatAndWhere) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {
             Case{"Materials/Typo",
                  "Materials/Typo.json: unknown field 'bouncyness' (a physics material has "
                  "friction and bounciness)"},
             Case{"Materials/Negative",
                  "Materials/Negative.json: field 'friction' must be a number, 0 or more"},
             Case{"Materials/Missing", "no file 'Materials/Missing.json' in the content folders"},
             Case{"../Materials/Ice",
                  "resource path '../Materials/Ice' must be a relative path inside the content "
                  "folders"},
         }) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(content.assets().load<PhysicsMaterial2D>(c.path, error), nullptr);
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    EXPECT_EQ(content.assets().load<PhysicsMaterial2D>("Materials/Broken", error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this pins the file
    // name prefix and leaves the rest of the message free.
    EXPECT_EQ(error.rfind("Materials/Broken.json: ", 0), 0u) << error;
}

TEST_F(ContentTest, TemplatesBuildBodiesAndCollidersFromFiles) {
    std::string error;
    auto prefab = content.loadPrefab("Prefabs/Drawn", error);
    ASSERT_TRUE(prefab) << error;
    GameObject& a = world.instantiate(*prefab);
    GameObject& b = world.instantiate(*prefab);
    // Both copies start at the same place; moving one by 10 lets the point (1, 0.5) pick out the
    // first polygon and (11, 0.5) the second.
    b.setPosition({10, 0, 0});
    steps(1);
    auto* rb = a.getComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::kinematicBody);
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    auto* poly = a.getComponent<PolygonCollider2D>();
    EXPECT_EQ(physics->overlapPoint({1, 0.5f}), poly);
    EXPECT_EQ(physics->overlapPoint({11, 0.5f}), b.getComponent<PolygonCollider2D>());
    EXPECT_EQ(poly->attachedRigidbody(), rb);
    auto* bubble = a.findChild("Bubble")->getComponent<CircleCollider2D>();
    // The bubble is a child object, yet its collider belongs to the body on the prefab's root.
    EXPECT_EQ(bubble->attachedRigidbody(), rb);
    EXPECT_TRUE(bubble->isTrigger());
    // One material for every collider that names it: a change reaches the copies too.
    EXPECT_EQ(poly->material(), bubble->material());
    EXPECT_EQ(poly->material(), b.getComponent<PolygonCollider2D>()->material());
}

TEST_F(ContentTest, InstallRegistersEveryComponentType) {
    for (const char* type : {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D",
                             "PolygonCollider2D", "TargetJoint2D"}) {
        SCOPED_TRACE(type);
        auto c = content.components().create(type);
        ASSERT_TRUE(c);
        EXPECT_STREQ(c->typeName(), type);
    }
    installPhysics(world, content);  // a second install adds no second system
    // The fixture stored this pointer after the first install, so equality shows that the system
    // was kept and not replaced.
    EXPECT_EQ(world.system<PhysicsWorld>(), physics);
}

TEST_F(ContentTest, DumpShowsBodyAndColliderState) {
    GameObject& o = object("Drawing0", {0, 3});
    auto& rb = body(o);
    rb.setCenterOfMass({0.5f, 0.1f});
    rb.setVelocity({1, 0});
    auto& poly = o.addComponent<PolygonCollider2D>();
    // A concave U: a 3 x 3 square less a 1 x 2 notch, 9 - 2 = 7. It has to be split into convex
    // pieces, hence the separate checks on 8 points, 3 pieces and their area.
    poly.setPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    steps(1);
    nlohmann::json body, collider;
    JsonFieldWriter bodyOut(body), colliderOut(collider);
    rb.fields(bodyOut);
    poly.fields(colliderOut);
    EXPECT_EQ(body["bodyTypeName"], "dynamic");
    EXPECT_EQ(body["bodyType"], 0);
    EXPECT_FLOAT_EQ(body["mass"].get<float>(), 1.0f);
    EXPECT_EQ(body["centerOfMass"], nlohmann::json::array({0.5f, 0.1f}));
    // Exactly one step of gravity: -9.81 * 0.02 = -0.1962. Running more steps above would break
    // this number.
    EXPECT_NEAR(body["velocity"][1].get<float>(), -9.81f * step, 1e-4f);
    EXPECT_TRUE(body.contains("angularVelocity"));
    EXPECT_TRUE(body.contains("angularVelocityDegrees"));
    EXPECT_TRUE(body.contains("inertia"));
    EXPECT_EQ(collider["kind"], "polygon");
    EXPECT_EQ(collider["isTrigger"], false);
    EXPECT_EQ(collider["attachedBody"], "Drawing0");
    EXPECT_EQ(collider["points"].size(), 8u);
    EXPECT_EQ(collider["pieces"].size(), 3u);
    EXPECT_NEAR(collider["piecesArea"].get<float>(), 7.0f, 1e-4f);
    // Dumping changes nothing.
    const Vec3 before = o.position();
    rb.fields(bodyOut);
    EXPECT_EQ(o.position(), before);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace pawline::test
