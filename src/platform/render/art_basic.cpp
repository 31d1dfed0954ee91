/*
 * Fills a SpriteLibrary with plain shapes, the drawing's dot, the pointer and the particle
 * sprites. Each entry pairs a name with a lambda that captures nothing, so a picture depends on
 * its SpriteArgs alone. Most lambdas draw at fixed coordinates around the origin, between -0.5 and
 * 0.5 on both axes; the square and the rounded box follow the size they are given. Within a
 * lambda, later calls paint over earlier ones, so their order is part of the picture.
 */
#include <cmath>

#include "platform/render/art_kit.h"
#include "platform/render/sprite_families.h"

namespace pawline {

using namespace art;

void addBasicSprites(SpriteLibrary& library) {
    // Plain shapes, white so that the renderer's colour gives them their colour.
    library.add(
        {"circle", false, 1.0f, [](Painter& p, const SpriteArgs&) { p.fillCircle({}, 0.5f, Color{}); }});
    // The flag is true here and for "rounded", the two entries that read a.size; the entries drawn
    // in a fixed unit box pass false.
    library.add({"square", true, 1.0f,
                 [](Painter& p, const SpriteArgs& a) { p.fillRect({}, a.size * 0.5f, Color{}); }});
    library.add({"rounded", true, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     // The corner radius follows the shorter side, so a long box keeps straight
                     // edges: a 2 by 1 box has half sizes 1 and 0.5 and a radius of 0.175.
                     const Vec2 h = a.size * 0.5f;
                     p.fillRoundedRect({}, h, std::min(h.x, h.y) * 0.35f, Color{});
                 }});
    library.add({"triangle", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     p.fillTriangle({-0.5f, -0.45f}, {0.5f, -0.45f}, {0.0f, 0.45f}, Color{});
                 }});
    // The drawing's dot and the pointer: a soft ball with a rim.
    library.add({"dot", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     p.fillCircle({}, 0.5f, Color{0.1f, 0.1f, 0.12f, 1});
                     // The gradient ends in the rim's own colour, so the ball darkens towards the
                     // rim; its centre is moved up and left to look lit from there.
                     p.fillCircle({0.0f, 0.0f}, 0.4f,
                                  Paint::radial({-0.12f, 0.14f}, 0.5f, Color{0.35f, 0.35f, 0.4f, 1},
                                                Color{0.1f, 0.1f, 0.12f, 1}));
                 }});
    library.add({"pointer", false, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     // Runs from 0 to 1, which takes the halo's alpha from 0.25 to 0.40 while the
                     // ring and the core stay steady.
                     const float pulse = 0.5f + 0.5f * std::sin(a.time * loopRate(6.0f));
                     p.fillCircle({}, 0.5f, Color{1, 1, 1, 0.25f + 0.15f * pulse});
                     p.strokeCircle({}, 0.42f, 0.08f, Color{1, 1, 1, 0.9f});
                     p.fillCircle({}, 0.2f, Color{0.2f, 0.55f, 1.0f, 1});
                 }});

    // Particles: small, white or self-coloured, drawn in a unit box.
    library.add({"particle/dot", false, 1.0f,
                 [](Painter& p, const SpriteArgs&) { p.fillCircle({}, 0.5f, Color{}); }});
    library.add({"particle/soft", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     // The gradient's radius equals the disc's, so alpha reaches 0 just at the
                     // edge; a larger gradient radius would leave a visible rim.
                     p.fillCircle({}, 0.5f, Paint::radial({}, 0.5f, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
                 }});
    library.add({"particle/smoke", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     p.fillCircle({}, 0.5f, Paint::radial({}, 0.5f, Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0}));
                     // The second puff lies wholly inside the first (0.16 off centre plus radius
                     // 0.3 is below 0.5), making the smoke denser on one side without widening it.
                     p.fillCircle(
                         {0.12f, 0.1f}, 0.3f,
                         Paint::radial({0.12f, 0.1f}, 0.3f, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0}));
                 }});
    library.add({"particle/star", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     const auto pts = starPoints({}, 0.5f, 0.22f, 5);
                     p.fillStarShaped({}, pts, Color{});
                 }});
    library.add({"particle/spark", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     // An inner radius of 0.1 against the star's 0.22 gives thin rays.
                     const auto pts = starPoints({}, 0.5f, 0.1f, 4);
                     p.fillStarShaped({}, pts, Color{});
                 }});
    library.add({"particle/heart", false, 1.0f,
                 [](Painter& p, const SpriteArgs&) { p.fillPolygon(heartPoints({}, 0.5f), Color{}); }});
    library.add({"particle/confetti", false, 1.0f, [](Painter& p, const SpriteArgs& a) {
                     // A paper strip turning over: its width breathes as it flips.
                     const float flip = std::fabs(std::cos(a.time * loopRate(7.0f))) * 0.8f + 0.2f;
                     // flip stays between 0.2 and 1, so the half width runs from 0.1 to 0.5 and
                     // the strip never vanishes edge-on.
                     p.fillRect({}, {0.5f * flip, 0.28f}, Color{});
                 }});
    library.add({"particle/leaf", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     std::vector<Vec2> leaf;
                     // The upper edge, tip to tip: i = 8 gives t = pi / 2 and the point (0, 0.28).
                     for (int i = 0; i <= 16; ++i) {
                         const float t = static_cast<float>(i) / 16.0f * pi;
                         leaf.push_back({-0.5f + t / pi, std::sin(t) * 0.28f});
                     }
                     // The lower edge runs back from 15 to 1, leaving out both tips because the
                     // upper edge already holds them.
                     for (int i = 15; i > 0; --i) {
                         const float t = static_cast<float>(i) / 16.0f * pi;
                         leaf.push_back({-0.5f + t / pi, -std::sin(t) * 0.28f});
                     }
                     p.fillPolygon(leaf, Color{});
                     p.line({-0.45f, 0.0f}, {0.42f, 0.0f}, 0.05f, Color{0, 0, 0, 0.25f});
                 }});
    library.add({"particle/drop", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     p.fillCircle({0, -0.15f}, 0.3f, Color{});
                     // The base meets the circle's outline: at y = -0.02 the circle is about 0.27
                     // wide to each side, so the sides join without a step.
                     p.fillTriangle({-0.27f, -0.02f}, {0.27f, -0.02f}, {0.0f, 0.5f}, Color{});
                 }});
    library.add({"particle/bubble", false, 1.0f, [](Painter& p, const SpriteArgs&) {
                     p.fillCircle({}, 0.5f, Color{1, 1, 1, 0.25f});
                     p.strokeCircle({}, 0.45f, 0.08f, Color{});
                     p.fillEllipse({-0.18f, 0.18f}, {0.12f, 0.08f}, Color{1, 1, 1, 0.8f}, 0.7f);
                 }});
}

}  // namespace pawline
