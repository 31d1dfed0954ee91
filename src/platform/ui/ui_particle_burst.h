#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/render/particle_simulation.h"
#include "platform/ui/ui_graphic.h"

namespace pawline {

/// A one-shot burst of particles over the UI, from the object's position: "confetti" (paper strips
/// tumbling down), "leaves" (green leaves swirling), "stars", "hearts" or "coins". play() starts a burst;
/// it is playing until its last particle has gone. Sizes and speeds are in canvas units.
class UIParticleBurst : public ComponentOf<UIParticleBurst>, public UiGraphic {
public:
    const char* typeName() const override { return "UIParticleBurst"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

    void drawUi(Painter& painter, const UiContext& context) override;
    bool catchesPointer() const override { return false; }

    void play();
    void stop() { simulation_.clear(); }
    bool isPlaying() const { return simulation_.count() > 0; }
    size_t particleCount() const { return simulation_.count(); }
    /// Advances by dt seconds (update does this with the frame time).
    void simulate(float dt) { simulation_.step(dt, settings_); }

    std::string style = "confetti";
    int count = 60;
    float size = 1.0f;   ///< scales the style's particle size
    float speed = 1.0f;  ///< scales the style's speed
    bool playOnEnable = false;

private:
    void configure();

    ParticleSimulation simulation_;
    ParticleSettings settings_;
    std::string sprite_;
    Random random_;
    int plays_ = 0;
};

}  // namespace pawline
