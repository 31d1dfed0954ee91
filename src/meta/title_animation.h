#pragma once

#include "platform/core/component.h"

namespace pawline {

/// Pops the letters of a title one after another (its children, in order), then rests repeatTime seconds
/// and starts again; reverse pops from the last letter to the first. Starts afresh each time it is shown.
class TitleAnimation : public ComponentOf<TitleAnimation> {
public:
    const char* typeName() const override { return "TitleAnimation"; }
    void fields(FieldVisitor& v) override;
    void onEnable() override;

    /// Letters still to pop (reverse), or the letter count (forward).
    int size = 0;
    /// The letter popping (forward).
    int counter = 0;
    /// Seconds of rest between two passes.
    float repeatTime = 2.0f;
    bool reverse = false;

private:
    Sequence forward();
    Sequence backward();
    /// Starts a half-second scale of one letter to the given size.
    void scaleLetter(int letter, float to);
    int letterCount() const;
};

}  // namespace pawline
