#pragma once

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace pawline::testing {

// A world with input and the UI on a portrait screen, and a canvas to put elements on.
struct UiWorld {
    World world;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;

    explicit UiWorld(int width = 540, int height = 960) {
        screenOf(world).setSize(width, height);
        input = &world.addSystem(std::make_unique<Input>());
        ui = &world.addSystem(std::make_unique<UiSystem>());
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }

    /// An element pinned at its anchor point with a size, in canvas units.
    GameObject& element(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                        GameObject* parent = nullptr, bool image = true) {
        GameObject& o = world.createObject(name, parent ? parent : canvas);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        if (image) o.addComponent<UIImage>();
        return o;
    }
    void frame() { world.frame(1.0f / 60.0f); }
    void click(Vec2 screen) {
        input->injectPointer(true, screen);
        frame();
        input->injectPointer(false, screen);
        frame();
    }
};

}  // namespace pawline::testing
