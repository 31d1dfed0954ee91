#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace pawline {

class PixelRuns;

/// How text is set: font family (found through fontconfig; Comfortaa, falling back to DejaVu Sans), size in
/// target pixels, weight, an outline thickness in pixels, and wrapping.
struct TextStyle {
    std::string family = "Comfortaa";
    int pixelSize = 32;
    bool bold = false;
    int outlinePixels = 0;
    /// Above zero: lines are wrapped at this width in pixels and aligned within it.
    int wrapWidth = 0;
    enum class Align { left, centre, right };
    Align align = Align::left;
};

/// Rendered text: a white fill texture and, when outlined, a white outline texture (larger by the outline
/// on each side); the painter colours both through vertex colours.
struct TextImage {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    /// The same images as runs, for a painter drawing on a software target (see keepRuns).
    std::shared_ptr<const PixelRuns> fillRuns, outlineRuns;
    int width = 0;  ///< pixels of the fill
    int height = 0;
    int outlinePixels = 0;
};

/// Opens fonts and renders text with SDL_ttf, keeping each text image while it is used. Images not drawn
/// for a few seconds of frames are released, so changing labels (a countdown) do not pile up.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The image of a text, rendered on first use; nullptr for empty text or when no font can be opened.
    const TextImage* image(const std::string& text, const TextStyle& style);
    /// Width and height in pixels of one line of text, without rendering it.
    bool measure(const std::string& text, const TextStyle& style, int& width, int& height);
    /// Ends a frame: releases images unused for a while.
    void endFrame();
    /// Keeps new images as runs too, for copying straight into a software target's pixels.
    void keepRuns(bool on) { keepRuns_ = on; }
    size_t imageCount() const { return images_.size(); }

    /// The font file for a family (platform/render/font_files.h), or an empty string when there is none.
    static std::string findFontFile(const std::string& family);
    /// Makes the fonts in a folder (those installed with the game) known before the system's own, so an
    /// installed game looks the same on a machine without its fonts. False when the lookup refuses it.
    static bool addFontFolder(const std::string& folder);

private:
    using FontKey = std::tuple<std::string, int, bool, int>;  // file, size, bold, outline
    using ImageKey = std::tuple<std::string, std::string, int, bool, int, int, int>;
    struct Entry {
        TextImage image;
        uint64_t lastUsed = 0;
    };

    TTF_Font* font(const TextStyle& style, int outline);
    const std::string& fileFor(const std::string& family);

    SDL_Texture* upload(SDL_Surface* surface, std::shared_ptr<const PixelRuns>& runs);

    SDL_Renderer* renderer_;
    bool keepRuns_ = false;
    bool ttfStarted_ = false;
    uint64_t frame_ = 0;
    std::map<std::string, std::string> files_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<ImageKey, Entry> images_;
};

}  // namespace pawline
