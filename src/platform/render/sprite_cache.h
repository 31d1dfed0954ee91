#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/affine.h"
#include "platform/render/sprite_library.h"

namespace pawline {

class Painter;
class PixelRuns;

/// Images of vector sprites, each drawn once per look and size and then copied, so a frame costs a copy
/// per sprite instead of a few hundred triangles (the software renderer's price, and a phone's battery).
///
/// A sprite whose recipe does not move with time (a crate, a panel, a button) is cached on first use. An
/// animated one (a dog wagging its tail) goes through the few poses of its loop (see SpriteArgs::posed);
/// a pose is cached once it is asked for twice (each shows for more than one frame, and comes back with
/// the loop), so a look seen only once (a sprite growing in a tween) stays vectors; a scene's warm-up
/// makes every pose of what shows at once. Images unused for a few seconds of frames are released, and
/// the cache stays within a memory budget by releasing the images used longest ago, drawing vectors
/// only when all it holds is in use. The sky gradient is kept the same way, and so are lines that did
/// not change for a few frames.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Draws the sprite through the painter's transform and tint from its cached image. False when it
    /// should be drawn as vectors instead (not admitted yet, too large, over budget).
    bool draw(const SpriteDef& def, Painter& painter, const SpriteArgs& args);
    /// Fills the whole target with a vertical gradient copied from a cached image. False when the colours
    /// are not opaque (the caller blends them itself).
    bool drawGradient(Painter& painter, int width, int height, Color top, Color bottom);
    /// Draws what recipe draws through the painter's transform, copied from an image of the target pixels
    /// in `bounds` once the same owner asked for the same look (any numbers that decide the picture) on
    /// three frames in a row: a line that stays put is copied instead of filled again each frame. False
    /// when the caller should draw the recipe itself this time (a new or changed look, a faded painter,
    /// nothing on the target, over budget).
    bool drawUnchanged(Painter& painter, const void* owner, std::vector<float> look, SDL_Rect bounds,
                       const std::function<void(Painter&)>& recipe);
    /// Ends a frame: releases images unused for a while.
    void endFrame();
    /// Between these, every look asked for is made at once (a still line; an animated sprite with every
    /// pose of its loop), and the sprites made are kept until the next warm-up however long they go
    /// unused: a scene's hidden panels, drawn once after it loads, are still there when they show, and a
    /// dog's first wag is copied like its hundredth.
    void beginWarm();
    void endWarm() { warming_ = false; }
    /// Whether the warm-up makes an animated sprite's whole loop (for what shows) or only the pose asked.
    void warmLoops(bool whole) { loops_ = whole; }

    size_t imageCount() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    /// Whether a recipe draws the same picture at every time and phase (probed once per sprite).
    bool still(const SpriteDef& def);

private:
    struct Key {
        const SpriteDef* def;
        int width, height;  ///< the sprite's box in pixels
        int face;
        float time, phase;  ///< zero for still sprites
        auto tie() const { return std::tie(def, width, height, face, time, phase); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  ///< pixels of the texture
        Vec2 origin;                ///< where the sprite's centre lies in the texture, in pixels
        Vec2 scale;                 ///< pixels per local unit it was drawn at
        uint64_t lastUsed = 0;
        bool pinned = false;                    ///< made by a warm-up: kept until the next one
        std::shared_ptr<const PixelRuns> runs;  ///< the same pixels, for a software target
        size_t bytes = 0;
    };
    struct Gradient {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Color top, bottom;
        std::shared_ptr<const PixelRuns> runs;  ///< for a software target: rows copied as they are
    };

    struct Layer {
        std::vector<float> look;
        SDL_Rect bounds{};
        uint64_t since = 0;  ///< the frame this look was first asked for
        bool made = false;   ///< the image is made (it may be empty: nothing drawn inside the bounds)
        Entry image;         ///< origin: where the image's top-left pixel lies on the target
    };

    Entry* make(const Key& key, const SpriteArgs& args, Vec2 scale, Vec2 subpixel);
    /// Makes the images of every other pose of an animated sprite's loop, during a warm-up.
    void makeLoop(const Key& key, const SpriteArgs& args, Vec2 scale, Vec2 subpixel);
    bool makeLayer(Layer& layer, const Affine& transform, const std::function<void(Painter&)>& recipe);
    /// Keeps the drawn part of a scratch surface as the entry's image.
    bool keep(Entry& entry, SDL_Surface* scratch, const SDL_Rect& drawn);
    void release(Entry& entry);
    /// Whether an image of this many bytes fits the budget, releasing the images used longest ago.
    bool roomFor(size_t bytes);

    SDL_Renderer* renderer_;
    bool software_ = false;  ///< the painter drawing now has a software target: images are kept as runs
    bool warming_ = false;
    bool loops_ = false;  ///< during a warm-up: animated sprites get every pose of their loop
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    std::map<Key, Entry> entries_;
    std::map<Key, uint64_t> seen_;  ///< animated looks asked for once, with the frame
    std::map<const SpriteDef*, bool> still_;
    std::map<const void*, Layer> layers_;
    Gradient gradient_;
};

}  // namespace pawline
