/*
 * Moves a focus between UI controls by keyboard and gamepad, presses the focused control and draws
 * an outline round it. Raw events become moves, presses or releases, and each move or press first
 * calls Settle, which rebuilds the list of reachable controls and gives a newly opened screen its
 * first focus. Focus, scopes and held presses are weak references, so a control may be destroyed
 * at any time. The entries of _candidates hold plain pointers and are good only until the tree
 * changes, which is why Settle runs again before they are used.
 */
#include "engine/ui/FocusNavigation.h"

#include "engine/platform/EventPump.h"
#include "engine/platform/Gamepads.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/HandlerLookup.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine {
namespace {

// Press sources: a key by its key code, a pad by its instance id above every key code.
constexpr std::int64_t PadSource = std::int64_t{1} << 40;

// Where a control counts as reachable: its middle, or failing that a point of each quarter.
constexpr Vec2 Samples[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

// The outline: a bright band inside a dark one, so that it reads on light cards and on video.
const Color OutlineDark = Color::FromHex(0x0F172AFF);
const Color OutlineBright = Color::FromHex(0xFACC15FF);
constexpr float OutlineGap = 8, DarkBand = 5, BrightBand = 7;  // design pixels

// The root counts as inside itself, and a null object is inside nothing.
bool Inside(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}

// Takes the four directions only: Next and Previous would come out as Right, so MoveFocus handles
// them first.
FocusOrder::Direction ToDirection(FocusNavigation::Move move) {
    switch (move) {
        case FocusNavigation::Move::Up: return FocusOrder::Direction::Up;
        case FocusNavigation::Move::Down: return FocusOrder::Direction::Down;
        case FocusNavigation::Move::Left: return FocusOrder::Direction::Left;
        default: return FocusOrder::Direction::Right;
    }
}

}  // namespace

// The first call for a runtime creates and attaches the instance; later calls find that one.
FocusNavigation& FocusNavigation::Of(Runtime& runtime) {
    if (auto* focus = runtime.Find<FocusNavigation>()) return *focus;
    Gamepads::Of(runtime);
    return runtime.Attach(std::make_unique<FocusNavigation>(runtime));
}

FocusNavigation::FocusNavigation(Runtime& runtime) : _runtime(runtime) {
    EventPump& pump = EventPump::Of(runtime);
    pump.RawEvent.Add(Delegate<void(const SDL_Event&)>::Bind<&FocusNavigation::OnRawEvent>(this));
    pump.MenuPressed.Add(Delegate<void()>::Bind<&FocusNavigation::OnMenu>(this));
    if (Renderer* renderer = Renderer::Find(runtime))
        _layer = renderer->AddLayer(OutlineLayer, [this](Painter& painter) { Draw(painter); });
}

// Undoes the constructor's registrations, which hold this object's address. The renderer and the
// pump are looked up with Find because either may be absent by now.
FocusNavigation::~FocusNavigation() {
    if (Renderer* renderer = Renderer::Find(_runtime)) renderer->RemoveLayer(_layer);
    if (auto* pump = _runtime.Find<EventPump>()) {
        pump->RawEvent.Remove(Delegate<void(const SDL_Event&)>::Bind<&FocusNavigation::OnRawEvent>(this));
        pump->MenuPressed.Remove(Delegate<void()>::Bind<&FocusNavigation::OnMenu>(this));
    }
}

Component* FocusNavigation::Focused() {
    // Asking for the focus can therefore move it, when a newly opened screen gets its turn. A
    // focused control that is merely out of reach stays focused and is still returned.
    Settle();
    return _focused.Get();
}

void FocusNavigation::Focus(Component* target) {
    // Null, or a component that takes no focus, clears it. Reachability is not checked, and a
    // scope still unresolved replaces this choice at the next Settle that finds a control in it.
    _focused = target && dynamic_cast<IFocusTarget*>(target) ? target->Weak() : WeakRef<Component>();
}

void FocusNavigation::OpenScope(SceneObject& root) {
    // Opening a root again moves it to the top with a fresh turn; scopes whose root was destroyed
    // are dropped on the way.
    std::erase_if(_scopes, [&](const Scope& scope) { return scope.root.Get() == &root || !scope.root; });
    // Remembers the present focus for CloseScope. The first control is not chosen here, since the
    // screen may not be active or reachable yet.
    _scopes.push_back({root.Weak(), _focused, false});
}

void FocusNavigation::CloseScope(SceneObject& root) {
    auto it =
        std::find_if(_scopes.begin(), _scopes.end(), [&](const Scope& scope) { return scope.root.Get() == &root; });
    if (it == _scopes.end()) return;
    // Copied out because erasing the scope destroys it.
    const WeakRef<Component> previous = it->previous;
    _scopes.erase(it);
    Component* focused = _focused.Get();
    // Focus that has already gone to a control outside the closing screen is left alone.
    if (!focused || Inside(&focused->Object(), root)) _focused = previous;
}

// Returns true only when this call gave a scope its first focus. An existing focus is not cleared
// when its control is missing from the new list.
bool FocusNavigation::Settle() {
    const World& world = _runtime.GetWorld();
    UITree::Collect(world, UITree::CanvasSize(world), _nodes);
    _candidates.clear();
    for (const UINode& node : _nodes) {
        if (!node.interactable) continue;
        for (const auto& component : node.object->Components()) {
            auto* target = dynamic_cast<IFocusTarget*>(component.get());
            if (!target || !component->IsActive() || !target->AcceptsFocus()) continue;
            const RectF& r = node.screen;
            // A control counts if one sample point hits it with nothing else on top. For a
            // rectangle at (50, 50) of 100 by 40 the middle is (100, 70) and the first quarter
            // point (75, 60), so a control covered in the middle can still qualify.
            const bool reachable = std::any_of(std::begin(Samples), std::end(Samples), [&](Vec2 s) {
                SceneObject* hit = UITree::TopmostTarget(_nodes, {r.x + s.x * r.w, r.y + s.y * r.h});
                // The hit may be a child such as a label, so the nearest focus target to it is
                // compared, not the hit object itself.
                return NearestHandler<IFocusTarget>(hit) == component.get();
            });
            if (reachable) _candidates.push_back({component.get(), target, r});
        }
    }
    // Stable, so controls that tie in reading order keep the order in which they were collected.
    std::stable_sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        return FocusOrder::ReadsBefore(a.screen, b.screen);
    });
    // The screen opened last that has a reachable control decides, once.
    for (auto scope = _scopes.rbegin(); scope != _scopes.rend(); ++scope) {
        SceneObject* root = scope->root.Get();
        // A hidden screen keeps its place in the list and may get its turn later.
        if (!root || !root->ActiveInHierarchy()) continue;
        auto first = std::find_if(_candidates.begin(), _candidates.end(),
                                  [&](const Candidate& c) { return Inside(&c.component->Object(), *root); });
        if (first == _candidates.end()) continue;
        // This screen has had its turn, so the focus stays as it is and older screens below are
        // not asked.
        if (scope->resolved) return false;
        scope->resolved = true;
        _focused = first->component->Weak();
        return true;
    }
    return false;
}

