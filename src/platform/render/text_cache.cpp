/*
 * Turns text into textures and keeps them between frames. A request for an image is answered from
 * the map when text and style match; otherwise the family is resolved to a file, the file is
 * opened as a font, and the text is rendered in white and uploaded. A successful request stamps
 * the image with the frame counter, which endFrame() advances before it releases old images. Font
 * files and opened fonts are kept until the cache is destroyed.
 */
#include "platform/render/text_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/render/font_files.h"
#include "platform/render/pixel_runs.h"

namespace pawline {

namespace {

// Images not drawn for this many frames are released (a few seconds at 60 frames per second).
constexpr uint64_t keepFrames = 180;

// The font lookup is used by text caches only; the last one to go releases its configuration.
int liveCaches = 0;

}  // namespace

// Takes over the surface and frees it even when no texture could be made, so callers must not
// touch it afterwards. A null surface, from a failed render, gives a null texture.
SDL_Texture* TextCache::upload(SDL_Surface* surface, std::shared_ptr<const PixelRuns>& runs) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (texture && keepRuns_) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            // The pitch is in bytes and a pixel takes four, so dividing gives the row length in
            // pixels, which may exceed the width.
            runs = std::make_shared<const PixelRuns>(static_cast<const Uint32*>(argb->pixels),
                                                     argb->pitch / 4, argb->w, argb->h);
            SDL_FreeSurface(argb);
        }
    }
    SDL_FreeSurface(surface);
    return texture;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf counts its users: every cache starts it and stops it once, so caches may come and go freely.
    ttfStarted_ = TTF_Init() == 0;
    ++liveCaches;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : images_) {
        if (entry.image.fill) SDL_DestroyTexture(entry.image.fill);
        if (entry.image.outline) SDL_DestroyTexture(entry.image.outline);
    }
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfStarted_) TTF_Quit();
    if (--liveCaches == 0) releaseFontLookup();
}

bool TextCache::addFontFolder(const std::string& folder) {
    return pawline::addFontFolder(folder);
}

std::string TextCache::findFontFile(const std::string& family) {
    return pawline::findFontFile(family);
}

const std::string& TextCache::fileFor(const std::string& family) {
    auto it = files_.find(family);
    if (it != files_.end()) return it->second;
    std::string file = findFontFile(family);
    for (const char* fallback : {"Comfortaa", "DejaVu Sans", "sans-serif"}) {
        if (!file.empty()) break;
        file = findFontFile(fallback);
    }
    // Last resort: whatever sans face the machine offers.
    if (file.empty()) file = anySansFontFile();
    // An empty result is remembered too, so a family is searched for once; a font folder added
    // later does not change families already looked up.
    return files_.emplace(family, file).first->second;
}

TTF_Font* TextCache::font(const TextStyle& style, int outline) {
    if (!TTF_WasInit()) return nullptr;
    const std::string& file = fileFor(style.family);
    if (file.empty()) return nullptr;
    // The key holds the file, not the family, so families that fall back to one file share a font.
    // Bold and outline are part of it because they are state of the opened font.
    const FontKey key{file, style.pixelSize, style.bold, outline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), std::max(1, style.pixelSize));
    if (font) {
        if (style.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null and is not tried again.
    fonts_[key] = font;
    return font;
}

bool TextCache::measure(const std::string& text, const TextStyle& style, int& width, int& height) {
    TTF_Font* f = font(style, 0);
    if (!f) return false;
    return TTF_SizeUTF8(f, text.c_str(), &width, &height) == 0;
}

const TextImage* TextCache::image(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const ImageKey key{text,
                       style.family,
                       style.pixelSize,
                       style.bold,
                       style.outlinePixels,
                       style.wrapWidth,
                       static_cast<int>(style.align)};
    auto it = images_.find(key);
    if (it != images_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* fill = font(style, 0);
    if (!fill) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    const int align = style.align == TextStyle::Align::centre  ? TTF_WRAPPED_ALIGN_CENTER
                      : style.align == TextStyle::Align::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT;
    auto render = [&](TTF_Font* f) {
        // Set before every render, because styles that differ only in alignment share one font.
        TTF_SetFontWrappedAlign(f, align);
        return style.wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                    static_cast<Uint32>(style.wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    };
    Entry entry;
    SDL_Surface* surface = render(fill);
    if (!surface) return nullptr;
    // The size is read here because upload() frees the surface.
    entry.image.width = surface->w;
    entry.image.height = surface->h;
    entry.image.fill = upload(surface, entry.image.fillRuns);
    if (style.outlinePixels > 0) {
        if (TTF_Font* outline = font(style, style.outlinePixels)) {
            entry.image.outline = upload(render(outline), entry.image.outlineRuns);
            entry.image.outlinePixels = style.outlinePixels;
        }
    }
    entry.lastUsed = frame_;
    auto [pos, inserted] = images_.emplace(key, entry);
    // The map keeps its entries in place, so the pointer holds until endFrame() releases the image
    // or the cache is destroyed.
    return &pos->second.image;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = images_.begin(); it != images_.end();) {
        // An image last asked for in frame 100 is kept while the counter is at most 280 and
        // released when it reaches 281.
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.image.fill) SDL_DestroyTexture(it->second.image.fill);
            if (it->second.image.outline) SDL_DestroyTexture(it->second.image.outline);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pawline
