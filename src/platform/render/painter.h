#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/affine.h"
#include "platform/render/paint.h"

namespace pawline {

class PixelRuns;
class SpriteCache;
class TextCache;
struct TextStyle;

/// How a polyline is drawn: widths and colours from its first to its last point (interpolated along its
/// length), round joins and caps.
struct LineStyle {
    float startWidth = 1.0f;  ///< full width at the first point, in the painter's local units
    float endWidth = 1.0f;
    Color startColor;
    Color endColor;
    bool closed = false;  ///< joins the last point back to the first
    bool roundCaps = true;
    float dashLength = 0.0f;  ///< above zero: dashes of this length, separated by gaps as long
};

/// Draws anti-aliased 2D shapes, lines, textures and text onto an SDL renderer with SDL_RenderGeometry.
/// Shapes are given in local coordinates that the current transform maps to target pixels; recipes of the
/// sprite library, renderer components and the UI all draw through it. Triangles are batched and sent
/// to SDL when the texture changes, at flush(), and before anything reads the target.
///
/// Anti-aliasing is a one-pixel fringe fading to transparent around each shape, so edges look smooth on
/// the software renderer as well as on a GPU.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    /// Starts a frame on a target of this many pixels: identity transform, white tint, no clip.
    void begin(int widthPixels, int heightPixels);
    /// Sends the queued triangles to SDL.
    void flush();
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }

    // ---- state ----
    /// Saves the transform, tint and clip depth; restore() brings them back.
    void save();
    void restore();
    const Affine& transform() const { return state_.transform; }
    void setTransform(const Affine& transform) { state_.transform = transform; }
    /// Applies t after the current transform's local side: local points go through t first.
    void concat(const Affine& t) { state_.transform = state_.transform * t; }
    void translate(Vec2 offset) { concat(Affine::translation(offset)); }
    void rotate(float radians) { concat(Affine::rotation(radians)); }
    void scale(Vec2 factors) { concat(Affine::scaling(factors)); }
    /// Every colour drawn is multiplied by the tint (a sprite's colour, a faded panel).
    Color tint() const { return state_.tint; }
    void setTint(Color tint) { state_.tint = tint; }
    void multiplyTint(Color tint);
    /// Restricts drawing to a convex polygon given in local coordinates, intersected with any clip in force.
    /// Removed by popClip or by restore().
    void pushClip(std::span<const Vec2> convexPolygon);
    void popClip();
    void setAntialiasing(bool on) { antialias_ = on; }

    // ---- shapes (local coordinates) ----
    /// A simple polygon of any winding, convex or not.
    void fillPolygon(std::span<const Vec2> points, const Paint& paint);
    /// A polygon every point of which can be seen from centre (stars, pies): drawn as a fan from centre.
    void fillStarShaped(Vec2 centre, std::span<const Vec2> rim, const Paint& paint);
    void fillCircle(Vec2 centre, float radius, const Paint& paint);
    void fillEllipse(Vec2 centre, Vec2 radii, const Paint& paint, float rotation = 0.0f);
    void fillRect(Vec2 centre, Vec2 halfSize, const Paint& paint);
    void fillRoundedRect(Vec2 centre, Vec2 halfSize, float radius, const Paint& paint);
    /// A slice of a disc from angle `from` to `to` (radians, counter-clockwise from +x).
    void fillPie(Vec2 centre, float radius, float from, float to, const Paint& paint);
    /// A capsule (a thick segment with round ends).
    void fillCapsule(Vec2 a, Vec2 b, float radius, const Paint& paint);
    void fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Paint& paint);

    /// Outlines: the band of `width` centred on the shape's edge.
    void strokeCircle(Vec2 centre, float radius, float width, Color color);
    void strokeEllipse(Vec2 centre, Vec2 radii, float width, Color color, float rotation = 0.0f);
    void strokeRoundedRect(Vec2 centre, Vec2 halfSize, float radius, float width, Color color);
    /// A smooth outline along a path with mitred corners; closed paths join the last point to the first.
    void strokePath(std::span<const Vec2> points, bool closed, float width, Color color);
    /// An arc from angle `from` to `to`, with round ends.
    void strokeArc(Vec2 centre, float radius, float from, float to, float width, Color color);
    /// A line through the points with round joins and caps, varying width and colour along its length.
    void polyline(std::span<const Vec2> points, const LineStyle& style);
    void line(Vec2 a, Vec2 b, float width, Color color);

    /// A texture stretched over the local rectangle [min, max], upright in local coordinates with y up: the
    /// texture's top-left corner lands at (min.x, max.y). The colour multiplies the texture.
    void drawTexture(SDL_Texture* texture, Vec2 min, Vec2 max, Color color, const PixelRuns* runs = nullptr);
    /// A texture of width x height pixels placed by a map from its pixels (y down) to target pixels,
    /// whatever the painter's transform; tinted and clipped like every shape. A map that only moves,
    /// turns or mirrors it is done with SDL's copies instead of triangles (the software renderer copies
    /// several times faster than it fills). Given the same image as runs, a copy that only moves it onto
    /// a software target is written straight into the target's pixels (see setSoftwareTarget).
    void copyTexture(SDL_Texture* texture, const Affine& pixelsFromTexture, int width, int height,
                     Color color, const PixelRuns* runs = nullptr);
    /// The surface SDL's software renderer draws on for this painter, or nullptr (a window, a GPU): with
    /// one, cached images are kept as runs and copied into it directly.
    void setSoftwareTarget(SDL_Surface* surface);
    SDL_Surface* softwareTarget() const { return softwareTarget_; }

    /// Text with the top-left corner of its fill at topLeft (local coordinates, y up). The style's sizes are
    /// in target pixels; localPerPixel converts them to local units (the inverse of the UI's scale factor).
    /// Returns the size of the fill in local units, or zero when nothing could be drawn.
    Vec2 drawText(const std::string& text, const TextStyle& style, Vec2 topLeft, float localPerPixel,
                  Color color, Color outlineColor);
    TextCache& text() { return *text_; }
    /// Sprites copied from images drawn once per look and size, or nullptr when this painter draws every
    /// sprite as vectors (the default; the renderer's painter caches).
    SpriteCache* spriteCache() { return sprites_.get(); }
    void useSpriteCache(bool on);

    /// Triangles sent this frame, for benchmarks.
    size_t trianglesThisFrame() const { return triangles_; }

    // ---- pixel-space primitives, for code that already works in target pixels ----
    struct Vertex {
        Vec2 position;
        Color color;
        Vec2 uv;
    };
    /// A convex polygon in target pixels with a colour per vertex, anti-aliased unless aa is false.
    void fillConvexPixels(std::span<const Vec2> points, std::span<const Color> colors, bool aa = true);

