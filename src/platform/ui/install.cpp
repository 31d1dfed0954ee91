/*
 * Registers the UI components with the content, then adds one UiSystem to the world and connects
 * it to the input and the renderer if they are present.
 */
#include "platform/ui/install.h"

#include <memory>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "platform/ui/tween_player.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_particle_burst.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void installUi(World& world, Content& content) {
    auto& components = content.components();
    components.add<RectTransform>();
    components.add<Canvas>();
    components.add<UIImage>();
    components.add<UIText>();
    components.add<Button>();
    components.add<Toggle>();
    components.add<UIParticleBurst>();
    components.add<EventSystem>();
    components.add<TweenPlayer>();
    components.add<ScrollView>();
    uiActionsOf(world);
    // Registration above runs on every call, but the system, query and pass are set up once. An
    // Input or Renderer added after that first call is therefore not connected by calling again.
    if (world.system<UiSystem>()) return;
    UiSystem& ui = world.addSystem(std::make_unique<UiSystem>());
    if (Input* input = inputOf(world)) {
        // The query holds references to the world and the UiSystem, so both must outlive its use.
        input->setUiQuery([&world, &ui](Vec2 screen) { return !ui.raycastAll(world, screen).empty(); });
    }
    if (Renderer* renderer = rendererOf(world)) renderer->addPass(std::make_unique<UiRenderPass>(ui));
}

}  // namespace pawline
