/*
 * Holds the game's vector sprites by name and draws them. The first call to instance() fills the
 * map from the sprite families, and callers get the library as const. Drawing first snaps time and
 * phase to a pose of the loop, then tries the painter's image cache, and runs the sprite's recipe
 * when the cache declines.
 */
#include "platform/render/sprite_library.h"

#include <algorithm>
#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/sprite_families.h"

namespace pawline {

const SpriteLibrary& SpriteLibrary::instance() {
    static const SpriteLibrary library;
    return library;
}

SpriteLibrary::SpriteLibrary() {
    addBasicSprites(*this);
    addCharacterSprites(*this);
    addWorldSprites(*this);
    addUiSprites(*this);
    addRescueSprites(*this);
    addSmashSprites(*this);
    addMenuSprites(*this);
}

// A second sprite with the same name replaces the first, so the order of the families decides
// which one stays.
void SpriteLibrary::add(SpriteDef def) {
    std::string name = def.name;
    sprites_[name] = std::move(def);
}

const SpriteDef* SpriteLibrary::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, def] : sprites_) out.push_back(name);
    return out;
}

SpriteArgs SpriteArgs::posed() const {
    SpriteArgs out = *this;
    const double shifted = std::fmod(static_cast<double>(time) + static_cast<double>(phase), loopSeconds);
    // fmod keeps the sign of its input, so a negative time is moved up by one loop: -0.1 becomes
    // 3.6, pose 108.
    const double inLoop = shifted < 0.0 ? shifted + loopSeconds : shifted;
    // A hair over the frame's moment, so a time exactly on a pose boundary does not fall to the one before.
    const double pose = std::floor(inLoop * posesPerSecond + 1e-4);
    // The small addition can lift a time just under 3.7 to pose 111, which this fmod wraps to pose
    // 0.
    out.time = poseTime(static_cast<int>(std::fmod(pose, posesPerLoop)));
    out.phase = 0.0f;
    return out;
}

float SpriteArgs::poseTime(int pose) {
    return static_cast<float>(static_cast<double>(pose) / posesPerSecond);
}

bool SpriteLibrary::draw(std::string_view name, Painter& painter, const SpriteArgs& given) const {
    const SpriteDef* def = find(name);
    const SpriteArgs args = given.posed();
    if (!def) {
        const Vec2 half = args.size * 0.5f;
        painter.fillRoundedRect({}, half, std::min(half.x, half.y) * 0.3f, Color{0.6f, 0.6f, 0.65f, 0.8f});
        return false;
    }
    if (SpriteCache* cache = painter.spriteCache(); cache && cache->draw(*def, painter, args)) return true;
    if (def->stretch) {
        def->draw(painter, args);
        return true;
    }
    // A sprite with its own aspect is fitted inside the box and drawn in a box one unit high.
    const float aspect = def->aspect > 0.0f ? def->aspect : 1.0f;
    // The tighter side decides: aspect 2 in a 3 by 1 box gives min(1.5, 1) = 1, so the sprite is
    // drawn 2 by 1.
    const float fit = std::min(args.size.x / aspect, args.size.y);
    painter.save();
    painter.scale({fit, fit});
    SpriteArgs inner = args;
    inner.size = {aspect, 1.0f};
    def->draw(painter, inner);
    painter.restore();
    return true;
}

}  // namespace pawline
