#pragma once

#include "platform/input/input.h"

namespace pawline {

/// The tap lookup through the physics layer: the collider at a world point on the default query layers.
TapHitTest physicsTapHitTest();

}  // namespace pawline
