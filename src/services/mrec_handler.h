#pragma once

#include "platform/core/component.h"

namespace pawline {

/// A medium-rectangle placement: the medium rectangle shows while the panel carrying this is visible.
/// Without an AdsManager (a panel shown before it exists) it does nothing.
class MRECHandler : public ComponentOf<MRECHandler> {
public:
    const char* typeName() const override { return "MRECHandler"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace pawline
