// A level must play the same whether it is opened first or after the menu and other levels: the
// level tools prove solutions by opening the level directly, players reach it through the loading
// screen after playing others.

#include "physics_test_support.h"

namespace pawline::test {
namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

/// A pile that rolls and topples for a while: boxes and balls dropped onto a slope, touching each other
/// in an order that decides how they settle.
void buildPile(World& world) {
    GameObject& floor = world.createObject("Floor");
    floor.setPosition({0.0f, -5.0f, 0.0f});
    floor.setRotation(0.14f);
    floor.addComponent<BoxCollider2D>().setSize({20.0f, 1.0f});
    for (int i = 0; i < 14; ++i) {
        GameObject& o = world.createObject("Piece" + std::to_string(i));
        o.setPosition({-2.0f + 0.37f * static_cast<float>(i % 5), 0.9f * static_cast<float>(i), 0.0f});
        o.addComponent<Rigidbody2D>();
        if (i % 3 == 0) {
            o.addComponent<CircleCollider2D>().setRadius(0.45f);
        } else {
            o.addComponent<BoxCollider2D>().setSize({0.8f, 0.6f});
        }
    }
}

/// Another scene with its own bodies, played for a number of frames that leaves the physics clock
/// part of the way into a step.
void buildOther(World& world) {
    world.createObject("Ground").addComponent<EdgeCollider2D>().setPoints({{-9.0f, -3.0f}, {9.0f, -4.0f}});
    for (int i = 0; i < 25; ++i) {
        GameObject& o = world.createObject("Ball" + std::to_string(i));
        o.setPosition({-4.0f + 0.33f * static_cast<float>(i), 2.0f + 0.5f * static_cast<float>(i % 4), 0.0f});
        o.addComponent<Rigidbody2D>();
        o.addComponent<CircleCollider2D>().setRadius(0.3f);
    }
}

class SceneChangeTest : public ::testing::Test {
protected:
    struct Game {
        World world;
        Content content;
        Game() {
            content.addFolder(PAWLINE_TEST_DATA_DIR "/data");
            installPhysics(world, content);
            world.setSceneTable({"Other", "Pile"});
            world.setSceneBuilder([](World& w, const std::string& name, std::string&) {
                if (name == "Pile") buildPile(w);
                if (name == "Other") buildOther(w);
                return true;
            });
        }
        void frames(int n) {
            for (int i = 0; i < n; ++i) world.frame(frameSeconds);
        }
        /// Where every piece of the pile is after two seconds of the pile's scene.
        std::vector<Vec2> pileAfterTwoSeconds() {
            world.loadScene("Pile");
            frames(120);
            std::vector<Vec2> out;
            for (int i = 0; i < 14; ++i) {
                GameObject* piece = world.find("Piece" + std::to_string(i));
                out.push_back(piece ? piece->position().xy() : Vec2{NAN, NAN});
            }
            return out;
        }
    };
};

TEST_F(SceneChangeTest, ALevelPlaysTheSameAfterOtherScenesAsWhenOpenedFirst) {
    Game first;
    const std::vector<Vec2> opened = first.pileAfterTwoSeconds();

    Game later;
    later.world.loadScene("Other");
    later.frames(37);  // 0.617 s: the physics clock a third of the way into a step
    later.pileAfterTwoSeconds();
    later.world.loadScene("Other");
    later.frames(11);
    const std::vector<Vec2> reached = later.pileAfterTwoSeconds();

    ASSERT_EQ(opened.size(), reached.size());
    for (size_t i = 0; i < opened.size(); ++i) {
        // Exactly the same, not nearly: a pile that settled differently by a hair can topple the other way.
        EXPECT_EQ(opened[i].x, reached[i].x) << "piece " << i;
        EXPECT_EQ(opened[i].y, reached[i].y) << "piece " << i;
    }
}

TEST_F(SceneChangeTest, ABodyKeptAcrossTheChangeKeepsFallingAndMeetsTheNextScene) {
    Game game;
    game.world.loadScene("Other");
    game.frames(5);
    GameObject& kept = game.world.createObject("Kept");
    kept.setPosition({6.0f, 8.0f, 0.0f});
    game.world.dontDestroyOnLoad(kept);
    kept.addComponent<Rigidbody2D>();
    kept.addComponent<CircleCollider2D>().setRadius(0.5f);
    game.frames(10);
    const float before = kept.position().y;
    ASSERT_LT(before, 8.0f) << "it falls";

    game.world.loadScene("Pile");
    game.frames(240);
    EXPECT_LT(kept.position().y, before) << "still falling after the change";
    // The pile's slope (top face about -4.2 at x = 6) stops it: the kept body and the new scene share a
    // world.
    EXPECT_GT(kept.position().y, -6.0f);
}

}  // namespace
}  // namespace pawline::test
