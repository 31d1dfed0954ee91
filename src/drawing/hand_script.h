#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace pawline {

class GameObject;
class LineRenderer;

/// Registers the tutorial hand, so that the first finished stroke can hide it.
class HandScript : public ComponentOf<HandScript> {
public:
    /// The hand registered most recently; emptied when a finished stroke hides it.
    static Ref<GameObject> Hand;

    const char* typeName() const override { return "HandScript"; }
    void awake() override;
};

/// The tutorial hand's trail: while the hand moves along the path to draw (its animation), a line
/// follows it, wiped back to where the hand started every repeatTime seconds so the gesture repeats.
/// Switched off, it switches on the next hint.
class AssistanceHand : public ComponentOf<AssistanceHand> {
public:
    const char* typeName() const override { return "AssistanceHand"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    /// At the end of this frame, extends the trail to the hand when it has moved more than 0.1.
    Sequence DrawLine();
    /// Wipes the trail every repeatTime seconds, for as long as the hand is on.
    Sequence ResetLineRepeatedly();
    /// The trail back to its single start point.
    void ResetLine();

    Ref<LineRenderer> line;
    float repeatTime = 1.0f;
    Vec3 startPosition;
    Ref<GameObject> nextActive;
};

/// Moves the tutorial hand along its path to draw, over and over: from the first point to the last at
/// `duration` seconds, then it rests at the end until its trail is wiped (or for `rest` seconds
/// without a trail) and starts again, so the hand and its trail repeat together. The points are relative
/// to where the hand was placed in the level.
class HandPath : public ComponentOf<HandPath> {
public:
    const char* typeName() const override { return "HandPath"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    /// The path, relative to the hand's place in the level.
    std::vector<Vec2> points;
    /// Seconds from the first point to the last; with `rest`, one cycle of the trail's repeatTime.
    float duration = 1.0f;
    float rest = 0.35f;
    float elapsed = 0.0f;

private:
    Vec3 origin_;
    void place();
};

}  // namespace pawline