// Gives -1 when nothing has focus, its control is gone or it cannot be reached now. Needs a list
// fresh from Settle.
int FocusNavigation::IndexOfFocused() const {
    const Component* focused = _focused.Get();
    for (int i = 0; i < static_cast<int>(_candidates.size()); ++i)
        if (_candidates[i].component == focused) return i;
    return -1;
}

void FocusNavigation::MoveFocus(Move move) {
    // A screen that just got its turn keeps the focus on its first control.
    const bool opened = Settle();
    if (_candidates.empty()) return;
    const int at = IndexOfFocused();
    // The outline comes on with any move, and the old value tells whether the user could already
    // see the focus.
    const bool shown = std::exchange(_outline, true);
    if (at < 0) {
        _focused = _candidates.front().component->Weak();
        return;
    }
    // The first key after the mouse only shows where the focus is.
    if (!shown || opened) return;
    const int count = static_cast<int>(_candidates.size());
    int next = at;
    // Both ways wrap round: with three controls, Next from 2 gives 0, and Previous from 0 gives (0
    // + 3 - 1) % 3 = 2.
    if (move == Move::Next) next = (at + 1) % count;
    else if (move == Move::Previous) next = (at + count - 1) % count;
    else {
        std::vector<RectF> rects;
        for (const Candidate& c : _candidates) rects.push_back(c.screen);
        next = FocusOrder::Nearest(rects, at, ToDirection(move));
    }
    // A negative index means there is no control that way, and the focus stays.
    if (next >= 0) _focused = _candidates[next].component->Weak();
}

