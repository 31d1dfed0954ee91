#pragma once

namespace pawline {

class World;

/// A platform service that takes part in the frame: physics, input, tweens, rendering, audio.
/// The world calls the hooks in the order the systems were added.
class System {
public:
    virtual ~System() = default;

    /// Frame step 2: sample input.
    virtual void beginFrame(World&) {}
    /// Frame step 4, after FixedUpdate of every component: step the simulation and deliver its reports.
    virtual void fixedStep(World&, float) {}
    /// Frame step 5, after updates, delayed calls and sequences, before LateUpdate (tweens run here).
    virtual void afterUpdate(World&, float) {}
    /// Frame step 6.
    virtual void render(World&) {}
    /// Just before a scene's objects are destroyed for a scene change (tweens stop here).
    virtual void sceneUnloading(World&) {}
    /// After a scene's objects are gone, before the next scene's are made.
    virtual void sceneUnloaded(World&) {}
    /// After a scene's objects are made and awake, before its first frame: what the scene will need soon
    /// (its pictures, its sounds) is made here, so its first frames do not pay for it.
    virtual void sceneLoaded(World&) {}
};

}  // namespace pawline
