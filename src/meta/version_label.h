#pragma once

#include <string>

#include "platform/core/component.h"

namespace pawline {

/// Shows the game's version in the text on its own object (the settings card's foot), so a player can
/// say which version they have in a bug report: `prefix` followed by the version ("VERSION 1.1.0").
class VersionLabel : public ComponentOf<VersionLabel> {
public:
    const char* typeName() const override { return "VersionLabel"; }
    void fields(FieldVisitor& v) override;
    void start() override;

    std::string prefix = "VERSION ";
};

}  // namespace pawline
