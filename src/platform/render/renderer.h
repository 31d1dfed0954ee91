#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/render/drawable.h"
#include "platform/render/painter.h"
#include "platform/render/render_target.h"

namespace pawline {

class World;

/// Something drawn after the world, over it, each frame (the UI canvases).
class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void draw(World& world, Painter& painter) = 0;
    /// The warm-up after a scene loads: draws what the pass may draw later (hidden panels too).
    virtual void warm(World& world, Painter& painter) { draw(world, painter); }
};

/// Draws each frame into its target (frame step 6): the main camera's background, every active renderer
/// component (Drawable) by sorting order and then creation order, then the passes added (the UI). It also
/// tells the Screen service the target's size at the start of every frame.
class Renderer : public System {
public:
    explicit Renderer(std::unique_ptr<RenderTarget> target);
    ~Renderer() override;

    void beginFrame(World& world) override;
    void render(World& world) override;
    /// Draws the new scene once without showing it, hidden panels too, with every picture kept: its
    /// first frame and its result panels copy images instead of drawing them the first time.
    void sceneLoaded(World& world) override;

    /// Draws the world as it is now and presents it.
    void drawFrame(World& world);
    /// When off, frames are drawn only by drawFrame (headless runs draw just the frame they save).
    void setAutoRender(bool on) { autoRender_ = on; }
    bool autoRender() const { return autoRender_; }
    /// Draws the world as it is now and saves it as PNG. False with error filled on failure.
    bool screenshot(World& world, const std::string& file, std::string& error);
    /// Window events to the input; false once the window was closed.
    bool pumpEvents(World& world);

    void addPass(std::unique_ptr<RenderPass> pass) { passes_.push_back(std::move(pass)); }
    RenderTarget& target() { return *target_; }
    Painter& painter() { return *painter_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    /// The camera view used for the last frame.
    const WorldView& view() const { return view_; }

private:
    /// Draws the frame into the target without presenting it; `warming` draws hidden panels too.
    void compose(World& world, bool warming = false);
    void drawBackground(World& world);
    /// `hiddenToo`: hidden objects are drawn too (the warm-up: a background a level shows at start).
    void drawWorld(World& world, bool hiddenToo = false);

    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Painter> painter_;  // after target_: destroyed first, while the SDL renderer lives
    std::vector<std::unique_ptr<RenderPass>> passes_;
    bool autoRender_ = true;
    uint64_t framesDrawn_ = 0;
    WorldView view_;
};

/// The world's renderer, or nullptr when rendering was not installed.
Renderer* rendererOf(const World& world);

}  // namespace pawline
