#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/render/painter.h"
#include "platform/render/pixel_runs.h"

namespace pawline {

namespace {

// Images not drawn for this many frames are released (five seconds at 60 frames per second: longer than
// an animated sprite's loop, so its poses are still there when the loop comes round again).
constexpr uint64_t keepFrames = 300;
// Textures kept at once: beyond it the images used longest ago make room, and while every image was used
// this frame, what does not fit is drawn as vectors.
constexpr size_t budgetBytes = 48u << 20;
// Frames a look asked for by drawUnchanged stays the same before its image is made.
constexpr uint64_t steadyFrames = 2;
// A sprite box larger than this many pixels either way is drawn as vectors (a full-screen panel).
constexpr int largestBox = 1024;
// Room around the box for what a recipe draws outside it (an outline, a tail, a shadow), as a fraction
// of the box's larger side, plus a few pixels for the anti-aliasing fringe.
constexpr float marginFraction = 0.35f;
constexpr int marginPixels = 4;

/// A transparent ARGB surface with a software renderer and a painter of its own (one that draws every
/// sprite as vectors), for drawing an image once.
class Scratch {
public:
    Scratch(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return;
        SDL_FillRect(surface_, nullptr, 0);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Scratch() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Surface* surface() const { return surface_; }

    void paint(const std::function<void(Painter&)>& recipe) {
        Painter painter(renderer_);
        painter.begin(surface_->w, surface_->h);
        recipe(painter);
        painter.flush();
        SDL_RenderFlush(renderer_);
    }
    Uint32* row(int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Blending onto a transparent surface leaves each colour multiplied by its coverage; the copies blend
// straight colours, so the colour is divided back out.
void unpremultiply(Uint32* px, int count) {
    for (int i = 0; i < count; ++i) {
        const Uint32 v = px[i];
        const Uint32 a = v >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [&](int shift) {
            const Uint32 c = (v >> shift) & 0xffu;
            return std::min<Uint32>(255u, (c * 255u + a / 2u) / a) << shift;
        };
        px[i] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
}

SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface, int x, int y, int w, int h,
                    SDL_BlendMode blend) {
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4,
                                           w, h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!part) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, part);
    SDL_FreeSurface(part);
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// The smallest rectangle holding every pixel drawn; empty (w 0) when nothing was.
SDL_Rect drawnArea(const Scratch& scratch) {
    const int w = scratch.surface()->w, h = scratch.surface()->h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const Uint32* row = scratch.row(y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return {0, 0, 0, 0};
    for (int y = y0; y <= y1; ++y) unpremultiply(scratch.row(y) + x0, x1 - x0 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

float fraction(float v) {
    return v - std::floor(v);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : entries_) release(entry);
    for (auto& [owner, layer] : layers_) release(layer.image);
    if (gradient_.texture) SDL_DestroyTexture(gradient_.texture);
}

bool SpriteCache::keep(Entry& entry, SDL_Surface* scratch, const SDL_Rect& drawn) {
    entry.texture = upload(renderer_, scratch, drawn.x, drawn.y, drawn.w, drawn.h, SDL_BLENDMODE_BLEND);
    if (!entry.texture) return false;
    entry.width = drawn.w;
    entry.height = drawn.h;
    entry.bytes = static_cast<size_t>(drawn.w) * static_cast<size_t>(drawn.h) * 4u;
    if (software_) {
        const auto* first = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scratch->pixels) +
                                                            drawn.y * scratch->pitch) +
                            drawn.x;
        entry.runs = std::make_shared<const PixelRuns>(first, scratch->pitch / 4, drawn.w, drawn.h);
        entry.bytes += entry.runs->bytes();
    }
    bytes_ += entry.bytes;
    return true;
}

void SpriteCache::release(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    bytes_ -= entry.bytes;
    entry.texture = nullptr;
    entry.runs.reset();
    entry.width = entry.height = 0;
    entry.bytes = 0;
}

bool SpriteCache::still(const SpriteDef& def) {
    auto found = still_.find(&def);
    if (found != still_.end()) return found->second;
    // The recipe drawn small at a few times and phases: any difference makes it animated.
    constexpr int side = 48;
    const struct {
        float time, phase;
    } probes[] = {{0.0f, 0.0f}, {0.71f, 0.0f}, {2.98f, 1.7f}, {1.93f, 0.55f}, {3.6f, 2.9f}};
    std::vector<Uint32> first;
    bool same = true;
    for (const auto& probe : probes) {
        Scratch scratch(side, side);
        if (!scratch.ok()) {
            same = false;
            break;
        }
        scratch.paint([&](Painter& p) {
            SpriteArgs args;
            args.size = {0.6f, 0.6f};
            args.time = probe.time;
            args.phase = probe.phase;
            p.setTransform(Affine{side, 0.0f, 0.0f, -side, side * 0.5f, side * 0.5f});
            SpriteLibrary::instance().draw(def.name, p, args);
        });
        std::vector<Uint32> pixels(side * side);
        for (int y = 0; y < side; ++y) std::memcpy(&pixels[y * side], scratch.row(y), side * 4);
        if (first.empty()) {
            first = std::move(pixels);
        } else if (pixels != first) {
            same = false;
            break;
        }
    }
    still_[&def] = same;
    return same;
}

SpriteCache::Entry* SpriteCache::make(const Key& key, const SpriteArgs& args, Vec2 scale, Vec2 subpixel) {
    const int margin =
        static_cast<int>(std::ceil(static_cast<float>(std::max(key.width, key.height)) * marginFraction)) +
        marginPixels;
    const int w = key.width + 2 * margin, h = key.height + 2 * margin;
    Scratch scratch(w, h);
    if (!scratch.ok()) return nullptr;
    // The centre keeps the fraction of a pixel the first request had, so that one lands exactly.
    const Vec2 centre{std::floor(static_cast<float>(w) * 0.5f) + subpixel.x,
                      std::floor(static_cast<float>(h) * 0.5f) + subpixel.y};
    scratch.paint([&](Painter& p) {
        p.setTransform(Affine{scale.x, 0.0f, 0.0f, -scale.y, centre.x, centre.y});
        SpriteLibrary::instance().draw(key.def->name, p, args);
    });
    // Crop to what was drawn.
    const SDL_Rect drawn = drawnArea(scratch);
    Entry entry;
    entry.scale = scale;
    if (drawn.w > 0) {
        entry.origin = {centre.x - static_cast<float>(drawn.x), centre.y - static_cast<float>(drawn.y)};
        if (!keep(entry, scratch.surface(), drawn)) return nullptr;
    }
    return &(entries_[key] = entry);
}

void SpriteCache::makeLoop(const Key& key, const SpriteArgs& args, Vec2 scale, Vec2 subpixel) {
    // Every other pose of the loop, so that play copies each one from its first frame.
    Key pose = key;
    SpriteArgs posed = args;
    for (int i = 0; i < posesPerLoop; ++i) {
        pose.time = posed.time = SpriteArgs::poseTime(i);
        if (pose.time == key.time || entries_.count(pose)) continue;
        // Kept until the next warm-up, so they leave half the budget to what play brings.
        if (bytes_ + static_cast<size_t>(key.width * key.height * 4) > budgetBytes / 2) return;
        if (Entry* entry = make(pose, posed, scale, subpixel)) entry->pinned = true;
    }
}

bool SpriteCache::makeLayer(Layer& layer, const Affine& transform,
                            const std::function<void(Painter&)>& recipe) {
    const SDL_Rect& b = layer.bounds;
    Scratch scratch(b.w, b.h);
    if (!scratch.ok()) return false;
    // Whole pixels apart from the target, so every edge falls on the same pixels as drawn there.
    scratch.paint([&](Painter& p) {
        p.setTransform(Affine::translation({-static_cast<float>(b.x), -static_cast<float>(b.y)}) * transform);
        recipe(p);
    });
    const SDL_Rect drawn = drawnArea(scratch);
    layer.made = true;
    if (drawn.w == 0) return true;
    Entry& image = layer.image;
    if (!keep(image, scratch.surface(), drawn)) {
        layer.made = false;
        return false;
    }
    image.origin = {static_cast<float>(b.x + drawn.x), static_cast<float>(b.y + drawn.y)};
    return true;
}

bool SpriteCache::drawUnchanged(Painter& painter, const void* owner, std::vector<float> look, SDL_Rect bounds,
                                const std::function<void(Painter&)>& recipe) {
    // Layers of a faded picture show through each other; only the vectors draw that.
    if (painter.tint().a < 1.0f) return false;
    const SDL_Rect target{0, 0, painter.targetWidth(), painter.targetHeight()};
    SDL_Rect box;
    if (!SDL_IntersectRect(&bounds, &target, &box)) return false;
    Layer& layer = layers_[owner];
    layer.image.lastUsed = frame_;
    if (layer.look != look || !SDL_RectEquals(&layer.bounds, &box)) {
        release(layer.image);
        layer = Layer{};
        layer.look = std::move(look);
        layer.bounds = box;
        layer.since = layer.image.lastUsed = frame_;
        if (!warming_) return false;
    }
    // A stroke being drawn pauses now and then for a frame: its image is made only once it has kept
    // its look for a few frames, not at every pause.
    if (!layer.made && frame_ < layer.since + steadyFrames && !warming_) return false;
    if (!layer.made) {
        software_ = painter.softwareTarget() != nullptr;
        if (!roomFor(static_cast<size_t>(box.w) * static_cast<size_t>(box.h) * 4u)) return false;
        if (!makeLayer(layer, painter.transform(), recipe)) return false;
    }
    const Entry& image = layer.image;
    if (image.texture)
        painter.copyTexture(image.texture, Affine::translation(image.origin), image.width, image.height,
                            Color{}, image.runs.get());
    return true;
}

bool SpriteCache::draw(const SpriteDef& def, Painter& painter, const SpriteArgs& args) {
    // A faded sprite shows its layers through each other; only the vectors draw that.
    if (painter.tint().a < 1.0f) return false;
    const Affine& t = painter.transform();
    const Vec2 scale{std::hypot(t.a, t.b), std::hypot(t.c, t.d)};
    const float bw = std::fabs(args.size.x) * scale.x, bh = std::fabs(args.size.y) * scale.y;
    if (!(bw >= 1.0f && bh >= 1.0f) || bw > largestBox || bh > largestBox) return false;
    const bool isStill = still(def);
    Key key{&def,
            static_cast<int>(std::lround(bw)),
            static_cast<int>(std::lround(bh)),
            static_cast<int>(args.face),
            isStill ? 0.0f : args.time,
            isStill ? 0.0f : args.phase};
    auto found = entries_.find(key);
    Entry* entry = found == entries_.end() ? nullptr : &found->second;
    if (!entry) {
        if (!isStill && !warming_) {
            // An animated look is kept only when it comes back.
            auto [it, inserted] = seen_.try_emplace(key, frame_);
            if (inserted) return false;
            seen_.erase(it);
        }
        if (!roomFor(static_cast<size_t>(bw * bh * 4.0f))) return false;
        software_ = painter.softwareTarget() != nullptr;
        const Vec2 subpixel{fraction(t.tx), fraction(t.ty)};
        if (warming_ && loops_ && !isStill) makeLoop(key, args, scale, subpixel);
        entry = make(key, args, scale, subpixel);
        if (!entry) return false;
        entry->pinned = warming_;
    }
    entry->lastUsed = frame_;
    if (!entry->texture) return true;  // a recipe that draws nothing at this size
    const float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
    // From the image's pixels to the sprite's local units, then through the painter's transform.
    const Vec2 o = entry->origin, s = entry->scale;
    Affine m = t * Affine{1.0f / s.x, 0.0f, 0.0f, -1.0f / s.y, -o.x / s.x, o.y / s.y};
    if (t.b == 0.0f && t.c == 0.0f && t.a > 0.0f && t.d < 0.0f) {
        // Upright: copied pixel for pixel, its corner on a whole pixel.
        m = Affine::translation({std::round(t.tx - o.x), std::round(t.ty - o.y)});
    } else {
        // Turned or mirrored: the same size in pixels, so that it is copied rather than stretched.
        const float ka = std::hypot(m.a, m.b), kc = std::hypot(m.c, m.d);
        if (std::fabs(ka - 1.0f) < 0.05f && std::fabs(kc - 1.0f) < 0.05f) {
            const Vec2 centre = m.apply({w * 0.5f, h * 0.5f});
            m = Affine{m.a / ka, m.b / ka, m.c / kc, m.d / kc, 0.0f, 0.0f};
            const Vec2 shifted = m.apply({w * 0.5f, h * 0.5f});
            m.tx = centre.x - shifted.x;
            m.ty = centre.y - shifted.y;
        }
    }
    painter.copyTexture(entry->texture, m, entry->width, entry->height, Color{}, entry->runs.get());
    return true;
}

bool SpriteCache::drawGradient(Painter& painter, int width, int height, Color top, Color bottom) {
    if (top.a < 1.0f || bottom.a < 1.0f || width <= 0 || height <= 0) return false;
    Gradient& g = gradient_;
    const bool same =
        g.texture && g.width == width && g.height == height && g.top == top && g.bottom == bottom;
    if (!same) {
        if (g.texture) SDL_DestroyTexture(g.texture);
        g = Gradient{};
        Scratch scratch(width, height);
        if (!scratch.ok()) return false;
        scratch.paint([&](Painter& p) {
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            const Vec2 corners[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
            const Color colors[4] = {top, top, bottom, bottom};
            p.fillConvexPixels(corners, colors, false);
        });
        // Opaque everywhere, so that a copy of it hides all that was there before.
        for (int y = 0; y < height; ++y) {
            Uint32* row = scratch.row(y);
            for (int x = 0; x < width; ++x) row[x] |= 0xff000000u;
        }
        g.texture = upload(renderer_, scratch.surface(), 0, 0, width, height, SDL_BLENDMODE_NONE);
        if (!g.texture) return false;
        g = Gradient{g.texture, width, height, top, bottom, nullptr};
        if (painter.softwareTarget())
            g.runs = std::make_shared<const PixelRuns>(scratch.row(0), scratch.surface()->pitch / 4, width,
                                                       height);
    }
    painter.flush();
    SDL_Surface* target = painter.softwareTarget();
    if (g.runs && target && target->w == width && target->h == height) {
        SDL_RenderFlush(renderer_);
        g.runs->copyTo(target, 0, 0, SDL_Color{255, 255, 255, 255});
        return true;
    }
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, g.texture, nullptr, &whole);
    return true;
}

bool SpriteCache::roomFor(size_t bytes) {
    if (bytes_ + bytes <= budgetBytes) return true;
    // Oldest first; an image drawn this frame, or kept by the warm-up, stays.
    std::vector<std::pair<uint64_t, std::function<void()>>> unused;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!it->second.pinned && it->second.lastUsed < frame_)
            unused.emplace_back(it->second.lastUsed, [this, it] {
                release(it->second);
                entries_.erase(it);
            });
    }
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->second.image.lastUsed < frame_)
            unused.emplace_back(it->second.image.lastUsed, [this, it] {
                release(it->second.image);
                layers_.erase(it);
            });
    }
    std::stable_sort(unused.begin(), unused.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUsed, drop] : unused) {
        if (bytes_ + bytes <= budgetBytes) break;
        drop();
    }
    return bytes_ + bytes <= budgetBytes;
}

void SpriteCache::beginWarm() {
    warming_ = true;
    for (auto& [key, entry] : entries_) entry.pinned = false;
}

void SpriteCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.pinned && it->second.lastUsed + keepFrames < frame_) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (it->second.image.lastUsed + keepFrames < frame_) {
            release(it->second.image);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = seen_.begin(); it != seen_.end();)
        it = it->second + 2 < frame_ ? seen_.erase(it) : std::next(it);
}

}  // namespace pawline
