/*
 * Writes the prefix and the application's version once, at start; without a text component, an
 * application service or a version, any existing text stays as it was.
 */
#include "meta/version_label.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/application.h"
#include "platform/ui/ui_text.h"

namespace pawline {

void VersionLabel::fields(FieldVisitor& v) {
    v("prefix", prefix);
}

void VersionLabel::start() {
    auto* text = gameObject().getComponent<UIText>();
    const auto* app = world().service<Application>();
    if (text && app && !app->version().empty()) text->text = prefix + app->version();
}

}  // namespace pawline
