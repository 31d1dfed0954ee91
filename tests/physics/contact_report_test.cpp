#include "physics_test_support.h"

namespace pawline::test {
namespace {

using ContactTest = PhysicsTest;

// Who hears what when things touch: the contact-semantics table of the game.
TEST_F(ContactTest, BodyHittingBody) {
    GameObject& floor = ground(0.0f, "Floor");
    auto& floorLog = floor.addComponent<Recorder>();
    GameObject& ball = object("Ball", {0, 0.5f});
    body(ball);
    circle(ball, 0.25f);
    auto& ballLog = ball.addComponent<Recorder>();
    steps(30);
    EXPECT_EQ(ballLog.contacts, std::vector<std::string>{"Floor"});
    EXPECT_EQ(floorLog.contacts, std::vector<std::string>{"Ball"});
    EXPECT_NEAR(ballLog.lastCollision.normal.y, -1.0f, 1e-3f);  // from the ball towards the floor
    EXPECT_GT(ballLog.lastCollision.relativeVelocity.y, 0.5f);  // the floor "rises" towards the falling ball
    EXPECT_NEAR(ballLog.lastCollision.point.y, 0.0f, 0.02f);
}

TEST_F(ContactTest, BodyWithChildCollidersReportsItsOwnObject) {
    GameObject& floor = ground(0.0f, "Floor");
    auto& floorLog = floor.addComponent<Recorder>();
    GameObject& stroke = object("Stroke", {0, 1.0f});
    body(stroke);
    auto& strokeLog = stroke.addComponent<Recorder>();
    GameObject& bubble = object("Bubble", {0, 0.5f}, &stroke);
    circle(bubble, 0.2f);
    auto& bubbleLog = bubble.addComponent<Recorder>();
    steps(30);
    // The floor hears of the object carrying the body; the collider that touched is the bubble.
    EXPECT_EQ(floorLog.contacts, std::vector<std::string>{"Stroke"});
    EXPECT_EQ(floorLog.contactColliders, std::vector<std::string>{"Bubble"});
    // The bubble's components and the body object's components both hear of it.
    EXPECT_EQ(bubbleLog.contacts, std::vector<std::string>{"Floor"});
    EXPECT_EQ(strokeLog.contacts, std::vector<std::string>{"Floor"});
}

TEST_F(ContactTest, TriggerEnteredByChildColliderSeesTheChild) {
    GameObject& spider = object("Spider", {0, 0});
    body(spider, BodyType::kinematicBody);
    circle(spider, 0.5f).setTrigger(true);
    auto& spiderLog = spider.addComponent<Recorder>();
    GameObject& stroke = object("Stroke", {0, 2.0f});
    body(stroke);
    auto& strokeLog = stroke.addComponent<Recorder>();
    GameObject& bubble = object("Bubble", {0, 1.5f}, &stroke);
    circle(bubble, 0.2f);
    auto& bubbleLog = bubble.addComponent<Recorder>();
    steps(40);
    EXPECT_EQ(spiderLog.triggers, std::vector<std::string>{"Bubble"});  // the entering collider's own object
    EXPECT_TRUE(spiderLog.contacts.empty());
    EXPECT_EQ(bubbleLog.triggers, std::vector<std::string>{"Spider"});
    EXPECT_EQ(strokeLog.triggers, std::vector<std::string>{"Spider"});
}

TEST_F(ContactTest, TriggerAndColliderWithoutBody) {
    GameObject& zone = object("Zone", {0, 1.0f});
    box(zone, {2.0f, 0.5f}).setTrigger(true);  // no body: joins the static body
    auto& zoneLog = zone.addComponent<Recorder>();
    GameObject& wall = object("Wall", {0, -0.5f});
    box(wall, {4.0f, 1.0f});
    auto& wallLog = wall.addComponent<Recorder>();
    GameObject& ball = object("Ball", {0, 2.0f});
    body(ball);
    circle(ball, 0.2f);
    auto& ballLog = ball.addComponent<Recorder>();
    steps(60);
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog.triggers, std::vector<std::string>{"Zone"});
    // A contact with a collider that has no body names that collider's own object.
    EXPECT_EQ(ballLog.contacts, std::vector<std::string>{"Wall"});
    EXPECT_EQ(wallLog.contacts, std::vector<std::string>{"Ball"});
}

TEST_F(ContactTest, ManyPiecesOfOneColliderReportOnce) {
    GameObject& floor = ground(0.0f, "Floor");
    auto& floorLog = floor.addComponent<Recorder>();
    GameObject& stroke = object("Drawing0", {0, 0.3f});
    body(stroke);
    std::vector<Vec2> wave;
    for (int i = 0; i < 40; ++i) wave.push_back({-2.0f + i * 0.1f, 0.05f * std::sin(i * 0.7f)});
    auto& poly = stroke.addComponent<PolygonCollider2D>();
    poly.setPoints(strokeOutline(wave, 0.1f));
    steps(100);
    EXPECT_GT(poly.shapeCount(), 3);
    EXPECT_EQ(floorLog.contacts, std::vector<std::string>{"Drawing0"});
}

// A contact ends once, when the pair's last touch ends; a rebuild while touching is no end.
TEST_F(ContactTest, ContactEndsOnceWhenTheLastTouchEnds) {
    GameObject& floor = ground(0.0f, "Floor");
    auto& floorLog = floor.addComponent<Recorder>();
    GameObject& stroke = object("Drawing0", {0, 0.3f});
    auto& strokeBody = body(stroke);
    std::vector<Vec2> wave;
    for (int i = 0; i < 40; ++i) wave.push_back({-2.0f + i * 0.1f, 0.05f * std::sin(i * 0.7f)});
    auto& poly = stroke.addComponent<PolygonCollider2D>();
    poly.setPoints(strokeOutline(wave, 0.1f));
    GameObject& bubble = object("Bubble", {1.5f, 0.3f}, &stroke);
    circle(bubble, 0.2f);
    auto& strokeLog = stroke.addComponent<Recorder>();
    steps(60);
    ASSERT_EQ(floorLog.contacts, (std::vector<std::string>{"Drawing0", "Drawing0"}));  // outline and bubble
    // Resting, its shape rebuilt and its type switched there and back: still the same touch.
    poly.setPoints(strokeOutline(wave, 0.12f));
    steps(1);
    strokeBody.setBodyType(BodyType::kinematicBody);
    strokeBody.setBodyType(BodyType::dynamicBody);
    steps(30);
    EXPECT_TRUE(floorLog.exits.empty());
    EXPECT_EQ(floorLog.contacts.size(), 2u);
    // Thrown up, it leaves: one end for each collider that touched, heard on both sides.
    strokeBody.setVelocity({0.0f, 6.0f});
    steps(5);
    EXPECT_EQ(floorLog.exits, (std::vector<std::string>{"Drawing0", "Drawing0"}));
    EXPECT_EQ(strokeLog.exits, (std::vector<std::string>{"Floor", "Floor"}));
    // Landed again and made kinematic, it no longer touches the static floor: that ends the touch too.
    steps(120);
    ASSERT_EQ(floorLog.contacts.size(), 4u);
    strokeBody.setBodyType(BodyType::kinematicBody);
    steps(5);
    EXPECT_EQ(floorLog.exits.size(), 4u);
}

TEST_F(ContactTest, LayerMatrixAppliesToContactsAndTriggers) {
    const int onDraw = *layers::fromName("OnDraw");
    const int ball = *layers::fromName("ball");
    GameObject& floor = ground(0.0f, "Floor");
    floor.setLayer(onDraw);
    GameObject& zone = object("Zone", {3, 1.0f});
    box(zone, {2.0f, 0.5f}).setTrigger(true);
    zone.setLayer(onDraw);
    auto& zoneLog = zone.addComponent<Recorder>();
    physics->ignoreLayerCollision(onDraw, ball);
    EXPECT_TRUE(physics->getIgnoreLayerCollision(ball, onDraw));
    EXPECT_FALSE(physics->getIgnoreLayerCollision(onDraw, onDraw));
    GameObject& a = object("A", {0, 0.5f});
    body(a);
    circle(a, 0.25f);
    a.setLayer(ball);
    GameObject& b = object("B", {3, 2.0f});
    body(b);
    circle(b, 0.25f);
    b.setLayer(ball);
    steps(30);
    EXPECT_LT(a.position().y, -0.5f);  // fell through the floor
    EXPECT_TRUE(zoneLog.triggers.empty());
    // Back on: the next ball is held and seen.
    physics->ignoreLayerCollision(onDraw, ball, false);
    a.setPosition({0, 0.5f, 0});
    b.setPosition({3, 2.0f, 0});
    steps(60);
    EXPECT_NEAR(a.position().y, 0.25f, 0.02f);
    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"B"});
    // An object moved onto an ignored layer stops colliding at once.
    a.setLayer(*layers::fromName("Ball2"));
    physics->ignoreLayerCollision(onDraw, *layers::fromName("Ball2"));
    steps(30);
    EXPECT_LT(a.position().y, 0.0f);
}

