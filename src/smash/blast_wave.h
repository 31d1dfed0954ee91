#pragma once

#include "platform/core/component.h"

namespace pawline {

/// The push of a bomb's blast: the circle collider on its object swells from startRadius to endRadius
/// over `duration` seconds and then goes off, so what stands close by is hit once (the blast object is
/// tagged "Spike" in its template, which crushes enemies and the good character). The whole object is
/// removed after `lifeTime` seconds.
class BlastWave : public ComponentOf<BlastWave> {
public:
    const char* typeName() const override { return "BlastWave"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    float startRadius = 0.3f;
    float endRadius = 1.6f;
    float duration = 0.12f;
    float lifeTime = 1.2f;

private:
    float elapsed_ = 0.0f;
};

}  // namespace pawline
