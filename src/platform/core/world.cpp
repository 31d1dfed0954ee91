/*
 * Holds the objects, components, scenes, delayed calls and sequences of a running game and drives
 * them one frame at a time. A frame applies a requested scene change, advances the clock, then
 * runs starts, fixed steps, updates, delayed calls, sequences, late updates and rendering.
 * Destroying sets flags at once, which the loops check, while the memory is kept until
 * destroyPending at the end of the frame, so plain pointers stay usable in between. Loading
 * brackets hold back awake and onEnable until a whole tree or scene is built.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/core/object_copier.h"

namespace pawline {

namespace {

// Lists a parent before its children, depth first. Callers take the whole list before running
// hooks, since a hook may change the hierarchy.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children()) collectSubtree(*child, out);
}

}  // namespace

World::World() = default;

World::~World() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->parent()) roots.push_back(o.get());
    }
    // The trees get their onDisable and onDestroy hooks while the lists and systems still exist.
    // The coroutines are then destroyed by hand, because startSequence took them out of their
    // Sequence with release().
    for (GameObject* root : roots) destroyNow(*root);
    for (auto& r : sequences_) {
        if (r.handle) r.handle.destroy();
    }
    sequences_.clear();
    invocations_.clear();
    invocationNames_.clear();
    objects_.clear();
    components_.clear();
    systems_.clear();
}

// ---- objects ----

void World::registerObject(const std::shared_ptr<GameObject>& object) {
    object->world_ = this;
    object->order_ = nextObjectOrder_++;
    objects_.push_back(object);
    // Remembered so that endLoading can wake objects in creation order; the weak reference does
    // not keep one alive that goes away before then.
    if (loadingDepth_ > 0) loadedObjects_.push_back(object);
}

GameObject& World::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(name);
    registerObject(object);
    if (parent) object->setParent(parent, false);
    return *object;
}

void World::componentAttached(Component& component) {
    component.order_ = nextComponentOrder_++;
    componentsChanged();
    components_.push_back(component.shared_from_this());
    // While loading, nothing is enabled here: endLoading does it once everything is built.
    // Otherwise awake and onEnable run before this returns.
    if (loadingDepth_ == 0 && component.object_->activeInHierarchy()) enableComponent(component);
}

void World::beginLoading() {
    ++loadingDepth_;
}

void World::endLoading() {
    // Brackets nest and only the outermost end wakes anything: an instantiate inside a scene
    // builder goes from 2 to 1 and returns, and the scene's own end goes from 1 to 0. An end
    // without a begin is ignored.
    if (loadingDepth_ == 0 || --loadingDepth_ > 0) return;
    std::vector<std::weak_ptr<GameObject>> loaded;
    // Swapped out first, because the hooks below run at depth 0 and may instantiate more, which
    // fills loadedObjects_ again during the walk.
    loaded.swap(loadedObjects_);
    for (auto& weak : loaded) {
        auto object = weak.lock();
        if (object && !object->destroyed_ && object->activeInHierarchy_) activateComponents(*object);
    }
}

GameObject& World::copyTree(const GameObject& source, GameObject* parent) {
    return copyObjectTree(source, parent, [this](const std::string& name, GameObject* p) -> GameObject& {
        return createObject(name, p);
    });
}

GameObject& World::instantiate(const GameObject& source, GameObject* parent) {
    beginLoading();
    GameObject& root = copyTree(source, parent);
    root.setName(source.name() + "(Clone)");
    endLoading();
    return root;
}

GameObject& World::instantiate(const Prefab& prefab, GameObject* parent) {
    return instantiate(*prefab.root(), parent);
}

// Repeats the steps of the plain instantiate instead of calling it, because the pose must be set
// before endLoading: awake and onEnable then already see the object in its place. Position and
// rotation are world values, even under a parent.
GameObject& World::instantiate(const Prefab& prefab, Vec3 position, float rotation, GameObject* parent) {
    beginLoading();
    GameObject& root = copyTree(*prefab.root(), parent);
    root.setName(prefab.root()->name() + "(Clone)");
    root.setPosition(position);
    root.setRotation(rotation);
    endLoading();
    return root;
}

void World::destroy(GameObject& object) {
    // A second call for the object, or for a descendant flagged along with it, ends here, so a
    // tree is queued once. An object of a template has no world and is refused too.
    if (object.destroyed_ || object.world_ != this) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) o->destroyed_ = true;
    destroyQueue_.push_back(&object);
}

void World::dontDestroyOnLoad(GameObject& object) {
    // unloadScene looks at the flag on roots only, so it is set there, and the whole tree around
    // the object survives.
    object.root()->persistent_ = true;
}

GameObject* World::find(const std::string& name) const {
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

// Splits at the first slash: "Panel/Button" looks for a root "Panel" and then for "Button" below
// it. When several roots share the name, one without the rest of the path is passed over and the
// next is tried. Unlike find, a hidden root counts.
GameObject* World::findByPath(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->parent_ || o->name_ != rootName) continue;
        if (slash == std::string::npos) return o.get();
        if (GameObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

// ---- component lifecycle ----

void World::activateComponents(GameObject& object) {
    // Hooks may add components; walk a copy.
    const auto components = object.components_;
    for (auto& c : components) {
        // Asked again for each component, since the hook before it may have hidden or destroyed
        // the object.
        if (c->destroyed_ || !object.activeInHierarchy_ || object.destroyed_) continue;
        enableComponent(*c);
    }
}

void World::enableComponent(Component& c) {
    // The flag is set before the call, so an enable from inside awake cannot run it twice. A
    // component with enabled_ off still gets its awake.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Tested after awake, which may have switched the component off or hidden its object.
    // enabledCalled_ pairs the hooks: onEnable does not repeat without an onDisable between, and
    // onDisable needs an earlier onEnable.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        c.onEnable();
        // start waits for runPendingStarts. A component switched off and on before then is queued
        // twice; started_ filters the second entry there.
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void World::objectActivated(GameObject& object) {
    if (loadingDepth_ > 0) return;
    activateComponents(object);
}

void World::objectDeactivated(GameObject& object) {
    // Runs even while loading. Showing the object again does not revive its sequences, as nothing
    // clears the mark.
    for (auto& r : sequences_) {
        if (r.object == &object) r.cancelled = true;
    }
    if (loadingDepth_ > 0) return;
    const auto components = object.components_;
    for (auto& c : components) disableComponent(*c);
}

void World::runPendingStarts() {
    // A start may enable further components, which queue themselves; they are started in another
    // round of the same call. The swap keeps those additions out of the batch being walked.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A component disabled before its start is dropped here and queued again by its next
            // onEnable.
            if (c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// ---- destruction ----

void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) o->destroyed_ = true;
    // Every onDisable of the subtree runs before the first onDestroy, so an onDestroy hook finds
    // the whole tree flagged and disabled already.
    for (GameObject* o : subtree) {
        const auto components = o->components_;
        for (auto& c : components) disableComponent(*c);
    }
    for (GameObject* o : subtree) {
        const auto components = o->components_;
        for (auto& c : components) {
            // A component flagged earlier is left to the removedComponents_ loop in
            // destroyPending, which calls onDestroy itself; without this test the hook could run
            // twice.
            const bool wasDestroyed = c->destroyed_;
            c->destroyed_ = true;
            if (c->awoken_ && !wasDestroyed) c->onDestroy();
        }
        for (auto& r : sequences_) {
            if (r.object == o) r.cancelled = true;
        }
    }
    // Only the top is unlinked, since its parent may live on; the links inside the tree go with
    // it.
    if (root.parent_) {
        auto& siblings = root.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
        root.parent_ = nullptr;
    }
}

void World::destroyPending() {
    // onDestroy may destroy more; loop until nothing is left.
    while (!destroyQueue_.empty() || !removedComponents_.empty()) {
        // Both queues hold plain pointers, which stay good because objects_ and components_ are
        // trimmed only after the loop. Each is swapped out so that hooks can queue more during the
        // walk.
        std::vector<GameObject*> queue;
        queue.swap(destroyQueue_);
        for (GameObject* o : queue) destroyNow(*o);
        std::vector<Component*> removed;
        removed.swap(removedComponents_);
        for (Component* c : removed) {
            if (c->awoken_) c->onDestroy();
            for (auto& r : sequences_) {
                if (r.owner.lock().get() == c) r.cancelled = true;
            }
            auto& list = c->object_->components_;
            auto keep = c->shared_from_this();
            list.erase(std::remove(list.begin(), list.end(), keep), list.end());
        }
    }
    // Forget destroyed components everywhere a plain pointer to them is kept, before they are freed.
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    if (std::erase_if(components_, [](const auto& c) { return c->destroyed_; }) > 0) componentsChanged();
    if (std::erase_if(objects_, [](const auto& o) { return o->destroyed_; }) > 0) componentsChanged();
    eraseInvocations([](const Invocation& i) {
        auto owner = i.owner.lock();
        return !owner || owner->destroyed_;
    });
    // Coroutines are destroyed here and not where they are cancelled, so a sequence that hides or
    // destroys its own object can still run on to its next wait.
    std::erase_if(sequences_, [](Running& r) {
        if (!r.cancelled) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

// ---- scenes ----

int World::sceneIndexOf(const std::string& name) const {
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    return it == sceneNames_.end() ? -1 : static_cast<int>(it - sceneNames_.begin());
}

int World::sceneIndex() const {
    return sceneIndexOf(sceneName_);
}

void World::loadScene(const std::string& name) {
    if (sceneIndexOf(name) < 0) {
        log_.error("Scene '" + name + "' couldn't be loaded because it is not in the build table");
        return;
    }
    // Only records the request; applySceneChange acts on it at the start of a frame, so the
    // calling hook finishes among living objects. Of several valid requests before that the last
    // wins, and a refused one leaves an earlier one standing.
    pendingScene_ = name;
    sceneChangeRequested_ = true;
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneNames_.size())) {
        log_.error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build table");
        return;
    }
    loadScene(sceneNames_[static_cast<size_t>(buildIndex)]);
}

void World::unloadScene() {
    for (auto& s : systems_) s->sceneUnloading(*this);
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        // Children go with their root, and a persistent root keeps its tree. Objects already
        // flagged wait in destroyQueue_ and go in the same destroyPending below, before
        // sceneUnloaded is called.
        if (!o->parent_ && !o->persistent_ && !o->destroyed_) roots.push_back(o.get());
    }
    for (GameObject* root : roots) destroy(*root);
    destroyPending();
    for (auto& s : systems_) s->sceneUnloaded(*this);
}

bool World::loadSceneNow(const std::string& name, std::string& error) {
    unloadScene();
    // A scene's physics starts on a whole step: its first fixed step comes at the same moment of its
    // first frames whatever the scene before it left over, so a level plays the same from the menu as
    // when it is opened directly.
    fixedAccumulator_ = 0.0;
    // Set before the builder runs, so sceneIndex() already answers for the new scene in the
    // builder and in the awake hooks.
    sceneName_ = name;
    if (!sceneBuilder_) {
        error = "no scene builder is set";
        return false;
    }
    beginLoading();
    const bool ok = sceneBuilder_(*this, name, error);
    // Also reached when the builder fails, so the bracket is closed and later objects are not held
    // back from waking.
    endLoading();
    if (ok)
        for (auto& s : systems_) s->sceneLoaded(*this);
    return ok;
}

void World::applySceneChange() {
    if (!sceneChangeRequested_) return;
    sceneChangeRequested_ = false;
    std::string error;
    if (!loadSceneNow(pendingScene_, error))
        log_.error("Scene '" + pendingScene_ + "' failed to load: " + error);
}

// ---- scheduler ----

void World::invoke(Component& owner, const std::string& name, float delay, float rate,
                   std::function<void()> fn) {
    Invocation i;
    i.owner = owner.shared_from_this();
    i.ownerKey = &owner;
    i.name = name;
    i.due = time_.time + std::max(0.0f, delay);
    i.rate = rate;
    i.order = nextInvocationOrder_++;
    i.fn = std::move(fn);
    // One entry per call, repeats included, so isInvoking can answer without scanning
    // invocations_. The two must agree: whatever erases a call also goes through forgetInvocation.
    invocationNames_[&owner].push_back(name);
    invocations_.push_back(std::move(i));
}

void World::forgetInvocation(const Invocation& i) {
    // Looks up by the bare address, since the weak owner may no longer lock. Only one entry of the
    // name is taken out: of two calls named "tick", erasing one leaves isInvoking true.
    auto it = invocationNames_.find(i.ownerKey);
    if (it == invocationNames_.end()) return;
    auto& names = it->second;
    auto name = std::find(names.begin(), names.end(), i.name);
    if (name != names.end()) names.erase(name);
    if (names.empty()) invocationNames_.erase(it);
}

template <class Pred>
void World::eraseInvocations(Pred pred) {
    std::erase_if(invocations_, [&](const Invocation& i) {
        if (!pred(i)) return false;
        forgetInvocation(i);
        return true;
    });
}

void World::cancelInvoke(const Component& owner, const std::string* name) {
    if (!invocationNames_.contains(&owner)) return;
    // A null name matches every call of the owner.
    eraseInvocations([&](const Invocation& i) { return i.ownerKey == &owner && (!name || i.name == *name); });
}

bool World::isInvoking(const Component& owner, const std::string& name) const {
    // Calls of a destroyed owner are dropped before it is freed, so its address names it alone.
    auto it = invocationNames_.find(&owner);
    if (it == invocationNames_.end()) return false;
    return std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

void World::runInvocations() {
    // Calls due now, earliest first; each runs at most once per frame, and calls added meanwhile wait.
    std::vector<std::pair<double, uint64_t>> due;
    // Keeps due times and order numbers, not references, because a call may add or cancel others
    // and move the entries. Ties go by order: two calls due at 2.0 with orders 7 and 4 run as 4,
    // then 7.
    for (auto& i : invocations_) {
        if (i.due <= time_.time) due.emplace_back(i.due, i.order);
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (auto& [when, order] : due) {
        // The list stays in the order the calls were asked for: found by halving.
        auto it = std::lower_bound(invocations_.begin(), invocations_.end(), order,
                                   [](const Invocation& i, uint64_t o) { return i.order < o; });
        // Not found means that a call run earlier in this loop cancelled it.
        if (it == invocations_.end() || it->order != order) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->destroyed_) {
            forgetInvocation(*it);
            invocations_.erase(it);
            continue;
        }
        // Copied out, as the entry may be erased below or moved while the function runs.
        std::function<void()> fn = it->fn;
        if (it->rate >= 0.0f) {
            // Counts from the last due time, not from now, so late frames do not stretch the
            // rhythm. Due at 1.0 with rate 0.5 but run at 2.2, it is next due at 1.5 and catches
            // up one run per frame. The minimum keeps due rising at rate 0; a negative rate means
            // a single call.
            it->due += std::max(it->rate, 0.0001f);
        } else {
            forgetInvocation(*it);
            invocations_.erase(it);
        }
        fn();
    }
}

void World::startSequence(Component& owner, Sequence sequence) {
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyed_) {
        log_.error("Sequence couldn't be started because the object '" +
                   (owner.object_ ? owner.object_->name_ : std::string("?")) + "' is inactive");
        return;
    }
    Running r;
    r.owner = owner.shared_from_this();
    r.object = owner.object_;
    r.handle = sequence.release();
    if (!r.handle) return;
    sequences_.push_back(std::move(r));
    resume(sequences_.back());
}

void World::resume(Running& entry) {
    // The vector may grow while the coroutine runs; keep the handle, not the reference.
    const Sequence::Handle handle = entry.handle;
    // Sequences started meanwhile are appended, so the index still finds this entry after the
    // vector has moved.
    const size_t index = static_cast<size_t>(&entry - sequences_.data());
    handle.resume();
    Running& r = sequences_[index];
    if (handle.done()) {
        // The final suspend keeps a finished coroutine's frame alive, which is why done() can be
        // asked; destroyPending then frees it.
        r.cancelled = true;
        return;
    }
    // Outside a frame (a sequence started at set-up) the coming frame counts as the next one.
    r.frame = inFrame_ ? time_.frameCount + 1 : time_.frameCount;
    // The next-step wait needs a higher count. Asked in fixedUpdate at count 5, it ends after that
    // same step, when the count is 6; asked again there, it records 6 and waits for 7.
    r.fixedStep = time_.fixedStepCount;
    auto& p = handle.promise();
    // The wait itself knows only its length; the clock is added here. Half a second asked at time
    // 3.0 ends at 3.5 in scaled time, so it stands still while timeScale is 0.
    if (p.wait == WaitKind::seconds && !p.deadlineSet) {
        p.deadline = time_.time + p.seconds;
        p.deadlineSet = true;
    }
}

void World::stopSequences(const Component& owner) {
    for (auto& r : sequences_) {
        if (r.owner.lock().get() == &owner) r.cancelled = true;
    }
}

size_t World::runningSequenceCount() const {
    return static_cast<size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.cancelled; }));
}

void World::resumeSequences(WaitKind phase) {
    const size_t count = sequences_.size();  // sequences started meanwhile wait for the next phase
    for (size_t i = 0; i < count; ++i) {
        Running& r = sequences_[i];
        if (r.cancelled) continue;
        auto owner = r.owner.lock();
        if (!owner || owner->destroyed_ || r.object->destroyed_ || !r.object->activeInHierarchy_) {
            r.cancelled = true;
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = false;
        switch (phase) {
            case WaitKind::nextFixedStep:
                ready = p.wait == WaitKind::nextFixedStep && time_.fixedStepCount > r.fixedStep;
                break;
            case WaitKind::endOfFrame:
                // Needs no frame test: asked during updates, it ends in the same frame, and asked
                // in this phase, it waits for the next one, as each entry is visited once.
                ready = p.wait == WaitKind::endOfFrame;
                break;
            default:  // the update phase serves every frame-based wait
                // A wait asked for in frame 10 carries 11, so even zero seconds or a condition
                // that turns true at once does not end it within frame 10.
                if (time_.frameCount < r.frame) break;
                ready = p.wait == WaitKind::nextFrame ||
                        (p.wait == WaitKind::seconds && time_.time >= p.deadline) ||
                        (p.wait == WaitKind::until && p.condition && p.condition());
                break;
        }
        if (ready) resume(r);
    }
}

// ---- the frame ----

namespace {
using ProfileClock = std::chrono::steady_clock;
double secondsBetween(ProfileClock::time_point a, ProfileClock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
}  // namespace

void World::runFixedSteps() {
    fixedAccumulator_ += static_cast<double>(time_.deltaTime);
    double budget = FrameTime::maxStepTimePerFrame;
    const double step = time_.fixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02 and enough budget, a frame of 0.05 runs two steps and carries 0.01 over.
    // The 1e-9 lets a sum that falls short by rounding count as a whole step, and a step of zero
    // would never end the loop.
    while (fixedAccumulator_ + 1e-9 >= step && budget + 1e-9 >= step && step > 0.0) {
        fixedAccumulator_ -= step;
        budget -= step;
        time_.inFixedStep = true;
        // Hooks that read deltaTime see the step's length here; the frame's own value is put back
        // after each step.
        time_.deltaTime = static_cast<float>(step);
        time_.fixedTime += step;
        runPendingStarts();
        const auto t0 = profile_.enabled ? ProfileClock::now() : ProfileClock::time_point{};
        // The count is taken once and entries are reached by index, because hooks may append
        // components and move the list. Destroyed ones stay listed until destroyPending. The loops
        // in frame work the same way.
        const size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i].get();
            if (c->started_ && c->enabledCalled_ && !c->destroyed_ && !c->object_->destroyed_)
                c->fixedUpdate();
        }
        const auto t1 = profile_.enabled ? ProfileClock::now() : ProfileClock::time_point{};
        for (auto& s : systems_) s->fixedStep(*this, static_cast<float>(step));
        if (profile_.enabled) {
            profile_.fixedUpdates += secondsBetween(t0, t1);
            profile_.fixedSystems += secondsBetween(t1, ProfileClock::now());
        }
        ++time_.fixedStepCount;
        resumeSequences(WaitKind::nextFixedStep);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // Time beyond the per-frame budget is dropped, as a game does after a long stall.
    if (fixedAccumulator_ > step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
}

void World::frame(float unscaledSeconds) {
    const auto frameStart = profile_.enabled ? ProfileClock::now() : ProfileClock::time_point{};
    inFrame_ = true;
    applySceneChange();

    time_.unscaledDeltaTime = unscaledSeconds;
    // A timeScale of 0 stops scaled time, and with it the fixed steps and delays, while update
    // still runs and unscaledTime goes on.
    time_.deltaTime = unscaledSeconds * time_.timeScale;
    time_.unscaledTime += unscaledSeconds;
    time_.time += time_.deltaTime;

    for (auto& s : systems_) s->beginFrame(*this);
    runPendingStarts();
    runFixedSteps();

    // Components enabled during the fixed steps get their start before their first update. Those
    // enabled by an update have started_ still false and are passed over until the next frame.
    runPendingStarts();
    auto t0 = profile_.enabled ? ProfileClock::now() : ProfileClock::time_point{};
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (c->started_ && c->enabledCalled_ && !c->destroyed_ && !c->object_->destroyed_) c->update();
    }
    if (profile_.enabled) profile_.updates += secondsBetween(t0, ProfileClock::now());
    runInvocations();
    resumeSequences(WaitKind::nextFrame);
    for (auto& s : systems_) s->afterUpdate(*this, time_.deltaTime);
    t0 = profile_.enabled ? ProfileClock::now() : ProfileClock::time_point{};
    const size_t m = components_.size();
    for (size_t i = 0; i < m; ++i) {
        Component* c = components_[i].get();
        if (c->started_ && c->enabledCalled_ && !c->destroyed_ && !c->object_->destroyed_) c->lateUpdate();
    }
    if (profile_.enabled) profile_.updates += secondsBetween(t0, ProfileClock::now());

    for (auto& s : systems_) s->render(*this);
    resumeSequences(WaitKind::endOfFrame);
    // Comes after rendering and the end-of-frame sequences, so what was destroyed in this frame
    // stays in memory for both.
    destroyPending();
    ++time_.frameCount;
    inFrame_ = false;
    if (profile_.enabled) profile_.frames += secondsBetween(frameStart, ProfileClock::now());
}

}  // namespace pawline
