// The menus and the level on the phone sizes players have, with and without a notch: each screen is
// saved as a picture and its buttons are checked to lie inside the safe area and apart from each other.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/menu_scene.h"
#include "support/saved_picture.h"

namespace pawline::test {
namespace {

using nlohmann::json;

struct Phone {
    int width;
    int height;
    bool notch;  // 100 pixels at the top, 80 at the bottom
};

std::string nameOf(const Phone& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height) + (p.notch ? "_notch" : "");
}

/// A button's box in canvas units (1080 wide, y up), from its dumped position, size, pivot and scale.
struct Box {
    std::string path;
    double left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box boxOf(const json& o) {
    const json& rect = RunnerResult::componentOf(o, "RectTransform");
    const double scale = o["scale"][0], x = o["position"][0], y = o["position"][1];
    const double w = rect["rectSize"][0].get<double>() * scale, h = rect["rectSize"][1].get<double>() * scale;
    const double px = rect["pivot"][0], py = rect["pivot"][1];
    return {o["path"], x - w * px, y - h * py, x + w * (1 - px), y + h * (1 - py)};
}

/// The shown objects with a component of this type (and a rectangle) whose path starts with prefix.
std::vector<Box> shownWith(const RunnerResult& r, const char* type, const std::string& prefix = "") {
    std::vector<Box> out;
    for (const auto& o : r.dump["objects"]) {
        const std::string path = o["path"];
        if (!o.value("activeInHierarchy", false) || path.rfind("AdNetworkSimulation", 0) == 0) continue;
        if (path.rfind(prefix, 0) != 0) continue;
        if (RunnerResult::componentOf(o, type).empty()) continue;
        if (RunnerResult::componentOf(o, "RectTransform").empty()) continue;
        out.push_back(boxOf(o));
    }
    return out;
}
std::vector<Box> buttonsOf(const RunnerResult& r) {
    return shownWith(r, "Button");
}

/// A level's script: level 1's solution (a win), or a short stroke far from level 3's dogs (a loss).
json levelScript(bool win) {
    if (win) {
        std::ifstream file(PAWLINE_SOLUTIONS_DIR "/classic/1.json");
        return json::parse(file)["events"];
    }
    json events = {{{"t", 0.5}, {"type", "down"}, {"world", {-5.0, 3.0}}}};
    for (int i = 1; i <= 16; ++i)
        events.push_back({{"t", 0.5 + i / 60.0}, {"type", "move"}, {"world", {-5.0 + 0.05 * i, 3.0}}});
    events.push_back({{"t", 0.9}, {"type", "up"}, {"world", {-4.2, 3.0}}});
    return events;
}

class PhoneLayout : public ::testing::TestWithParam<Phone> {};

TEST_P(PhoneLayout, ButtonsStayInsideTheSafeAreaAndApart) {
    const Phone phone = GetParam();
    const fs::path dir = scratchDir("phone");
    struct Screen {
        const char* name;
        const char* options;
        json script;
        const char* banner;  // the result's banner, under the HUD and over the panel
    };
    for (const Screen& s :
         {Screen{"home", "--scene Home --seconds 1.2", json::array(), nullptr},
          Screen{"level", "--scene Level --set CurrentLevel=0 --seconds 1.2", json::array(), nullptr},
          // The buttons of a result come eight seconds after it.
          Screen{"won", "--scene Level --set CurrentLevel=0 --seconds 22", levelScript(true),
                 "Canvas/Complete/"},
          Screen{"lost", "--scene Level --set CurrentLevel=2 --seconds 20", levelScript(false),
                 "Canvas/Fail/"}}) {
        SCOPED_TRACE(s.name);
        const fs::path picture =
            fs::path(PAWLINE_TEST_OUTPUT_DIR) / (std::string(s.name) + "_" + nameOf(phone) + ".png");
        std::string options = std::string(s.options) +
                              " --offline --app screen=" + std::to_string(phone.width) + "x" +
                              std::to_string(phone.height) + " --screenshot " + picture.string();
        if (phone.notch) options += " --app safe-area=100,80,0,0";
        const RunnerResult r = runHeadless(dir, s.script, options);
        ASSERT_EQ(r.status, 0) << r.err;
        const testing_support::Picture shot(picture);
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.width(), phone.width) << "the picture is the phone's screen, pixel for pixel";
        EXPECT_EQ(shot.height(), phone.height);
        // The canvas is 1080 units wide; the notch's pixels in those units.
        const double unit = 1080.0 / phone.width;
        const double top = phone.height * unit - (phone.notch ? 100 * unit : 0.0);
        const double bottom = phone.notch ? 80 * unit : 0.0;
        if (std::string(s.name) == "level") {
            // The whole level is in view: its 11.25 units of width and its ground on the bottom edge.
            int cameras = 0;
            for (const auto& o : r.dump["objects"]) {
                const json& camera = RunnerResult::componentOf(o, "Camera");
                if (camera.empty()) continue;
                ++cameras;
                EXPECT_GE(camera["halfWidth"].get<double>(), 5.6249);
                EXPECT_NEAR(camera["viewBottom"].get<double>(), -10.0, 1e-3);
            }
            EXPECT_EQ(cameras, 1);
        }
        const std::vector<Box> buttons = buttonsOf(r);
        EXPECT_FALSE(buttons.empty());
        for (const Box& b : buttons) {
            EXPECT_TRUE(b.left >= 0 && b.right <= 1080 && b.bottom >= bottom && b.top <= top)
                << b.path << " [" << b.left << ", " << b.bottom << ", " << b.right << ", " << b.top << "]";
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].overlaps(buttons[j])) << buttons[i].path << " on " << buttons[j].path;
        }
        if (!s.banner) continue;
        const std::vector<Box> banner = shownWith(r, "UIText", s.banner);
        ASSERT_EQ(banner.size(), 1u) << "the result's banner shows";
        EXPECT_GE(banner[0].bottom, bottom);
        EXPECT_LE(banner[0].top, top);
        std::vector<Box> beside = shownWith(r, "UIImage", "Canvas/HUD/");
        for (const Box& b : shownWith(r, "UIText", "Canvas/HUD/")) beside.push_back(b);
        for (const Box& b : shownWith(r, "UIImage", "Canvas/")) {
            if (b.path.size() > 7 && b.path.compare(b.path.size() - 7, 7, "/Header") == 0)
                beside.push_back(b);
        }
        for (const Box& b : beside) {
            EXPECT_FALSE(banner[0].bottom < b.top && b.bottom < banner[0].top)
                << "the banner's line crosses " << b.path << " [" << b.bottom << ", " << b.top << "]";
        }
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneLayout,
                         ::testing::Values(Phone{720, 1280, false}, Phone{720, 1280, true},
                                           Phone{1080, 1920, false}, Phone{1080, 1920, true},
                                           Phone{1080, 2400, false}, Phone{1080, 2400, true},
                                           Phone{1170, 2532, false}, Phone{1170, 2532, true}),
                         [](const auto& p) { return nameOf(p.param); });

}  // namespace
}  // namespace pawline::test
