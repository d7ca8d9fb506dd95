/*
 * Turns raw SDL mouse and finger events into presses, drags and clicks on UI components. Each
 * event is mapped to design pixels and goes to Down, Move or Up under its pointer's id. Down
 * offers the press to the overlays first, then looks up the handlers under the pointer and stores
 * them in _pressed; Move and Up work from that entry and ignore a pointer without one. Handlers
 * are kept as weak references and checked again before each call, since UI code may destroy or
 * deactivate them between events.
 */
#include "engine/ui/PointerInput.h"

#include "engine/platform/EventPump.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/HandlerLookup.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr std::int64_t MousePointer = -1;

template <typename I>
WeakRef<Component> FindHandler(SceneObject* object) {
    Component* handler = NearestHandler<I>(object);
    return handler ? handler->Weak() : WeakRef<Component>();
}

// Gives null if the component is gone, has become inactive or does not implement I, so one stored
// reference can be tried for several interfaces.
template <typename I>
I* As(const WeakRef<Component>& ref) {
    Component* component = ref.Get();
    return component && component->IsActive() ? dynamic_cast<I*>(component) : nullptr;
}

}  // namespace

PointerInput& PointerInput::Of(Runtime& runtime) {
    if (auto* input = runtime.Find<PointerInput>()) return *input;
    return runtime.Attach(std::make_unique<PointerInput>(runtime));
}

PointerInput::PointerInput(Runtime& runtime) : _runtime(runtime) {
    _handler = Event<const SDL_Event&>::Handler::Bind<&PointerInput::OnRawEvent>(this);
    EventPump::Of(runtime).RawEvent.Add(_handler);
}

PointerInput::~PointerInput() {
    // Find, not Of: the pump may already be gone when the runtime is torn down, and then there is
    // nothing to unsubscribe from.
    if (auto* pump = _runtime.Find<EventPump>()) pump->RawEvent.Remove(_handler);
}

Vec2 PointerInput::ToDesign(float windowX, float windowY) const {
    if (Renderer* renderer = Renderer::Find(_runtime)) return renderer->WindowToDesign({windowX, windowY});
    return {windowX, windowY};
}

void PointerInput::OnRawEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events too; the mouse copies SDL makes of them are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                Down(MousePointer, ToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            else Up(MousePointer, ToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Move(MousePointer, ToDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 window{1, 1};
            if (Renderer* renderer = Renderer::Find(_runtime)) window = renderer->WindowSize();
            const Vec2 position = ToDesign(event.tfinger.x * window.x, event.tfinger.y * window.y);
            const std::int64_t id = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) Down(id, position);
            else if (event.type == SDL_FINGERMOTION) Move(id, position);
            else Up(id, position);
            break;
        }
        default: break;
    }
}

SceneObject* PointerInput::HitTest(Vec2 design) const {
    // The nodes are collected anew for each test, so the result follows the UI as it is now, not
    // as it was at the press.
    UITree::Collect(_runtime.GetWorld(), UITree::CanvasSize(_runtime.GetWorld()), _nodes);
    return UITree::TopmostTarget(_nodes, design);
}

void PointerInput::AddOverlay(IPointerOverlay& overlay) { _overlays.push_back(&overlay); }

void PointerInput::RemoveOverlay(IPointerOverlay& overlay) {
    std::erase(_overlays, &overlay);
    // Presses this overlay took are dropped with it, or Up would later call it through a dangling
    // pointer. The release of such a pointer then does nothing.
    for (auto it = _pressed.begin(); it != _pressed.end();)
        it = it->second.overlay == &overlay ? _pressed.erase(it) : std::next(it);
}

void PointerInput::Down(std::int64_t id, Vec2 position) {
    const PointerEventData data{id, position, position, false};
    // A copy: an overlay may add or remove overlays while it handles the press.
    const std::vector<IPointerOverlay*> overlays = _overlays;
    // The overlay added last is asked first, and the first to accept takes the whole press.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        // An overlay removed by an earlier one during this loop is still in the copy and must not
        // be called.
        if (std::find(_overlays.begin(), _overlays.end(), *it) == _overlays.end()) continue;
        if (!(*it)->OnOverlayPointerDown(data)) continue;
        Press press;
        press.data = data;
        press.overlay = *it;
        _pressed[id] = press;
        return;
    }
    SceneObject* hit = HitTest(position);
    Press press;
    press.data = data;
    press.up = FindHandler<IPointerUpHandler>(hit);
    press.click = FindHandler<IPointerClickHandler>(hit);
    press.drag = FindHandler<IDragHandler>(hit);
    // One slot serves both drag interfaces: a component that only handles the end of a drag is
    // stored when no IDragHandler is found.
    if (!press.drag) press.drag = FindHandler<IEndDragHandler>(hit);
    WeakRef<Component> down = FindHandler<IPointerDownHandler>(hit);
    // Stored before the handler runs, so the press is already on record for whatever OnPointerDown
    // sets off.
    _pressed[id] = press;
    if (auto* handler = As<IPointerDownHandler>(down)) handler->OnPointerDown(press.data);
}

void PointerInput::Move(std::int64_t id, Vec2 position) {
    auto it = _pressed.find(id);
    if (it == _pressed.end()) return;
    PointerEventData& data = it->second.data;
    data.position = position;
    const Vec2 moved = position - data.pressPosition;
    // Once set, dragging stays set until the release, even if the pointer comes back to where it
    // was pressed.
    if (!data.dragging && std::hypot(moved.x, moved.y) > DragThreshold) data.dragging = true;
    if (data.dragging)
        if (auto* handler = As<IDragHandler>(it->second.drag)) handler->OnDrag(data);
}

void PointerInput::Up(std::int64_t id, Vec2 position) {
    if (!_pressed.count(id)) return;
    // The release point counts as a last move: a pointer that jumps past the threshold without
    // motion events still ends as a drag, not a click.
    Move(id, position);
    // Looked up again because OnDrag may have changed _pressed, for example by removing an
    // overlay.
    auto it = _pressed.find(id);
    if (it == _pressed.end()) return;
    // Copied and erased before any handler is called, so the handlers run with this press already
    // over.
    const Press press = it->second;
    _pressed.erase(it);
    if (press.overlay) {
        press.overlay->OnOverlayPointerUp(press.data);
        return;
    }
    if (auto* handler = As<IPointerUpHandler>(press.up)) handler->OnPointerUp(press.data);
    if (press.data.dragging) {
        if (auto* handler = As<IEndDragHandler>(press.drag)) handler->OnEndDrag(press.data);
        return;
    }
    // A click needs the release over the object that took the press.
    WeakRef<Component> click = FindHandler<IPointerClickHandler>(HitTest(position));
    // The null check matters, as two empty references would compare equal. The handlers are
    // compared, not the objects hit, so pressing a button's label and releasing on its background
    // is a click if both lead up to the same handler.
    if (click.Get() && click.Get() == press.click.Get())
        if (auto* handler = As<IPointerClickHandler>(click)) handler->OnPointerClick(press.data);
}

}  // namespace Engine
