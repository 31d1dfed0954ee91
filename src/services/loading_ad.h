#pragma once

#include "platform/core/component.h"

namespace pawline {

/// A loading cover that hides itself: each time it is shown it schedules its own hiding `time` seconds
/// later. Hiding it early does not cancel that call, and showing it twice schedules two.
class LoadingAD : public ComponentOf<LoadingAD> {
public:
    const char* typeName() const override { return "LoadingAD"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// Seconds the cover stays visible.
    int time = 2;
};

}  // namespace pawline
