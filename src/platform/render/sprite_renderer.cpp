/*
 * Draws one named library sprite at its game object: draw() folds pose, mirroring, object matrix
 * and view into one painter transform, then hands size, time, face and phase to the sprite
 * library.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/painter.h"

namespace pawline {

void SpriteRenderer::fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("sortingOrder", sortingOrder);
    v("size", size);
}

void SpriteRenderer::awake() {
    if (!SpriteLibrary::instance().contains(sprite)) {
        world().log().error("SpriteRenderer on '" + gameObject().path() + "': no sprite named '" + sprite +
                            "'");
    }
}

void SpriteRenderer::draw(Painter& painter, const WorldView& view) {
    // The right-hand factor acts first: the sprite is scaled and mirrored about its own origin,
    // then rotated, then offset. With flipX and a pose scale of 2, x is scaled by -2.
    const Affine local =
        Affine::translation(pose.offset) * Affine::rotation(pose.rotation) *
        Affine::scaling({pose.scale.x * (flipX ? -1.0f : 1.0f), pose.scale.y * (flipY ? -1.0f : 1.0f)});
    painter.save();
    painter.setTransform(view.worldToPixels * objectMatrix(gameObject()) * local);
    painter.setTint(multiply(color, pose.tint));
    SpriteArgs args;
    args.size = size;
    args.time = static_cast<float>(world().time().time);
    args.face = pose.face;
    // An order of 100 gives 3 * 0.37 = 1.11, so neighbouring objects get different phases.
    args.phase = static_cast<float>(gameObject().order() % 97) * 0.37f;
    SpriteLibrary::instance().draw(sprite, painter, args);
    painter.restore();
}

}  // namespace pawline
