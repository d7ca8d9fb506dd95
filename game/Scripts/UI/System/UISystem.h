#pragma once
#include "engine/core/Errors.h"
#include "engine/scene/Component.h"
#include "game/Scripts/UI/System/ICloseableUIService.h"
#include "game/Scripts/UI/WindowBase/Window.h"

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Scripts::UI::System {

// The window system: collects the windows from the UI root's container, one per window
// class, lets any code fetch a window by its exact class, and tracks the open ones.
// Template field: "windowsParent" { "ref": path } (the container whose direct children
// are the windows).
class UISystem : public Engine::Component, public ICloseableUIService {
public:
    // Collects and sets up the windows; every window ends closed. Fails with an
    // invalid-operation error for a child without a window, and with an argument error
    // for a second window of one class.
    void Setup();

    // The window whose class is exactly TWindow; "{0} not found" with the class's full
    // name when there is none.
    template <typename TWindow>
    static TWindow* Get() {
        const std::type_index type(typeid(TWindow));
        WindowBase::Window* window = Instance().Find(type);
        if (!window) throw Engine::InvalidOperationError(ClassName(type) + " not found");
        return static_cast<TWindow*>(window);
    }

    void CloseAll() override;

    const std::vector<WindowBase::Window*>& OpenWindows() const { return _openWindows; }
    void Load(const Engine::TemplateFields& fields) override;

    // The full name of a class, as the error messages give it ("Scripts::UI::Screens::LoadingScreen").
    static std::string ClassName(std::type_index type);

protected:
    void OnDestroy() override;

private:
    static UISystem& Instance();
    WindowBase::Window* Find(std::type_index type) const;
    void WindowOpening(WindowBase::Window& window);
    void WindowClosed(WindowBase::Window& window);

    inline static UISystem* _instance = nullptr;
    Engine::SceneObject* _windowsParent = nullptr;                          // under this object
    std::vector<std::pair<std::type_index, WindowBase::Window*>> _windows;  // in registration order
    std::vector<WindowBase::Window*> _openWindows;                          // in the order they opened
};

}  // namespace Scripts::UI::System
