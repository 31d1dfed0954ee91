// The menus and the level on the phone sizes players have, with and without a notch: each screen is
// saved as a picture and its buttons are checked to lie inside the safe area and apart from each other.

#include <algorithm>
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

std::vector<Box> buttonsOf(const RunnerResult& r) {
    std::vector<Box> out;
    for (const auto& o : r.dump["objects"]) {
        const std::string path = o["path"];
        if (!o.value("activeInHierarchy", false) || path.rfind("AdNetworkSimulation", 0) == 0) continue;
        if (RunnerResult::componentOf(o, "Button").empty()) continue;
        const json& rect = RunnerResult::componentOf(o, "RectTransform");
        if (rect.empty()) continue;
        const double scale = o["scale"][0], x = o["position"][0], y = o["position"][1];
        const double w = rect["rectSize"][0].get<double>() * scale,
                     h = rect["rectSize"][1].get<double>() * scale;
        const double px = rect["pivot"][0], py = rect["pivot"][1];
        out.push_back({path, x - w * px, y - h * py, x + w * (1 - px), y + h * (1 - py)});
    }
    return out;
}

class PhoneLayout : public ::testing::TestWithParam<Phone> {};

TEST_P(PhoneLayout, ButtonsStayInsideTheSafeAreaAndApart) {
    const Phone phone = GetParam();
    const fs::path dir = scratchDir("phone");
    struct Screen {
        const char* name;
        const char* options;
    };
    for (const Screen& s :
         {Screen{"home", "--scene Home"}, Screen{"level", "--scene Level --set CurrentLevel=0"}}) {
        SCOPED_TRACE(s.name);
        const fs::path picture =
            fs::path(PAWLINE_TEST_OUTPUT_DIR) / (std::string(s.name) + "_" + nameOf(phone) + ".png");
        std::string options = std::string(s.options) +
                              " --offline --seconds 1.2 --app screen=" + std::to_string(phone.width) + "x" +
                              std::to_string(phone.height) + " --screenshot " + picture.string();
        if (phone.notch) options += " --app safe-area=100,80,0,0";
        const RunnerResult r = runHeadless(dir, json::array(), options);
        ASSERT_EQ(r.status, 0) << r.err;
        const testing_support::Picture shot(picture);
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.width(), phone.width) << "the picture is the phone's screen, pixel for pixel";
        EXPECT_EQ(shot.height(), phone.height);
        // The canvas is 1080 units wide; the notch's pixels in those units.
        const double unit = 1080.0 / phone.width;
        const double top = phone.height * unit - (phone.notch ? 100 * unit : 0.0);
        const double bottom = phone.notch ? 80 * unit : 0.0;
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