// Ends the press that began with this source, on the control pressed then, even if the focus has
// moved since. With `completed` false the control is let go without a click.
void FocusNavigation::Release(std::int64_t source, bool completed) {
    auto it = _presses.find(source);
    if (it == _presses.end()) return;
    const WeakRef<Component> pressed = it->second;
    // Removed before the control is told, since a click may run handlers that come back here or
    // destroy the control.
    _presses.erase(it);
    if (auto* target = dynamic_cast<IFocusTarget*>(pressed.Get())) target->OnFocusUp(completed);
}

void FocusNavigation::Press(std::int64_t source) {
    // One source holds one press at a time, so a second key-down before the release is ignored.
    if (_presses.contains(source)) return;
    Settle();
    _outline = true;
    const int at = IndexOfFocused();
    if (at < 0) {
        // Nothing reachable had focus: the press only shows where it is now.
        if (!_candidates.empty()) _focused = _candidates.front().component->Weak();
        return;
    }
    // Recorded before the control is told, so the matching release finds it.
    _presses[source] = _candidates[at].component->Weak();
    _candidates[at].target->OnFocusDown();
}

// Presses the first reachable button in reading order that opens the menu. Focus and outline stay
// as they are.
void FocusNavigation::OnMenu() {
    if (EventPump::Of(_runtime).Covered()) return;
    Settle();
    for (const Candidate& c : _candidates) {
        auto* button = dynamic_cast<Button*>(c.component);
        if (!button || !button->OpensMenu()) continue;
        button->OnFocusDown();
        // Runs the Clicked handlers, which may rebuild _candidates, so the loop must end here.
        button->OnFocusUp(true);
        return;
    }
}

void FocusNavigation::OnRawEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        // Pointer input hides the outline but keeps the focus, so the next key shows it in the
        // same place.
        case SDL_MOUSEWHEEL: _outline = false; return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: OnKey(event.key); return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: OnPadButton(event.cbutton); return;
        case SDL_CONTROLLERAXISMOTION: OnStick(event.caxis); return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that is pulled out may send no more events: its stick state is forgotten and
            // its held press ends without a click.
            _sticks.erase(event.cdevice.which);
            Release(PadSource + event.cdevice.which, false);
            return;
        default: return;
    }
}

void FocusNavigation::OnKey(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode code = key.keysym.sym;
    // A release goes through even while the pump is covered, so a control pressed earlier does not
    // stay held. A new press is refused then, and so is key repeat.
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER || code == SDLK_SPACE) {
        // Alt+Enter is the full-screen key, never a press.
        if (!down) Release(code, true);
        else if (!key.repeat && !(key.keysym.mod & KMOD_ALT) && !EventPump::Of(_runtime).Covered()) Press(code);
        return;
    }
    if (!down || EventPump::Of(_runtime).Covered()) return;
    switch (code) {
        case SDLK_UP: MoveFocus(Move::Up); break;
        case SDLK_DOWN: MoveFocus(Move::Down); break;
        case SDLK_LEFT: MoveFocus(Move::Left); break;
        case SDLK_RIGHT: MoveFocus(Move::Right); break;
        case SDLK_TAB: MoveFocus(key.keysym.mod & KMOD_SHIFT ? Move::Previous : Move::Next); break;
        default: break;
    }
}