TEST_F(ContactTest, BodyTypeSwitchedInAReportTakesEffectBeforeTheNextStep) {
    ground(0.0f, "Floor");
    GameObject& wheel = object("lifter", {0, 1.5f});
    auto& wheelBody = body(wheel);
    wheelBody.setGravityScale(0.0f);
    circle(wheel, 1.0f).setTrigger(true);
    GameObject& stroke = object("Stroke", {0, 4.0f});
    auto& strokeBody = body(stroke);
    GameObject& bubble = object("Bubble", {0, 4.0f}, &stroke);
    circle(bubble, 0.2f);
    bubble.setTag("Line");
    auto& log = wheel.addComponent<Recorder>();
    // The lifter's reaction: the stroke turns kinematic, becomes the lifter's child, and the lifter spins.
    log.onTrigger = [&](Collider& other) {
        if (!other.gameObject().compareTag("Line")) return;
        GameObject* strokeObject = other.gameObject().parent();
        strokeObject->getComponent<Rigidbody2D>()->setBodyType(BodyType::kinematicBody);
        strokeObject->setParent(&wheel);
        wheelBody.addTorque(100.0f);
    };
    GameObject& ball = object("Ball", {3, 0.5f});
    auto& ballBody = body(ball);
    circle(ball, 0.25f);
    auto& ballLog = ball.addComponent<Recorder>();
    ballLog.onContact = [&](const Collision&) { ballBody.setBodyType(BodyType::staticBody); };
    steps(60);
    EXPECT_EQ(log.triggers.size(), 1u);
    EXPECT_EQ(strokeBody.bodyType(), BodyType::kinematicBody);
    EXPECT_EQ(stroke.parent(), &wheel);
    EXPECT_GT(wheelBody.angularVelocity(), 0.5f);
    const float radius = distance(stroke.position().xy(), wheel.position().xy());
    const float turned = wheel.rotation();
    steps(20);
    // Carried round by the lifter: same distance from its centre, turned by as much as the lifter.
    EXPECT_NEAR(distance(stroke.position().xy(), wheel.position().xy()), radius, 1e-3f);
    EXPECT_GT(wheel.rotation() - turned, 0.2f);
    EXPECT_NEAR(wheel.position().y, 1.5f, 1e-4f);
    EXPECT_EQ(ballBody.bodyType(), BodyType::staticBody);
    EXPECT_EQ(ballLog.contacts.size(), 1u);
    const float y = ball.position().y;
    steps(10);
    EXPECT_FLOAT_EQ(ball.position().y, y);
}

