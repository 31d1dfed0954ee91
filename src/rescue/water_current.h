#pragma once

#include <memory>

#include "platform/core/component.h"

namespace pawline {

class PhysicsMaterial2D;

/// A river: water that carries the line. The water holds a drawn line up like a raft, and while the line
/// lies on it the current pulls it along at `drift` units a second (positive is to the right), taking
/// over its sideways speed at `grip` per second, so a raft starts slowly and comes to the current's
/// speed. The current's surface is slick to the line, so only the current moves a raft and a bank or a
/// rock stops it. Dogs and bees that touch the water still drown.
class WaterCurrent : public ComponentOf<WaterCurrent> {
public:
    const char* typeName() const override { return "WaterCurrent"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    float drift = 0.0f;
    float grip = 2.5f;
    /// How far above the surface a line's outline still counts as lying on the water.
    float reach = 0.3f;
    /// Lines the current carries now, for the state dump.
    int carried = 0;

private:
    std::shared_ptr<PhysicsMaterial2D> slick_;
};

}  // namespace pawline
