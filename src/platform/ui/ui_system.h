#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/system.h"
#include "platform/render/affine.h"
#include "platform/render/renderer.h"
#include "platform/ui/keyboard_navigation.h"
#include "platform/ui/rect_transform.h"

namespace pawline {

class Canvas;
class GameObject;
class Painter;
class ScrollView;
class Selectable;
class UiGraphic;
class World;

/// The UI's part of the frame. At frame step 2, after the Input: lays out every canvas against the screen,
/// then replays this frame's pointer changes on the UI (presses, clicks, the selected control). At frame
/// step 6 it draws the canvases over the world (as a pass of the Renderer).
class UiSystem : public System {
public:
    void beginFrame(World& world) override;
    void sceneUnloading(World&) override;

    /// Lays out every canvas for the current screen.
    void layout(World& world);
    /// The objects of every graphic catching the pointer under a screen point, topmost first.
    std::vector<GameObject*> raycastAll(World& world, Vec2 screenPixels);
    /// Whether the pointer's current position is over a graphic catching the pointer.
    bool isPointerOverUi(World& world);
    /// The control pressed last (the selected control), or nullptr.
    GameObject* selected() const { return selected_.lock().get(); }
    void setSelected(GameObject* object);
    /// The control under the pointer while it is held, or nullptr.
    GameObject* pressed() const { return pressed_.lock().get(); }
    /// The control the keyboard's focus ring is on, or nullptr.
    GameObject* keyboardFocus() const { return keys_.focused(); }

    /// Where an object's centre is on screen, in pixels: a UI object's rectangle centre, or a world object
    /// seen by the main camera. Nothing for a UI object outside any canvas and without a camera.
    std::optional<Vec2> screenPointOf(World& world, GameObject& object);
    /// Canvas units to screen pixels for the canvas holding this object (nothing when there is none).
    std::optional<Affine> canvasToPixels(World& world, const GameObject& object);

    /// Draws every canvas; the Renderer's pass calls it.
    void draw(World& world, Painter& painter);
    /// Draws every canvas with what is hidden in it too (result panels, cards): the Renderer's warm-up
    /// after a scene loads, so that their pictures are made before they first show.
    void drawHiddenToo(World& world, Painter& painter);

private:
    struct Element {
        GameObject* object;
        UiGraphic* graphic;
        Affine toCanvas;
        UiRect rect;
    };

    void layoutTree(GameObject& object, const UiRect& parentRect);
    std::vector<Canvas*> rootCanvases(World& world, bool hiddenToo = false) const;
    void collect(GameObject& object, std::vector<Element>& out) const;
    void drawTree(World& world, Painter& painter, GameObject& object, const Affine& canvasToPx, float scale,
                  float dt);
    void handleDown(World& world, Vec2 at);
    void handleUp(World& world, Vec2 at);
    void handleMove(World& world, Vec2 at);
    ScrollView* scrolling() const;
    bool insideMasks(const GameObject& object, Vec2 canvasPoint) const;

    std::weak_ptr<GameObject> pressed_;
    std::weak_ptr<GameObject> selected_;
    std::weak_ptr<GameObject> scrolling_;  ///< the scroll view watching the press in progress
    double lastDrawTime_ = -1.0;
    bool drawingHidden_ = false;  ///< drawHiddenToo is drawing
    KeyboardNavigation keys_;
};

/// The Renderer pass that draws the UI.
class UiRenderPass : public RenderPass {
public:
    explicit UiRenderPass(UiSystem& ui) : ui_(ui) {}
    void draw(World& world, Painter& painter) override { ui_.draw(world, painter); }
    void warm(World& world, Painter& painter) override { ui_.drawHiddenToo(world, painter); }

private:
    UiSystem& ui_;
};

/// The world's UI system, or nullptr when the UI was not installed.
UiSystem* uiOf(const World& world);

}  // namespace pawline
