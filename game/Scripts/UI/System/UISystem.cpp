/*
 * Registers the windows under one parent by their runtime class and tracks which are open. Setup
 * publishes the static instance, collects the children, then sets up each window and subscribes to
 * its Opening and Closed events, which maintain the list that CloseAll walks. Setup has to run
 * before a window is fetched, since Instance throws until then.
 */
#include "game/Scripts/UI/System/UISystem.h"

#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <fmt/format.h>

#include <algorithm>

namespace Scripts::UI::System {

using WindowBase::Window;

std::string UISystem::ClassName(std::type_index type) { return Engine::TypeName(type); }

void UISystem::Load(const Engine::TemplateFields& fields) { _windowsParent = fields.Object("windowsParent"); }

UISystem& UISystem::Instance() {
    if (!_instance) throw Engine::NullReferenceError("UISystem is not set up");
    return *_instance;
}

void UISystem::OnDestroy() {
    // If another system has since been set up, destroying this one must not clear that one's
    // registration.
    if (_instance == this) _instance = nullptr;
}

void UISystem::Setup() {
    _instance = this;
    if (!_windowsParent) throw Engine::NullReferenceError("UISystem has no windows parent");
    for (int i = 0; i < _windowsParent->ChildCount(); ++i) {
        Engine::SceneObject* child = _windowsParent->Child(i);
        auto* window = child->GetComponent<Window>();
        if (!window) throw Engine::InvalidOperationError(child->Name() + " do not have Window component");
        child->SetActive(false);
        // typeid on the object gives its most derived class, so a LoadingScreen is found by
        // Get<LoadingScreen> but not by a base class such as SimpleScreen.
        const std::type_index type(typeid(*window));
        if (Find(type))
            throw Engine::ArgumentError(
                fmt::format("An item with the same key has already been added. Key: {}", ClassName(type)));
        _windows.emplace_back(type, window);
    }
    // All are registered before the first is set up, so OnSetup may fetch any window.
    for (auto& [type, window] : _windows) {
        window->SetupInternal();
        window->Opening.Add(Engine::Delegate<void(Window&)>::Bind<&UISystem::WindowOpening>(this));
        window->Closed.Add(Engine::Delegate<void(Window&)>::Bind<&UISystem::WindowClosed>(this));
    }
}

Window* UISystem::Find(std::type_index type) const {
    for (const auto& [registered, window] : _windows)
        if (registered == type) return window;
    return nullptr;
}

void UISystem::CloseAll() {
    // Closing can lead to WindowClosed, which erases from _openWindows; looping over a copy keeps
    // the iteration valid.
    const std::vector<Window*> snapshot = _openWindows;
    for (Window* window : snapshot) window->ForceClose();
}

void UISystem::WindowOpening(Window& window) {
    // A window that reports opening again while listed keeps its first position and is not added
    // twice.
    if (std::find(_openWindows.begin(), _openWindows.end(), &window) == _openWindows.end())
        _openWindows.push_back(&window);
}

void UISystem::WindowClosed(Window& window) { std::erase(_openWindows, &window); }

}  // namespace Scripts::UI::System
