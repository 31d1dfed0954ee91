/*
 * Runs a small state machine and turns its state into procedural sprite poses. Bools and triggers
 * are only recorded when set; each update() lets advance() choose the state, then applyPose()
 * gives every child sprite a pose fitted to its height. time_ runs on across states and drives the
 * steady oscillations, while stateTime_ restarts on entry and drives fades and one-shot moves.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {

namespace {

// How long a trigger's state lasts before the character settles back to idle; "end" waits for "idle".
float durationOf(const std::string& state) {
    if (state == "worried") return 2.4f;
    if (state == "weeping") return 3.0f;
    if (state == "squash") return 0.35f;
    if (state == "shake") return 0.5f;
    if (state == "bounce") return 0.5f;
    // Negative means no time limit, which advance() recognises by testing for a length above 0.
    return -1.0f;
}

// These states restart when triggered again, and only these are ended by an "idle" trigger.
bool isTriggerState(const std::string& s) {
    return s == "worried" || s == "weeping" || s == "end" || s == "squash" || s == "shake" || s == "bounce";
}

// A hop: 0 on the ground, 1 at the top, once per period.
float hop(float t, float period) {
    // Phase runs from 0 to 1, giving half a sine wave: with a period of 0.7, t = 0.35 gives phase
    // 0.5 and height 1.
    const float phase = std::fmod(t, period) / period;
    return std::sin(phase * pi);
}

}  // namespace

void Animator::fields(FieldVisitor& v) {
    v("bobHeight", bobHeight);
    v("bobSpeed", bobSpeed);
    v("intensity", intensity);
    v("startBools", startBools);
    v("startTrigger", startTrigger);
    v.readOnly("state", state_);
    std::string params;
    for (auto& [name, value] : bools_)
        params += (params.empty() ? "" : " ") + name + "=" + (value ? "true" : "false");
    v.readOnly("parameters", params);
}

void Animator::start() {
    for (const std::string& name : startBools) setBool(name, true);
    if (!startTrigger.empty()) setTrigger(startTrigger);
}

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Only queued until the next advance(), so resetTrigger() can still cancel it before then.
void Animator::setTrigger(const std::string& name) {
    pendingTriggers_.insert(name);
}

void Animator::resetTrigger(const std::string& name) {
    pendingTriggers_.erase(name);
}

// advance() enters "Hurt" or "Love" again on each call while its bool is set. Without this return
// stateTime_ would stay at 0 and the opening jolt of "Hurt" would never fade.
void Animator::enter(const std::string& state) {
    if (state == state_ && !isTriggerState(state)) return;
    state_ = state;
    stateTime_ = 0.0f;
}

void Animator::advance(float dt) {
    time_ += dt;
    stateTime_ += dt;
    // Triggers are consumed as they are seen; the last one asked for wins.
    for (const std::string& trigger : pendingTriggers_) {
        if (trigger == "idle") {
            if (isTriggerState(state_)) enter("idle");
        } else if (isTriggerState(trigger)) {
            enter(trigger);
        }
    }
    // Names that match no state are dropped here too, not kept for later.
    pendingTriggers_.clear();
    const float length = durationOf(state_);
    if (length > 0.0f && stateTime_ >= length) enter("idle");
    // Checked last, so a held bool overrides a trigger or timeout from the same call, and "Hurt"
    // beats "Love". Once both are false the state falls back to idle.
    if (getBool("Hurt")) {
        enter("Hurt");
    } else if (getBool("Love")) {
        enter("Love");
    } else if (state_ == "Hurt" || state_ == "Love") {
        enter("idle");
    }
}

// Offsets are multiplied by h, so tall and short sprites move in proportion to their size.
SpritePose Animator::poseFor(float h) const {
    SpritePose pose;
    const float k = intensity;
    const float t = stateTime_;
    // Squash and stretch keep the feet on the ground: the sprite is scaled about its bottom.
    auto squash = [&](float amount) {
        // With amount 0.1 and h = 2 the height shrinks by 0.2, 0.1 at each end, so the sprite
        // drops 0.1. The offset is subtracted, so a branch must assign offset.y before calling
        // squash; a negative amount stretches.
        pose.scale = {1.0f + amount * 0.6f, 1.0f - amount};
        pose.offset.y -= amount * h * 0.5f;
    };
    if (state_ == "Hurt") {
        // The jolt fades from 0.09 at t = 0 through 0.05 at 0.3 to 0.01 at 0.6, then a faint 0.008
        // tremble remains.
        const float strength = t < 0.6f ? (1.0f - t / 0.6f) * 0.08f + 0.01f : 0.008f;
        pose.offset.x = std::sin(time_ * 55.0f) * strength * h * k;
        pose.rotation = std::sin(time_ * 31.0f) * strength * 1.5f * k;
        squash(0.06f * k);
        // A flash of 1 is the untinted colour and 0 cuts green and blue to 0.55; after 0.45 s the
        // tint stays off.
        const float flash = t < 0.45f ? 0.5f + 0.5f * std::cos(t * 28.0f) : 1.0f;
        pose.tint = {1.0f, 0.55f + 0.45f * flash, 0.55f + 0.45f * flash, 1.0f};
        pose.face = Face::hurt;
    } else if (state_ == "Love") {
        pose.offset.y = hop(time_, 0.7f) * 0.12f * h * k;
        pose.rotation = std::sin(time_ * 4.0f) * 0.06f * k;
        pose.face = Face::love;
    } else if (state_ == "worried") {
        pose.offset.x = std::sin(time_ * 38.0f) * 0.015f * h * k;
        squash((0.03f + 0.02f * std::sin(time_ * 9.0f)) * k);
        pose.face = Face::worried;
    } else if (state_ == "weeping") {
        squash((0.04f + 0.03f * std::sin(time_ * 5.0f)) * k);
        pose.rotation = std::sin(time_ * 2.5f) * 0.04f * k;
        pose.face = Face::weeping;
    } else if (state_ == "end") {
        const float up = hop(time_, 0.55f);
        pose.offset.y = up * 0.15f * h * k;
        // Flattens near the ground, by 0.09 at up = 0, and stretches in the air, by 0.05 at the
        // top, both before intensity.
        squash((up < 0.15f ? (0.15f - up) * 0.6f : -up * 0.05f) * k);
        pose.rotation = std::sin(time_ * 6.0f) * 0.08f * k;
        pose.face = Face::happy;
    } else if (state_ == "squash") {
        // The half sine is back at 0 at 0.35 s, the length durationOf() gives, so idle takes over
        // without a jump in scale. "shake" and "bounce" end at their 0.5 s in the same way; change
        // both places together.
        squash(std::sin(clamp01(t / 0.35f) * pi) * 0.18f * k);
    } else if (state_ == "shake") {
        pose.offset.x = std::sin(t * 60.0f) * (1.0f - clamp01(t / 0.5f)) * 0.08f * h * k;
    } else if (state_ == "bounce") {
        pose.offset.y = std::sin(clamp01(t / 0.5f) * pi) * 0.2f * h * k;
    } else {
        // Idle and any unnamed state bob here, bobSpeed times a second. The wave is remapped from
        // -1..1 to 0..1 so the lift does not go below the ground, and the sprite is flattest at
        // the lowest point.
        const float wave = std::sin(time_ * bobSpeed * 2.0f * pi);
        pose.offset.y = (wave * 0.5f + 0.5f) * bobHeight * h * k;
        squash(-wave * bobHeight * 0.5f * k);
    }
    return pose;
}

void Animator::applyPose() {
    for (SpriteRenderer* sprite : gameObject().getComponentsInChildren<SpriteRenderer>()) {
        sprite->pose = poseFor(sprite->size.y);
    }
}

void Animator::update() {
    advance(world().time().deltaTime);
    applyPose();
}

// Resets the poses so sprites are not left frozen in mid-motion; the state and bools are kept.
void Animator::onDisable() {
    for (SpriteRenderer* sprite : gameObject().getComponentsInChildren<SpriteRenderer>(true))
        sprite->pose = {};
}

}  // namespace pawline
