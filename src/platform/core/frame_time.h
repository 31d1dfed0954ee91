#pragma once

#include <cstdint>

namespace pawline {

/// The clock of the world. Scaled values follow timeScale; during a fixed step deltaTime is the step.
struct FrameTime {
    static constexpr float defaultFixedStep = 0.02f;
    /// At most this much scaled time is simulated per frame, so a long stall does not spiral.
    static constexpr float maxStepTimePerFrame = 0.333f;

    float timeScale = 1.0f;
    float fixedDeltaTime = defaultFixedStep;
    int targetFrameRate = 60;

    float deltaTime = 0.0f;          ///< seconds of this frame (or of the fixed step inside one), scaled
    float unscaledDeltaTime = 0.0f;  ///< seconds of this frame, unscaled
    double time = 0.0;               ///< scaled seconds since the world started
    double unscaledTime = 0.0;
    double fixedTime = 0.0;       ///< scaled time of the last fixed step
    uint64_t frameCount = 0;      ///< frames completed before this one
    uint64_t fixedStepCount = 0;  ///< physics steps completed
    bool inFixedStep = false;
};

}  // namespace pawline
