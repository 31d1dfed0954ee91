#pragma once

#include <functional>

#include "common/audio_manager.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace pawline {

class Component;
class GameObject;

/// The first steps of a crush, shared by enemies, the good character and bombs: the own collider goes
/// off, the main camera (remembered in `camera`) shakes for 0.4 s, the clip plays and a heavy haptic cue
/// follows; `between` runs after the clip and before the cue.
void crushSteps(Component& self, Ref<GameObject>& camera, const AudioManager::Clip& (*clip)(AudioManager&),
                const std::function<void()>& between = {});

/// Creates an effect from a template at a world position (nothing for an unset template).
void spawnEffect(Component& self, const AssetRef<Prefab>& effect, Vec3 position);

/// The body and wheel of a stroke's holder: the parent of `line` when it carries both, for the spin
/// turns of line-reverse levels.
struct SpinHolder {
    class Rigidbody2D* body = nullptr;
    class Wheel* wheel = nullptr;
};
SpinHolder spinHolderOf(GameObject& line);
/// Stops the holder and turns it the other way with a torque of `torque` (counter-clockwise first when it
/// last turned clockwise).
void reverseSpin(const SpinHolder& holder, float torque);

}  // namespace pawline
