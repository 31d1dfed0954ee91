/*
 * Draws a world into a render target. compose() builds a picture in a fixed order, background,
 * then drawables, then the passes on top, and leaves showing it to the caller: drawFrame()
 * presents it, screenshot() saves it first, and sceneLoaded() only uses it to fill the sprite
 * cache. The view computed in drawWorld() is kept in view_ and handed to each drawable.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"

namespace pawline {

// The painter is built from target_'s renderer, so target_ must be non-null and declared before
// painter_ in the class, as members are initialised in declaration order.
Renderer::Renderer(std::unique_ptr<RenderTarget> target)
    : target_(std::move(target)), painter_(std::make_unique<Painter>(target_->renderer())) {
    painter_->setSoftwareTarget(target_->softwareSurface());
    painter_->useSpriteCache(true);
}

Renderer::~Renderer() {
    // The passes and the painter go while target_, whose SDL renderer the painter was given, still
    // exists; members are destroyed only after this body.
    passes_.clear();
    painter_.reset();
}

void Renderer::beginFrame(World& world) {
    screenOf(world).setSize(target_->width(), target_->height());
}

void Renderer::render(World& world) {
    if (autoRender_) drawFrame(world);
}

bool Renderer::pumpEvents(World& world) {
    return target_->pumpEvents(inputOf(world));
}

void Renderer::drawFrame(World& world) {
    compose(world);
    target_->present();
}

void Renderer::sceneLoaded(World& world) {
    SpriteCache* sprites = painter_->spriteCache();
    if (!sprites) return;
    sprites->beginWarm();
    // Draws with hidden objects included, between beginWarm() and endWarm(), and does not present
    // the result.
    compose(world, true);
    sprites->endWarm();
}

void Renderer::compose(World& world, bool warming) {
    target_->beginFrame();
    // Set here as well as in beginFrame(), because drawFrame() and screenshot() can be called
    // without it.
    screenOf(world).setSize(target_->width(), target_->height());
    painter_->begin(target_->width(), target_->height());
    drawBackground(world);
    drawWorld(world, warming);
    for (auto& pass : passes_) {
        // Reset for each pass, so a transform or tint left by the world or an earlier pass does
        // not carry over.
        painter_->setTransform({});
        painter_->setTint({});
        if (warming)
            pass->warm(world, *painter_);
        else
            pass->draw(world, *painter_);
    }
    painter_->flush();
    // A warm-up is not a shown frame: it skips the caches' end-of-frame calls and is not counted
    // in framesDrawn_.
    if (warming) return;
    painter_->text().endFrame();
    if (SpriteCache* sprites = painter_->spriteCache()) sprites->endFrame();
    ++framesDrawn_;
}

void Renderer::drawBackground(World& world) {
    const Camera* camera = Camera::main(world);
    const Color top = camera ? camera->backgroundColor : Color{0.62f, 0.86f, 0.98f, 1.0f};
    // A bottom colour with alpha 0 means none is set, and the sky is then the top colour
    // throughout.
    const Color bottom =
        camera && camera->backgroundBottomColor.a > 0.0f ? camera->backgroundBottomColor : top;
    const float w = static_cast<float>(target_->width()), h = static_cast<float>(target_->height());
    // An opaque sky copied over the whole game area hides whatever was there: no clear is needed.
    SpriteCache* cache = painter_->spriteCache();
    if (cache && cache->drawGradient(*painter_, target_->width(), target_->height(), top, bottom)) return;
    SDL_SetRenderDrawColor(target_->renderer(), 0, 0, 0, 255);
    SDL_RenderClear(target_->renderer());
    const Vec2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    const Color colors[4] = {top, top, bottom, bottom};
    painter_->fillConvexPixels(corners, colors, false);
}

void Renderer::drawWorld(World& world, bool hiddenToo) {
    const Camera* camera = Camera::main(world);
    const float w = static_cast<float>(target_->width()), h = static_cast<float>(target_->height());
    // The lower limit keeps the division below from hitting zero.
    const float halfHeight = camera ? std::max(camera->halfHeight(), 1e-4f) : 10.0f;
    const Vec2 eye = camera ? camera->viewCentre().xy() : Vec2{};
    // Pixels per world unit. A target 720 high with half height 5 gives 72; with the eye at y = 2
    // the vertical offset is 360 + 144 = 504, so world y = 2 lands at 504 - 144 = 360, the middle.
    const float ppu = h / (2.0f * halfHeight);
    // World y up to screen y down, the camera at the centre of the target.
    view_.worldToPixels = Affine{ppu, 0.0f, 0.0f, -ppu, w * 0.5f - eye.x * ppu, h * 0.5f + eye.y * ppu};
    view_.pixelsPerUnit = ppu;
    view_.centre = eye;
    view_.halfExtent = {w * 0.5f / ppu, halfHeight};

    struct Item {
        int order;
        uint64_t object;
        size_t index;
        Drawable* drawable;
        bool shown;
    };
    std::vector<Item> items;
    for (const auto& object : world.objects()) {
        // A warm-up also takes objects that are inactive, but a component that is itself disabled
        // is left out either way.
        if (object->destroyed() || !(hiddenToo || object->activeInHierarchy())) continue;
        const auto& components = object->components();
        for (size_t i = 0; i < components.size(); ++i) {
            auto* drawable = dynamic_cast<Drawable*>(components[i].get());
            if (drawable && (hiddenToo ? components[i]->enabled() : components[i]->isActiveAndEnabled())) {
                items.push_back({drawable->drawOrder(), object->order(), i, drawable,
                                 components[i]->isActiveAndEnabled()});
            }
        }
    }
    // Equal draw orders fall back to object order and then to the component's place in its object,
    // so overlaps do not change from frame to frame. The items hold borrowed pointers, so the
    // components must outlive the drawing loop.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.object != b.object) return a.object < b.object;
        return a.index < b.index;
    });
    SpriteCache* cache = painter_->spriteCache();
    for (const Item& item : items) {
        painter_->setTransform({});
        painter_->setTint({});
        // A warm-up makes whole loops only for what shows: a skin that stays hidden needs one pose.
        if (cache && hiddenToo) cache->warmLoops(item.shown);
        item.drawable->draw(*painter_, view_);
    }
    // Turns loop warming off again, so the passes that follow do not inherit the last item's
    // setting.
    if (cache) cache->warmLoops(false);
}

bool Renderer::screenshot(World& world, const std::string& file, std::string& error) {
    // Read before presenting: a window's back buffer is undefined once shown.
    compose(world);
    const bool saved = target_->saveScreenshot(file, error);
    // Presents even when saving failed, and regardless of autoRender_; the result tells only about
    // the file.
    target_->present();
    return saved;
}

Renderer* rendererOf(const World& world) {
    return world.system<Renderer>();
}

}  // namespace pawline
