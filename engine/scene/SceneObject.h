#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

// A named object in the scene tree. It owns its children and components.
// Destroy() is deferred to the end of the frame, so pointers taken during a frame stay
// valid for that frame; keep a WeakRef to know across frames whether it still exists.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. A null parent moves the object to the scene root.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* Child(int index) const { return _children.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by a path of names separated by '/', relative to this object; null if none.
    SceneObject* Find(std::string_view path) const;
    // The path of names from the root down to this object.
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Frees the object with its children and components at the end of this frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    WeakRef<SceneObject> Weak() { return WeakRef<SceneObject>(this, _life); }

private:
    friend class World;
    friend class TemplateBuilder;

    // Takes ownership of a detached object as the last child.
    void AdoptChild(std::unique_ptr<SceneObject> child);
    void SetInWorld(bool inWorld);
    void CallOnDestroy();

    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void DestroyNow();
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    std::unique_ptr<SceneObject> Detach();

    World& _world;
    std::string _name;
    Transform _transform{*this};
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<char> _life = std::make_shared<char>();
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // false until placed in the world
    bool _inWorld = false;            // a root of the world or under one
    bool _destroyed = false;
    bool _keepAcrossLoads = false;
};

}  // namespace Engine
