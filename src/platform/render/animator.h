#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite_renderer.h"

namespace pawline {

/// The animation controller of a character: boolean parameters and triggers drive small procedural
/// animations of the sprites on its object and below it. The states:
///
/// - "idle": a gentle bob and breathing, blinking;
/// - "Hurt" (boolean): a hard shake that settles into a tremble, a hurt face, a red flash;
/// - "Love" (boolean): happy hops with a loving face;
/// - "worried", "weeping" (triggers): a worried face with a nervous shake, or tears, for a few seconds;
/// - "end" (trigger): a cheering bounce that lasts until the trigger "idle";
/// - "squash", "shake", "bounce" (triggers): one short squash, shake or hop.
///
/// Booleans win over triggers ("Hurt" over "Love"). Switching the component off freezes the sprites in
/// their rest pose. Unknown parameters are kept and shown in the state dump, with no motion.
class Animator : public ComponentOf<Animator> {
public:
    const char* typeName() const override { return "Animator"; }
    void fields(FieldVisitor& v) override;
    void update() override;
    void start() override;
    void onDisable() override;

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    /// Plays a state at once, as its trigger would.
    void play(const std::string& state) { setTrigger(state); }
    /// The state shown now ("idle", "Hurt", ...).
    const std::string& state() const { return state_; }
    /// Advances by dt seconds (update does this with the frame time).
    void advance(float dt);

    /// Height of the idle bob, as a fraction of the sprite's height.
    float bobHeight = 0.03f;
    /// Idle bobs per second.
    float bobSpeed = 1.1f;
    /// Motion strength of every state, 1 for the default.
    float intensity = 1.0f;
    /// Set in content: booleans switched on, and a trigger fired, when the component starts.
    std::vector<std::string> startBools;
    std::string startTrigger;

private:
    SpritePose poseFor(float spriteHeight) const;
    void enter(const std::string& state);
    void applyPose();

    std::map<std::string, bool> bools_;
    std::set<std::string> pendingTriggers_;
    std::string state_ = "idle";
    float stateTime_ = 0.0f;
    float time_ = 0.0f;
};

}  // namespace pawline
