#pragma once
#include "engine/core/Event.h"
#include "engine/templates/TemplateFields.h"
#include "engine/ui/Button.h"

namespace Scripts::UI::WindowBase::WindowControls {

// A control on a referenced object that a window cannot work without: a missing field
// fails the template load with the file and the place.
template <typename C>
C* Required(const Engine::TemplateFields& fields, const char* key) {
    C* component = fields.ComponentRef<C>(key);
    if (!component) fields.Fail(key, "missing field");
    return component;
}

// Every click of the button raises the event. For controls under the window that owns
// the event, which therefore die together with it.
inline void RaiseOnClick(Engine::Button& button, Engine::Event<>& event) {
    button.Clicked.Add(Engine::Delegate<void()>::Bind<&Engine::Event<>::Invoke>(&event));
}

}  // namespace Scripts::UI::WindowBase::WindowControls
