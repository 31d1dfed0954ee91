#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_time.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefab.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/system.h"

namespace pawline {

/// Builds a scene's objects into the world. Returns false and fills error when the scene cannot be built.
using SceneBuilder = std::function<bool(World&, const std::string& sceneName, std::string& error)>;

/// The running game: every live object (the scene's and the persistent ones), the frame loop, the clock,
/// the random source, the log, delayed calls, sequences, the scene table and the platform systems.
///
/// One frame (World::frame) runs: a requested scene change; input; Start of new components; the fixed
/// steps (FixedUpdate, physics, reports, sequences waiting for the step); Update; delayed calls;
/// sequences; tweens; LateUpdate; rendering; sequences waiting for the end of the frame; destruction.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Objects.
    /// A new empty object, active, at the origin; a root unless parent is given.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    /// A deep copy of a template or of a world object and its subtree, named as the source followed by
    /// "(Clone)". References inside the source tree point into the copy. Hooks run at once.
    GameObject& instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    /// Removes the object and its subtree at the end of the frame: onDisable, then onDestroy, on each.
    void destroy(GameObject& object);
    /// Keeps a root object (and its subtree) across scene changes.
    void dontDestroyOnLoad(GameObject& object);

    /// While loading, objects and components are created without hooks; endLoading runs awake and
    /// onEnable on everything created since beginLoading, in creation order. Nested calls are allowed.
    void beginLoading();
    void endLoading();

    /// The first active, not destroyed object with this name, in creation order.
    GameObject* find(const std::string& name) const;
    /// An object by path from a root ("Canvas/Panel/Button"), active or not.
    GameObject* findByPath(const std::string& path) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    /// The active object tagged "MainCamera".
    GameObject* mainCamera() const { return findWithTag("MainCamera"); }
    /// Every live component of type T (or derived from it), in the order of their objects' creation and
    /// then of the components on each object.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& c : componentsOfType<T>()) {
            if (visible(c, includeInactive)) out.push_back(static_cast<T*>(c.cast));
        }
        return out;
    }
    template <class T>
    T* findObjectOfType() const {
        for (const TypedComponent& c : componentsOfType<T>()) {
            if (visible(c, false)) return static_cast<T*>(c.cast);
        }
        return nullptr;
    }
    /// Every live object, in creation order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::shared_ptr<GameObject> shared(GameObject& object) const { return object.shared_from_this(); }

    // Scenes.
    /// The build table: index i is the scene with name names[i].
    void setSceneTable(std::vector<std::string> names) { sceneNames_ = std::move(names); }
    const std::vector<std::string>& sceneTable() const { return sceneNames_; }
    void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    /// Loads the scene at the start of the next frame. Unknown names are logged and ignored.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    /// Builds the scene at once (the runner's first scene). False with error on failure.
    bool loadSceneNow(const std::string& name, std::string& error);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const;
    int sceneIndexOf(const std::string& name) const;

    // The frame.
    /// Runs one frame of unscaledSeconds wall time.
    void frame(float unscaledSeconds);
    /// Wall seconds spent in each part of the frame, summed while `enabled` (for benchmarks; off, it costs
    /// one test per part).
    struct Profile {
        bool enabled = false;
        double fixedUpdates = 0.0;  ///< components' FixedUpdate
        double fixedSystems = 0.0;  ///< the systems' fixed step: physics and its reports
        double updates = 0.0;       ///< components' Update and LateUpdate
        double frames = 0.0;        ///< whole frames, everything included
    };
    Profile& profile() { return profile_; }
    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }

    // Systems and services.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        for (auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    /// A platform service that is not part of the frame (the store, the app services), owned by the world.
    template <class T>
    void setService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Scheduler, used through Component.
    void invoke(Component& owner, const std::string& name, float delay, float rate, std::function<void()> fn);
    void cancelInvoke(const Component& owner, const std::string* name);
    bool isInvoking(const Component& owner, const std::string& name) const;
    void startSequence(Component& owner, Sequence sequence);
    void stopSequences(const Component& owner);
    size_t runningSequenceCount() const;

