#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"

namespace pawline {

class GameObject;
class World;
class Collider;

/// What a component learns when a contact begins: the other object is the one carrying the other body.
struct Collision {
    GameObject* otherObject = nullptr;  ///< the object that carries the other body
    Collider* otherCollider = nullptr;  ///< the other collider itself (may sit on a child of otherObject)
    Collider* ownCollider = nullptr;    ///< this side's collider
    Vec2 point;                         ///< a contact point in world units
    Vec2 normal;                        ///< from this side towards the other
    Vec2 relativeVelocity;              ///< other minus own, metres per second
};

/// A behaviour attached to a game object. The platform calls the hooks at fixed moments of the frame
/// (see World); a component overrides only those it needs. Components are owned by their object.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The type name used in content files and the state dump, e.g. "DrawingManager".
    virtual const char* typeName() const = 0;
    /// A deep copy of this component's fields, for instantiating templates.
    virtual std::shared_ptr<Component> clone() const = 0;
    /// Declares the fields that content files set and the state dump shows.
    virtual void fields(FieldVisitor&) {}

    // Lifecycle hooks.
    virtual void awake() {}        ///< once, when the object is first active in the world
    virtual void onEnable() {}     ///< each time the component becomes active and enabled
    virtual void start() {}        ///< once, before the first fixed step or update it takes part in
    virtual void update() {}       ///< every frame
    virtual void fixedUpdate() {}  ///< every fixed step, before the physics step
    virtual void lateUpdate() {}   ///< every frame, after updates, delayed calls, sequences and tweens
    virtual void onDisable() {}    ///< each time it stops being active and enabled
    virtual void onDestroy() {}    ///< once, when destroyed (after onDisable)
    virtual void onCollisionEnter(const Collision&) {}  ///< a contact with another body began
    /// The last touch of a pair of colliders ended (only otherObject and the colliders are set).
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}  ///< a collider entered one of this object's triggers
    virtual void onTapped() {}  ///< the pointer was pressed and released over this object's collider

    GameObject& gameObject() const { return *object_; }
    /// The world the object lives in; only valid for objects in the world, not for templates.
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    /// Removed, or its object destroyed; it takes no further part in the frame.
    bool destroyed() const { return destroyed_; }

    /// Calls fn after delay seconds of scaled time; the call survives hiding the object and is dropped
    /// when the component is destroyed. The name lets cancelInvoke and isInvoking find it.
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    /// Calls fn after delay seconds, then every rate seconds.
    void invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    /// Runs a timed sequence; it stops when the object is hidden or the component destroyed.
    void startSequence(Sequence sequence);
    void stopAllSequences();

private:
    friend class GameObject;
    friend class World;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< onEnable ran and onDisable has not run since
    bool destroyed_ = false;
    uint64_t order_ = 0;  ///< creation order in the world, for update order
};

/// Base for concrete components: supplies clone() through the copy constructor.
template <class T>
class ComponentOf : public Component {
public:
    std::shared_ptr<Component> clone() const override {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }
};

}  // namespace pawline
