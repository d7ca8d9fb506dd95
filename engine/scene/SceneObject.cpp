/*
 * Keeps a tree of owned objects and turns changes of place or state into component hooks. Placing,
 * moving, switching and destroying an object all go through RefreshActive, which combines the
 * object's own flag, its parent's state and its presence in the world, and passes a change down
 * the tree. Hooks run in the middle of that walk and may change the tree, so the state is checked
 * again after them. Destroy only marks and queues the object; the world later calls DestroyNow,
 * which runs the closing hooks and frees the subtree.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Errors.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

SceneObject::SceneObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children before components, the reverse of how a tree is built.
    _children.clear();
    _components.clear();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = _inWorld && _activeSelf && parentActive && !_destroyed;
    // An unchanged state ends the walk, because the children depend on nothing higher up. A child
    // whose own flag is off stays off when its parent turns on, and its subtree is not visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        ActivateComponents();
        // By index and re-checked: a hook may add children or deactivate this object.
        for (size_t i = 0; i < _children.size() && _activeInHierarchy; ++i) _children[i]->RefreshActive(true);
    } else {
        DeactivateComponents();
        for (size_t i = 0; i < _children.size() && !_activeInHierarchy; ++i) _children[i]->RefreshActive(false);
    }
}

void SceneObject::ActivateComponents() {
    for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        Component* c = _components[i].get();
        if (!c->_awoken) {
            // Set before the hook, so that an Awake which switches the object off and on again is
            // not run twice. That nested pass may also have enabled the component, hence the test
            // of _active below.
            c->_awoken = true;
            c->Awake();
            if (!_activeInHierarchy) break;
        }
        if (!c->_active) {
            c->_active = true;
            // Listed before OnEnable, so that if the hook switches the object off, Delist has a
            // slot to clear.
            _world.Enlist(c);
            c->OnEnable();
        }
    }
}

void SceneObject::DeactivateComponents() {
    for (size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
        Component* c = _components[i].get();
        if (!c->_active) continue;
        // Cleared first, so that a nested pass started by a hook does not disable the component
        // again.
        c->_active = false;
        _world.Delist(c);
        c->StopAllRoutines();
        c->OnDisable();
    }
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    // On an inactive object no hook runs yet; ActivateComponents catches up later. A component
    // added by a hook during that loop is started here, and the loop then finds both flags set and
    // passes over it.
    if (_activeInHierarchy) {
        raw->_awoken = true;
        raw->Awake();
        if (_activeInHierarchy && !raw->_active) {
            raw->_active = true;
            _world.Enlist(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

void SceneObject::SetInWorld(bool inWorld) {
    _inWorld = inWorld;
    for (auto& child : _children) child->SetInWorld(inWorld);
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    SceneObject* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // The whole subtree must be marked before RefreshActive, which reads the flag of each object
    // it visits.
    raw->SetInWorld(_inWorld);
    raw->RefreshActive(_activeInHierarchy);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    if (_parent) return _parent->_children;
    return _world._roots;
}

// Changes only the place in the tree. The activity flags stay as they are, so a move between two
// active parents fires no hooks.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) throw InvalidOperationError("object '" + _name + "' is not in its sibling list");
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    _parent = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == _parent && (parent || _inWorld)) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused as
    // well.
    for (SceneObject* p = parent; p; p = p->_parent)
        if (p == this) throw InvalidOperationError("cannot parent '" + _name + "' under its own descendant");
    // World values must be read before Detach clears the parent they are computed from.
    const Vec3 position = _transform.Position();
    const Quat rotation = _transform.Rotation();
    std::unique_ptr<SceneObject> self = Detach();
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        _world.AddRoot(std::move(self));
    }
    if (keepWorldPosition) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
    }
}

int SceneObject::SiblingIndex() const {
    auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    // Removing first makes the index the final position: in A B C D, moving A to 2 leaves B C D,
    // then gives B C A D.
    std::unique_ptr<SceneObject> self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        // The first child with a matching name wins and there is no backtracking: if two children
        // are called "a" and only the second has "b", "a/b" finds nothing. An empty path gives
        // this object.
        for (const auto& child : current->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void SceneObject::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _world.QueueDestroy(this);
}

void SceneObject::CallOnDestroy() {
    for (auto& child : _children) child->CallOnDestroy();
    for (auto& c : _components) c->OnDestroy();
}

void SceneObject::DestroyNow() {
    _destroyed = true;
    // Out of the world first, so that no hook can turn the object active again. The whole subtree
    // is disabled before any OnDestroy, and Detach comes last so that hooks can still reach the
    // parent.
    SetInWorld(false);
    RefreshActive(false);
    CallOnDestroy();
    std::unique_ptr<SceneObject> self = Detach();  // freed here with its subtree
}

}  // namespace Engine
