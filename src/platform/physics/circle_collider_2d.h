#pragma once

#include "platform/physics/collider.h"

namespace pawline {

/// A circle of the given radius around the offset. The radius grows with the object's larger scale axis.
class CircleCollider2D : public Collider {
public:
    const char* typeName() const override { return "CircleCollider2D"; }
    std::shared_ptr<Component> clone() const override { return std::make_shared<CircleCollider2D>(*this); }
    void fields(FieldVisitor& v) override;
    const char* kind() const override { return "circle"; }

    /// World units, before scale.
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void buildShapes(const Affine2D& toBody, ColliderShapes& out) override;

private:
    float radius_ = 0.5f;
};

}  // namespace pawline
