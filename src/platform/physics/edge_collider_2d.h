#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace pawline {

/// An open line through its points, solid on both sides (a run of two-sided Box2D edges, not a Box2D
/// chain, which collides on one side only). Points closer than box2d::minVertexSpacing to the previous
/// one are skipped; fewer than two usable points make no shape. At most contentLimits::maxColliderPoints
/// points are used.
class EdgeCollider2D : public Collider {
public:
    EdgeCollider2D();
    const char* typeName() const override { return "EdgeCollider2D"; }
    std::shared_ptr<Component> clone() const override { return std::make_shared<EdgeCollider2D>(*this); }
    void fields(FieldVisitor& v) override;
    const char* kind() const override { return "edge"; }

    /// In the object's local coordinates.
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

protected:
    void buildShapes(const Affine2D& toBody, ColliderShapes& out) override;

private:
    std::vector<Vec2> points_;
};

}  // namespace pawline
