#pragma once

namespace pawline {

class World;

/// A rectangle in screen pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const PixelRect&) const = default;
};

/// The size of the game's screen (the letterboxed game area of the window, or the offscreen surface) and
/// its safe area. The render backend writes the size every frame; the app services (or a test) may set a
/// safe area to simulate a notch. Kept as a world service so that cameras, input and the UI agree.
class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    /// Width over height.
    float aspect() const {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    void setSize(int width, int height);

    /// The part of the screen not covered by notches or rounded corners, in pixels measured from the
    /// bottom-left corner with y up, as UI anchors are: a safe area divided by the screen size gives anchors.
    /// The whole screen unless one was set.
    PixelRect safeArea() const;
    void setSafeArea(PixelRect area);
    /// Back to the whole screen, following later size changes.
    void clearSafeArea() { hasSafeArea_ = false; }

private:
    int width_ = 540;
    int height_ = 960;
    bool hasSafeArea_ = false;
    PixelRect safeArea_;
};

/// The world's screen service, created with the default size (540 x 960) when there is none yet.
Screen& screenOf(World& world);

}  // namespace pawline