private:
    friend class GameObject;
    friend class Component;

    /// A component with the pointer its lookup's type casts it to (a base class may sit at an offset).
    struct TypedComponent {
        Component* component;
        void* cast;
    };
    /// Lookups by type ask every frame (the event system, the canvases): the world keeps, for each type
    /// asked for, the list of its components, and builds it again only after components came or went.
    struct TypeIndex {
        uint64_t version = 0;
        std::vector<TypedComponent> components;
    };
    template <class T>
    const std::vector<TypedComponent>& componentsOfType() const {
        TypeIndex& index = typeIndex_[std::type_index(typeid(T))];
        if (index.version != componentsVersion_) {
            index.components.clear();
            for (auto& o : objects_) {
                for (auto& c : o->components_) {
                    if (auto* t = dynamic_cast<T*>(c.get())) index.components.push_back({c.get(), t});
                }
            }
            index.version = componentsVersion_;
        }
        return index.components;
    }
    static bool visible(const TypedComponent& c, bool includeInactive) {
        const Component& component = *c.component;
        const GameObject& object = *component.object_;
        return !component.destroyed_ && !object.destroyed_ && (includeInactive || object.activeInHierarchy_);
    }
    /// Marks every type list out of date: a component was attached, or components or objects were freed.
    void componentsChanged() { ++componentsVersion_; }

    struct Invocation {
        std::weak_ptr<Component> owner;
        const Component* ownerKey = nullptr;  ///< the owner, for the index by owner
        std::string name;
        double due = 0.0;
        float rate = -1.0f;  ///< repeat interval; negative for a single call
        uint64_t order = 0;
        std::function<void()> fn;
    };
    struct Running {
        std::weak_ptr<Component> owner;
        const GameObject* object = nullptr;
        Sequence::Handle handle;
        uint64_t frame = 0;      ///< first frame in which it may resume
        uint64_t fixedStep = 0;  ///< fixed steps completed when it last suspended
        bool cancelled = false;
    };

    void registerObject(const std::shared_ptr<GameObject>& object);
    void registerComponent(Component& component);
    void componentAttached(Component& component);
    /// Runs awake and onEnable for an object's components when it is (or becomes) active.
    void activateComponents(GameObject& object);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void objectActivated(GameObject& object);
    void objectDeactivated(GameObject& object);
    void runPendingStarts();
    void runFixedSteps();
    void runInvocations();
    /// Removes the calls pred picks, keeping the index by owner in step.
    template <class Pred>
    void eraseInvocations(Pred pred);
    void forgetInvocation(const Invocation& i);
    void resumeSequences(WaitKind kind);
    void resume(Running& r);
    void destroyPending();
    void destroyNow(GameObject& object);
    void applySceneChange();
    void unloadScene();
    GameObject& copyTree(const GameObject& source, GameObject* parent);

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> removedComponents_;
    std::vector<Invocation> invocations_;  ///< in the order they were asked for
    /// The names of each owner's pending calls (with repeats), so isInvoking does not scan every call.
    std::unordered_map<const Component*, std::vector<std::string>> invocationNames_;
    mutable std::unordered_map<std::type_index, TypeIndex> typeIndex_;
    uint64_t componentsVersion_ = 1;
    std::vector<Running> sequences_;
    int loadingDepth_ = 0;
    std::vector<std::weak_ptr<GameObject>> loadedObjects_;
    uint64_t nextObjectOrder_ = 1;
    uint64_t nextComponentOrder_ = 1;
    uint64_t nextInvocationOrder_ = 1;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;

    std::vector<std::string> sceneNames_;
    SceneBuilder sceneBuilder_;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneChangeRequested_ = false;

    FrameTime time_;
    Profile profile_;
    Random random_;
    Log log_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace pawline