TEST_F(ContactTest, DestroyingAndHidingInAReportKeepsTheOtherReports) {
    ground(0.0f, "Floor");
    std::vector<GameObject*> balls;
    std::vector<std::shared_ptr<Recorder>> logs;  // kept past the destruction of their objects
    for (int i = 0; i < 4; ++i) {
        GameObject& b = object("Ball" + std::to_string(i), {static_cast<float>(i) - 1.5f, 0.3f});
        body(b);
        circle(b, 0.25f);
        balls.push_back(&b);
        logs.push_back(std::static_pointer_cast<Recorder>(b.addComponent<Recorder>().shared_from_this()));
    }
    // The first ball to land destroys one neighbour, hides another and hides itself.
    int handled = 0;
    for (int i = 0; i < 4; ++i) {
        logs[static_cast<size_t>(i)]->onContact = [&, i](const Collision&) {
            if (handled++ > 0) return;
            world.destroy(*balls[static_cast<size_t>((i + 1) % 4)]);
            balls[static_cast<size_t>((i + 2) % 4)]->setActive(false);
            balls[static_cast<size_t>(i)]->setActive(false);
        };
    }
    GameObject& floor = *world.find("Floor");
    auto& floorLog = floor.addComponent<Recorder>();
    steps(5);
    // All four touched the floor in the same step: the floor heard of every one of them.
    EXPECT_EQ(floorLog.contacts.size(), 4u);
    int heard = 0;
    for (const auto& r : logs) heard += static_cast<int>(r->contacts.size());
    EXPECT_EQ(heard, 2);  // the first ball and the one left untouched; hidden and destroyed ones hear nothing
}

}  // namespace
}  // namespace pawline::test
