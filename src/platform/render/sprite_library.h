#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace pawline {

class Painter;

/// The expression a character sprite shows; the animation controller picks it.
enum class Face { normal, happy, hurt, love, worried, weeping, sleepy, surprised };

/// Animated sprites play a loop of loopSeconds, shown in posesPerSecond poses a second: an instance's own
/// phase is a shift in time, so every dog of a skin goes through the same few poses, each drawn once and
/// then copied. Recipes keep their little loops whole within it (art::loopRate, art::loopPeriod).
inline constexpr float loopSeconds = 3.7f;
inline constexpr float posesPerSecond = 30.0f;
/// Poses in one loop.
inline constexpr int posesPerLoop = 111;
static_assert(posesPerLoop == static_cast<int>(loopSeconds * posesPerSecond + 0.5f));

/// What a sprite recipe is drawn with.
struct SpriteArgs {
    /// The box the recipe fills, in the painter's local units, centred on the origin, y up.
    Vec2 size{1.0f, 1.0f};
    /// Seconds, for blinking and little loops (bubbling lava, a spinning coin's shine).
    float time = 0.0f;
    Face face = Face::normal;
    /// Differs between instances, so that two dogs do not blink in step.
    float phase = 0.0f;

    /// The pose shown: time shifted by the phase, within the loop, on the pose grid; phase zero.
    SpriteArgs posed() const;
    /// The time posed() gives pose number pose of the loop.
    static float poseTime(int pose);
};

/// A named vector sprite: a recipe of rounded shapes, outlines, faces, stripes and gradients.
struct SpriteDef {
    using Recipe = std::function<void(Painter&, const SpriteArgs&)>;

    std::string name;
    /// Stretchable sprites (panels, buttons, bars, pools) fill any box, keeping corners and outlines round;
    /// the others keep their own aspect and are fitted inside the box.
    bool stretch = false;
    /// Width over height of a sprite that keeps its aspect.
    float aspect = 1.0f;
    Recipe draw;
};

/// The game's art, drawn in code and found by name from content files ("dog/0", "bee/2", "coin"):
/// characters (dogs, bees, the enemies and the good character of Vidu Re Rivar), hives, hazards, props,
/// coins, stars, buttons, panels, icons and particles. Built once; read-only afterwards.
class SpriteLibrary {
public:
    static const SpriteLibrary& instance();

    const SpriteDef* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    /// Every sprite name, sorted.
    std::vector<std::string> names() const;

    /// Draws a sprite into a box of args.size centred on the painter's local origin. Returns false (and
    /// draws a grey placeholder) for an unknown name.
    bool draw(std::string_view name, Painter& painter, const SpriteArgs& args) const;

    void add(SpriteDef def);

private:
    SpriteLibrary();

    std::map<std::string, SpriteDef, std::less<>> sprites_;
};

}  // namespace pawline
