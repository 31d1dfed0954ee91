/*
 * Throws bursts of particles and draws them over the UI. play has configure turn style, size and
 * speed into settings, then emits from the object's position; update steps the simulation and
 * drawUi draws what is left of it. Settings and sprite are held once for the component, so a new
 * play in another style also applies to particles of an earlier burst that are still alive.
 */
#include "platform/ui/ui_particle_burst.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/paint.h"

namespace pawline {

void UIParticleBurst::fields(FieldVisitor& v) {
    v("style", style);
    v("count", count);
    v("size", size);
    v("speed", speed);
    v("playOnEnable", playOnEnable);
    v.readOnly("isPlaying", isPlaying());
    v.readOnly("particleCount", static_cast<int>(particleCount()));
}

void UIParticleBurst::onEnable() {
    if (playOnEnable) play();
}

void UIParticleBurst::configure() {
    ParticleSettings s;
    s.endColor = {1, 1, 1, 0};
    // Stars, hearts and coins keep this spin; leaves and confetti set their own below.
    s.spin = {-540.0f, 540.0f};
    if (style == "leaves") {
        sprite_ = "particle/leaf";
        s.palette = {rgb(110, 200, 80), rgb(80, 170, 60), rgb(160, 220, 90), rgb(230, 200, 70)};
        s.speed = {350.0f, 850.0f};
        s.spread = 360.0f;
        s.gravity = 600.0f;
        s.drag = 1.6f;
        s.startSize = {34.0f, 52.0f};
        s.endSizeFactor = 0.8f;
        s.lifetime = {1.1f, 1.7f};
        s.sway = 160.0f;
        s.spin = {-300.0f, 300.0f};
    } else if (style == "stars" || style == "hearts" || style == "coins") {
        sprite_ = style == "stars" ? "particle/star" : style == "hearts" ? "particle/heart" : "coin";
        s.palette =
            style == "stars"    ? std::vector<Color>{rgb(255, 215, 60), rgb(255, 245, 150), rgb(255, 180, 40)}
            : style == "hearts" ? std::vector<Color>{rgb(255, 90, 120), rgb(255, 150, 180), rgb(240, 60, 90)}
                                : std::vector<Color>{Color{}};
        s.speed = {400.0f, 950.0f};
        s.spread = 360.0f;
        s.gravity = 700.0f;
        s.drag = 1.8f;
        s.startSize = {30.0f, 54.0f};
        s.endSizeFactor = 0.5f;
        s.lifetime = {0.8f, 1.3f};
    } else {
        // Any style name not matched above gives confetti, without an error.
        sprite_ = "particle/confetti";
        s.palette = {rgb(255, 90, 95),  rgb(255, 200, 50),  rgb(90, 200, 120),
                     rgb(80, 170, 255), rgb(180, 110, 240), rgb(255, 140, 200)};
        s.direction = {0.0f, 1.0f};
        s.speed = {700.0f, 1400.0f};
        s.spread = 110.0f;
        s.gravity = 1500.0f;
        s.drag = 1.3f;
        s.startSize = {22.0f, 34.0f};
        s.endSizeFactor = 1.0f;
        s.lifetime = {1.3f, 2.1f};
        s.sway = 90.0f;
        s.spin = {-720.0f, 720.0f};
    }
    // Scaling comes last so that it acts on whichever style was chosen. Gravity, drag and lifetime
    // stay as they are, so a higher speed also carries the particles further.
    s.speed = s.speed * speed;
    s.startSize = s.startSize * size;
    settings_ = s;
}

void UIParticleBurst::play() {
    // Seeded on the first play only: later bursts go on in the same random sequence and so differ
    // from the first, while the order gives each object its own seed.
    if (plays_ == 0) random_.setSeed(0xC0FFEEull ^ (gameObject().order() * 104729ull));
    ++plays_;
    configure();
    simulation_.emit(count, gameObject().position().xy(), settings_, random_, 2000);
}

void UIParticleBurst::update() {
    if (!simulation_.count()) return;
    simulate(world().time().deltaTime);
}

void UIParticleBurst::drawUi(Painter& painter, const UiContext& context) {
    if (simulation_.count() == 0) return;
    // The particles were emitted at a canvas position, so they are mapped by canvasToPixels
    // without the object's own matrix; moving the object does not drag a running burst along.
    simulation_.draw(painter, context.canvasToPixels, sprite_, settings_);
}

}  // namespace pawline
