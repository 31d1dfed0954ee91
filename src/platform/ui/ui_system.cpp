/*
 * Lays out the UI trees under the root canvases, turns pointer events into presses, drags and
 * clicks, and draws the result. Three spaces are chained: an object's own space, canvas units with
 * y up from the bottom left, and screen pixels with y down; objectMatrix leads to the second,
 * canvasToScreen to the third. Hit tests walk the draw order backwards, so what is drawn last is
 * hit first. The press, the selection and the watching scroll view are weak references shared by
 * the handlers, so they keep no object alive.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_graphic.h"

namespace pawline {

namespace {

// Flips y as it scales: with scale 2 on a screen 1080 pixels high, canvas point (100, 50) lands on
// pixel (200, 980).
Affine canvasToScreen(float scale, float screenHeight) {
    return Affine{scale, 0.0f, 0.0f, -scale, 0.0f, screenHeight};
}

const UiRect& rectOf(const GameObject& object) {
    static const UiRect none;
    const auto* rt = object.getComponent<RectTransform>();
    return rt ? rt->rect() : none;
}

// Gives the first active and enabled Selectable with its object, or two nulls. A disabled one
// counts as absent, so the handlers search on in the parent.
std::pair<Selectable*, GameObject*> selectableOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (s && c->isActiveAndEnabled()) return {s, const_cast<GameObject*>(&object)};
    }
    return {nullptr, nullptr};
}

ScrollView* activeScrollView(const GameObject& object) {
    auto* view = object.getComponent<ScrollView>();
    return view && view->isActiveAndEnabled() ? view : nullptr;
}

// The pointer in a UI object's own space.
Vec2 localPoint(UiSystem& ui, World& world, GameObject& object, Vec2 screenPixels) {
    const auto toPixels = ui.canvasToPixels(world, object);
    if (!toPixels) return {};
    // The product maps object space to pixels, so its inverse brings the pixel back into object
    // space.
    return (*toPixels * objectMatrix(object)).inverse().apply(screenPixels);
}

}  // namespace

std::vector<Canvas*> UiSystem::rootCanvases(World& world, bool hiddenToo) const {
    std::vector<Canvas*> out;
    for (Canvas* canvas : world.findObjectsOfType<Canvas>()) {
        const GameObject* parent = canvas->gameObject().parent();
        if (parent && parent->getComponentInParent<Canvas>())
            continue;  // a nested canvas is part of its parent's tree
        if (canvas->isActiveAndEnabled() || (hiddenToo && canvas->enabled())) out.push_back(canvas);
    }
    // Ascending order puts the topmost canvas last: draw goes forwards through the list and
    // raycastAll backwards. Equal sortingOrder falls back to the objects' own order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().order() < b->gameObject().order();
    });
    return out;
}

void UiSystem::layout(World& world) {
    const Screen& screen = screenOf(world);
    const Vec2 pixels{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    for (Canvas* canvas : rootCanvases(world)) {
        canvas->fit(pixels);
        GameObject& root = canvas->gameObject();
        const Vec2 size = canvas->size();
        const Vec3 local = root.localPosition();
        // The root sits at half its size, so canvas coordinates start with (0, 0) at the bottom
        // left, which canvasToScreen relies on. For a size of 1920 by 1080 it stands at (960, 540)
        // and its rectangle starts at (-960, -540).
        const Vec2 centre = size * 0.5f;
        if (local.x != centre.x || local.y != centre.y) root.setLocalPosition({centre.x, centre.y, local.z});
        if (root.localScale() != Vec3{1.0f, 1.0f, 1.0f}) root.setLocalScale({1.0f, 1.0f, 1.0f});
        if (root.localRotation() != 0.0f) root.setLocalRotation(0.0f);
        const UiRect rect{{-centre.x, -centre.y}, size};
        for (GameObject* child : root.children()) layoutTree(*child, rect);
    }
}

void UiSystem::layoutTree(GameObject& object, const UiRect& parentRect) {
    // Hidden objects are laid out too: code reads their positions (a marker where a burst plays).
    UiRect rect;
    if (auto* rt = object.getComponent<RectTransform>()) {
        rt->layout(parentRect);
        rect = rt->rect();
    } else {
        // A plain object passes its parent's rectangle on in its own coordinates: a left edge at
        // -100 becomes -110 for an object at x 10. Its rotation and scale are not taken into
        // account.
        const Vec2 at = object.localPosition().xy();
        rect = {parentRect.min - at, parentRect.size};
    }
    for (GameObject* child : object.children()) layoutTree(*child, rect);
}

// Appends in the order drawTree paints, an object before its children, so later elements lie on
// top. An inactive object ends its whole branch.
void UiSystem::collect(GameObject& object, std::vector<Element>& out) const {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<UiGraphic*>(c.get());
        if (graphic && graphic->catchesPointer() && c->isActiveAndEnabled()) {
            out.push_back({&object, graphic, objectMatrix(object), rectOf(object)});
        }
    }
    for (GameObject* child : object.children()) collect(*child, out);
}

std::vector<GameObject*> UiSystem::raycastAll(World& world, Vec2 screenPixels) {
    layout(world);
    const float screenHeight = static_cast<float>(screenOf(world).height());
    std::vector<GameObject*> hits;
    auto canvases = rootCanvases(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const float scale = (*it)->scaleFactor();
        const Vec2 point = canvasToScreen(scale, screenHeight).inverse().apply(screenPixels);
        std::vector<Element> elements;
        collect((*it)->gameObject(), elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            // The squeeze of a pressed control exists only in drawTree, so the area tested here
            // keeps its full size while held.
            if (!e->rect.contains(e->toCanvas.inverse().apply(point))) continue;
            if (!insideMasks(*e->object, point)) continue;
            // An object with two catching graphics is collected twice but reported once.
            if (std::find(hits.begin(), hits.end(), e->object) == hits.end()) hits.push_back(e->object);
        }
    }
    return hits;
}

bool UiSystem::isPointerOverUi(World& world) {
    const Input* input = inputOf(world);
    return input && !raycastAll(world, input->mousePosition()).empty();
}

void UiSystem::setSelected(GameObject* object) {
    selected_ = object ? object->weak_from_this() : std::weak_ptr<GameObject>();
}

bool UiSystem::insideMasks(const GameObject& object, Vec2 canvasPoint) const {
    // Starts at the parent: a scroll view's own graphics are not cut by its mask, just as drawTree
    // sets the clip after drawing them.
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const ScrollView* view = activeScrollView(*o);
        if (view && view->mask && !rectOf(*o).contains(objectMatrix(*o).inverse().apply(canvasPoint)))
            return false;
    }
    return true;
}

// Checked on each use, since the view may be destroyed or switched off in the middle of a drag.
ScrollView* UiSystem::scrolling() const {
    auto object = scrolling_.lock();
    return object && !object->destroyed() ? activeScrollView(*object) : nullptr;
}

void UiSystem::handleDown(World& world, Vec2 at) {
    // A new press drops what was left of the one before, even if it hits nothing; selected_ stays.
    pressed_.reset();
    scrolling_.reset();
    const auto hits = raycastAll(world, at);
    if (hits.empty()) return;
    // The nearest scroll view around the press watches it, to take it over if it turns into a drag.
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        if (ScrollView* view = activeScrollView(*o)) {
            scrolling_ = o->weak_from_this();
            view->pointerDown(localPoint(*this, world, *o, at));
            break;
        }
    }
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        // The nearest control from the topmost hit upwards takes the press, so a label catching
        // the pointer on a button presses the button. A control that is not interactable still
        // ends the search.
        auto [s, owner] = selectableOn(*o);
        if (s) {
            if (s->interactable) {
                pressed_ = owner->weak_from_this();
                selected_ = owner->weak_from_this();
            }
            return;
        }
        if (o->getComponent<Canvas>()) return;
    }
}

void UiSystem::handleMove(World& world, Vec2 at) {
    ScrollView* view = scrolling();
    // Once the view reports a drag, the press is dropped and the release cannot click. Merely
    // leaving the control keeps the press; handleUp decides by where it ends.
    if (view && view->pointerMove(localPoint(*this, world, view->gameObject(), at))) pressed_.reset();
}

void UiSystem::handleUp(World& world, Vec2 at) {
    if (ScrollView* view = scrolling()) {
        // A drag's release is not a click on the control where it ends.
        if (view->pointerUp(localPoint(*this, world, view->gameObject(), at))) pressed_.reset();
    }
    scrolling_.reset();
    // The shared pointer keeps the object alive through click(), and pressed_ is cleared first, so
    // pressed() already gives nullptr to code run by the click.
    auto pressed = pressed_.lock();
    pressed_.reset();
    if (!pressed || pressed->destroyed() || !pressed->activeInHierarchy()) return;
    const auto hits = raycastAll(world, at);
    if (hits.empty()) return;
    for (GameObject* o = hits.front(); o; o = o->parent()) {
        auto [s, owner] = selectableOn(*o);
        if (s) {
            if (owner == pressed.get() && s->interactable) s->click();
            return;
        }
        if (o->getComponent<Canvas>()) return;
    }
}

void UiSystem::beginFrame(World& world) {
    layout(world);
    const Input* input = inputOf(world);
    if (!input) return;
    // Replayed in order, so a press and a release in one frame still make a click.
    const auto events = input->events();
    for (const PointerEvent& e : events) {
        if (e.kind == PointerEvent::Kind::down) handleDown(world, e.position);
        if (e.kind == PointerEvent::Kind::up) handleUp(world, e.position);
        if (e.kind == PointerEvent::Kind::move) handleMove(world, e.position);
    }
    // The keyboard comes after the pointer events, and is skipped with them when the world has no
    // Input.
    keys_.update(world, *this);
}

void UiSystem::sceneUnloading(World&) {
    // Cleared explicitly, because a weak reference still locks while something else holds the
    // object.
    pressed_.reset();
    selected_.reset();
    scrolling_.reset();
    keys_.clear();
}

std::optional<Affine> UiSystem::canvasToPixels(World& world, const GameObject& object) {
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // There is no break, so the outermost canvas wins, as in rootCanvases, where a nested
        // canvas belongs to its parent's tree.
        if (const auto* c = o->getComponent<Canvas>()) canvas = c;
    }
    if (!canvas) return std::nullopt;
    layout(world);
    return canvasToScreen(canvas->scaleFactor(), static_cast<float>(screenOf(world).height()));
}

std::optional<Vec2> UiSystem::screenPointOf(World& world, GameObject& object) {
    if (auto toPixels = canvasToPixels(world, object)) {
        return toPixels->apply(objectMatrix(object).apply(rectOf(object).centre()));
    }
    if (const Camera* camera = Camera::main(world)) return camera->worldToScreen(object.position()).xy();
    return std::nullopt;
}

void UiSystem::draw(World& world, Painter& painter) {
    layout(world);
    const double now = world.time().unscaledTime;
    // The first draw has no predecessor and gets 0, which drawTree treats as a jump to the final
    // look. Later draws measure from the last one, never below 0.
    const float dt = lastDrawTime_ < 0.0 ? 0.0f : static_cast<float>(std::max(0.0, now - lastDrawTime_));
    lastDrawTime_ = now;
    const float screenHeight = static_cast<float>(screenOf(world).height());
    for (Canvas* canvas : rootCanvases(world)) {
        drawTree(world, painter, canvas->gameObject(), canvasToScreen(canvas->scaleFactor(), screenHeight),
                 canvas->scaleFactor(), dt);
    }
}

void UiSystem::drawHiddenToo(World& world, Painter& painter) {
    layout(world);
    // drawTree reads this flag to let inactive objects through, so it must be off again before the
    // next ordinary draw.
    drawingHidden_ = true;
    const float screenHeight = static_cast<float>(screenOf(world).height());
    for (Canvas* canvas : rootCanvases(world, true)) {
        drawTree(world, painter, canvas->gameObject(), canvasToScreen(canvas->scaleFactor(), screenHeight),
                 canvas->scaleFactor(), 0.0f);
    }
    drawingHidden_ = false;
}

void UiSystem::drawTree(World& world, Painter& painter, GameObject& object, const Affine& canvasToPx,
                        float scale, float dt) {
    if (object.destroyed() || !(drawingHidden_ || object.activeInHierarchy())) return;
    painter.save();
    Affine toPixels = canvasToPx;
    const UiRect& rect = rectOf(object);
    if (auto [selectable, owner] = selectableOn(object); selectable) {
        // The pressed look: a quick squeeze and a shade darker; a control that is off looks greyed.
        const float target = pressed_.lock().get() == &object ? 1.0f : 0.0f;
        // Closes a share of the remaining gap per draw: at dt 1/60 it is 0.23, so pressLook goes
        // 0, 0.23, 0.41. The cap at 1 prevents overshooting after a long frame; dt 0 sets the
        // target at once.
        const float step = std::min(1.0f, dt * 14.0f);
        selectable->pressLook += (target - selectable->pressLook) * (dt > 0.0f ? step : 1.0f);
        const float k = 1.0f - 0.07f * selectable->pressLook;
        const Vec2 centre = objectMatrix(object).apply(rect.centre());
        // Scaling between two translations keeps the centre in place. Fully pressed, k is 0.93 and
        // the shade below 0.87. The result is passed down, so the children shrink along.
        toPixels =
            toPixels * Affine::translation(centre) * Affine::scaling({k, k}) * Affine::translation(-centre);
        const float shadeBy = 1.0f - 0.13f * selectable->pressLook;
        painter.multiplyTint({shadeBy, shadeBy, shadeBy, 1.0f});
        if (!selectable->interactable) painter.multiplyTint({0.7f, 0.7f, 0.75f, 0.85f});
    }
    UiContext context;
    context.rect = rect;
    context.scaleFactor = scale;
    context.canvasToPixels = toPixels;
    const Affine local = toPixels * objectMatrix(object);
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<UiGraphic*>(c.get());
        // Warm-up drawing ignores that an object is inactive but still leaves out disabled
        // components.
        if (!graphic || !(drawingHidden_ ? c->enabled() : c->isActiveAndEnabled())) continue;
        painter.setTransform(local);
        graphic->drawUi(painter, context);
    }
    if (const ScrollView* view = activeScrollView(object); view && view->mask) {
        // The children show only inside the viewport; the painter's restore below lifts the clip.
        const Vec2 lo = rect.min, hi = rect.max();
        const Vec2 corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        painter.setTransform(local);
        painter.pushClip(corners);
    }
    if (keys_.focused() == &object) {
        // The keyboard's focus ring, just outside the control.
        painter.setTransform(local);
        const float pad = 10.0f;
        // For a rectangle of 200 by 100 the half size becomes 110 by 60 and the corner radius 60 *
        // 0.45 = 27.
        const Vec2 half = rect.size * 0.5f + Vec2{pad, pad};
        painter.strokeRoundedRect(rect.centre(), half, std::min(half.x, half.y) * 0.45f, 8.0f,
                                  {1.0f, 0.85f, 0.2f, 1.0f});
    }
    // Children may be added or removed by nothing here; the list is stable while drawing.
    for (GameObject* child : object.children()) drawTree(world, painter, *child, toPixels, scale, dt);
    painter.restore();
}

UiSystem* uiOf(const World& world) {
    return world.system<UiSystem>();
}

}  // namespace pawline