private:
    /// One cross-section of a polyline strip: its two edges and their fringes.
    struct PolylineEdge {
        Vec2 left, right, leftFringe, rightFringe;
        Color color;
    };
    struct State {
        Affine transform;
        Color tint;
        size_t clipDepth = 0;
    };

    int segmentsFor(float pixelRadius, float sweep) const;
    void arcPoints(std::vector<Vec2>& out, Vec2 centre, Vec2 radii, float from, float to, int segments,
                   float rotation = 0.0f) const;
    void fillLocalConvex(std::span<const Vec2> points, const Paint& paint);
    void fillRadial(std::span<const Vec2> points, const Paint& paint);
    void fillFan(Vec2 centre, std::span<const Vec2> rim, const Paint& paint, bool wrap);
    void emitFringe(std::span<const Vec2> px, std::span<const Color> colors, bool closed);
    /// Fills a one-colour rectangle of whole pixels straight into a software target; false otherwise.
    bool fillPixelRect(std::span<const Vec2> p, std::span<const Color> c);
    void emitQuadStrip(std::span<const Vec2> inner, std::span<const Vec2> outer,
                       std::span<const Color> colors, bool closed);
    void emitTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void emitClipped(const Vertex& a, const Vertex& b, const Vertex& c);
    void pushVertex(const Vertex& v);
    void useTexture(SDL_Texture* texture);
    void polylineSolid(std::span<const Vec2> px, std::span<const float> halfWidths,
                       std::span<const Color> colors, bool closed, bool roundCaps);
    void discPixels(Vec2 centre, float radius, Color color);
    float pixelScale() const { return state_.transform.maxScale(); }
    Color tinted(Color c) const;

    SDL_Renderer* renderer_;
    SDL_Surface* softwareTarget_ = nullptr;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SpriteCache> sprites_;
    int width_ = 0;
    int height_ = 0;
    bool antialias_ = true;
    bool splitOpaque_ = false;
    bool opaqueBatch_ = false;
    State state_;
    std::vector<State> stack_;
    std::vector<std::vector<Vec2>> clips_;  ///< convex clip polygons in pixels, each already intersected
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t triangles_ = 0;
    std::vector<Vec2> scratch_;
    std::vector<Vec2> scratchPx_;
    std::vector<Color> scratchColors_;
    std::vector<Vec2> convexPx_;
    std::vector<Color> convexColors_;
    std::vector<Vec2> fringe_;
    std::vector<Vertex> clipIn_;
    std::vector<Vertex> clipOut_;
    std::vector<PolylineEdge> stripEdges_;
};

}  // namespace pawline
