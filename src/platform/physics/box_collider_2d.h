#pragma once

#include "platform/physics/collider.h"

namespace pawline {

/// A rectangle of the given size centred on the offset, in the object's local axes.
class BoxCollider2D : public Collider {
public:
    const char* typeName() const override { return "BoxCollider2D"; }
    std::shared_ptr<Component> clone() const override { return std::make_shared<BoxCollider2D>(*this); }
    void fields(FieldVisitor& v) override;
    const char* kind() const override { return "box"; }

    /// Width and height in world units, before scale.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    void buildShapes(const Affine2D& toBody, ColliderShapes& out) override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace pawline