void FocusNavigation::OnPadButton(const SDL_ControllerButtonEvent& button) {
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    if (button.button == SDL_CONTROLLER_BUTTON_A) {
        // A release from a pad that is no longer attached lets go of the control without clicking
        // it.
        if (!down) Release(PadSource + button.which, Gamepads::Of(_runtime).Attached(button.which));
        else if (!EventPump::Of(_runtime).Covered()) Press(PadSource + button.which);
        return;
    }
    if (!down || EventPump::Of(_runtime).Covered()) return;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: MoveFocus(Move::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: MoveFocus(Move::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: MoveFocus(Move::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: MoveFocus(Move::Right); break;
        default: break;
    }
}

void FocusNavigation::OnStick(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // A pad seen for the first time gets a new entry; each pad keeps its own state for the two
    // axes.
    Stick& stick = _sticks[axis.which];
    int& state = axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stick.x : stick.y;
    const int value = axis.value;
    // A value between the two thresholds keeps the last state, so a stick trembling near one of
    // them does not move the focus again and again.
    int now = state;
    if (value >= Gamepads::PushedAxis) now = 1;
    else if (value <= -Gamepads::PushedAxis) now = -1;
    else if (std::abs(value) < Gamepads::ReleasedAxis) now = 0;
    // One push gives one move: holding the stick changes nothing until it returns to the middle or
    // crosses to the other side.
    if (now == state) return;
    // Stored before the covered check, so a stick pushed while covered does not cause a move once
    // the cover is gone.
    state = now;
    if (now == 0 || EventPump::Of(_runtime).Covered()) return;
    // Stick y grows downwards, as the canvas does.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) MoveFocus(now > 0 ? Move::Right : Move::Left);
    else MoveFocus(now > 0 ? Move::Down : Move::Up);
}

std::optional<RectF> FocusNavigation::OutlineRect() {
    if (!_outline) return std::nullopt;
    // Runs on each draw while the outline is on, so a newly opened screen gets its focus without
    // waiting for a key.
    Settle();
    const int at = IndexOfFocused();
    if (at < 0 || !_candidates[at].target->ShowsFocusOutline()) return std::nullopt;
    const RectF& r = _candidates[at].screen;
    // 8 + 5 + 7 = 20 on each side: a control at (50, 50) of 100 by 40 gets the rectangle (30, 30)
    // of 140 by 80.
    const float grow = OutlineGap + DarkBand + BrightBand;
    return RectF{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
}

// Uses the list as OutlineRect left it, so Draw must call that first.
float FocusNavigation::OutlineRadius() const {
    const int at = IndexOfFocused();
    // Round where the control is round: its own image's corners, grown with the outline.
    const Image* image = at < 0 ? nullptr : _candidates[at].component->Object().GetComponent<Image>();
    // Controls without an image, or with a square one, get a corner of 28.
    const float corner = image && image->CornerRadius() > 0 ? image->CornerRadius() : 28;
    return corner + OutlineGap + DarkBand + BrightBand;
}

void FocusNavigation::Draw(Painter& painter) {
    const std::optional<RectF> outer = OutlineRect();
    if (!outer) return;
    // A radius beyond half the shorter side would not fit. For the 140 by 80 rectangle a corner of
    // 28 + 20 = 48 is cut to 40.
    const float radius = std::min(OutlineRadius(), std::min(outer->w, outer->h) / 2);
    painter.StrokeRoundedRect(*outer, radius, DarkBand, OutlineDark);
    // Moved in by the dark band's width, with the radius reduced to match, so the two bands touch
    // and their corners stay parallel: 140 by 80 with radius 40 becomes 130 by 70 with radius 35.
    const RectF inner{outer->x + DarkBand, outer->y + DarkBand, outer->w - 2 * DarkBand, outer->h - 2 * DarkBand};
    painter.StrokeRoundedRect(inner, std::max(0.0f, radius - DarkBand), BrightBand, OutlineBright);
}

}  // namespace Engine
