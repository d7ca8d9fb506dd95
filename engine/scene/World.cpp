/*
 * Owns the root objects of the scene, calls the per-frame hooks of active components and frees
 * destroyed objects. New objects are built detached and enter the tree through Place or AddRoot.
 * Destruction goes through a queue that is emptied at the end of the frame or during a scene
 * change. The update list keeps null holes until FlushDestroyed closes them, so its indexes hold
 * while a phase walks it.
 */
#include "engine/scene/World.h"

#include "engine/core/Errors.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateBuilder.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {

World::~World() {
    // Every component sees OnDisable before any sees OnDestroy, then all are freed.
    for (auto& root : _roots) {
        root->SetInWorld(false);
        root->RefreshActive(false);
    }
    for (auto& root : _roots) root->CallOnDestroy();
    _roots.clear();
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return Place(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

SceneObject* World::Instantiate(const Template& source, SceneObject* parent) {
    TemplateBuilder builder(*this, _resources);
    return Place(builder.Build(source), parent);
}

SceneObject* World::Place(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* raw = object.get();
    if (parent) parent->AdoptChild(std::move(object));
    else AddRoot(std::move(object));
    return raw;
}

void World::AddRoot(std::unique_ptr<SceneObject> object) {
    SceneObject* raw = object.get();
    raw->_parent = nullptr;
    // Listed before it is activated, so that FindRoot already sees it from then on. The raw
    // pointer is used because the move leaves object empty.
    _roots.push_back(std::move(object));
    raw->SetInWorld(true);
    raw->RefreshActive(true);
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (!object) throw NullReferenceError("object is null");
    // ReplaceScene checks the flag on roots only, so a child has to become a root to be kept.
    if (object->Parent()) object->SetParent(nullptr);
    object->_keepAcrossLoads = true;
}

SceneObject* World::FindRoot(std::string_view name) const {
    for (const auto& root : _roots)
        if (root->Name() == name) return root.get();
    return nullptr;
}

void World::LoadScene(const std::string& name) {
    // Build the whole new scene first, so that a bad file leaves the current scene in place.
    std::vector<std::unique_ptr<SceneObject>> built;
    for (const auto& root : SceneFile::ReadRoots(_resources, name))
        built.push_back(TemplateBuilder(*this, _resources).Build(*root));
    ReplaceScene(name, std::move(built));
}

void World::ReplaceScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots) {
    for (auto& root : _roots)
        if (!root->_keepAcrossLoads) root->Destroy();
    // Frees the old roots now instead of at the end of the frame, along with anything queued
    // earlier, so they are gone before the new ones are added.
    DestroyQueued();
    _sceneName = name;
    for (auto& object : roots) AddRoot(std::move(object));
}

void World::Enlist(Component* component) {
    component->_updateSlot = static_cast<int>(_updateList.size());
    _updateList.push_back(component);
}

void World::Delist(Component* component) {
    if (component->_updateSlot < 0) return;
    // Leaves a hole instead of erasing, as this may happen while RunUpdate or RunLateUpdate is
    // walking the list. The slot of -1 makes a second call do nothing.
    _updateList[component->_updateSlot] = nullptr;
    component->_updateSlot = -1;
    ++_updateHoles;
}

void World::RunUpdate() {
    // Components that start during the phase are updated from the next frame.
    const size_t count = _updateList.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = _updateList[i]) c->Update();
}

void World::RunLateUpdate() {
    // Counted afresh, so a component enlisted during the update phase gets LateUpdate in this
    // frame, before its first Update.
    const size_t count = _updateList.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = _updateList[i]) c->LateUpdate();
}

// Held weakly, so an object queued twice, or already freed with its parent, is skipped by
// DestroyQueued.
void World::QueueDestroy(SceneObject* object) { _destroyQueue.push_back(object->Weak()); }

void World::DestroyQueued() {
    // OnDestroy may destroy more objects; those go in the same pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i)
        if (SceneObject* object = _destroyQueue[i].Get()) object->DestroyNow();
    _destroyQueue.clear();
}

void World::FlushDestroyed() {
    DestroyQueued();
    CompactUpdateList();
}

void World::CompactUpdateList() {
    if (_updateHoles == 0) return;
    size_t out = 0;
    // Compacts in place, keeping the order: A, null, C becomes A, C, and C's slot goes from 2 to
    // 1. This moves entries, so it must not run during an update walk.
    for (Component* c : _updateList)
        if (c) {
            c->_updateSlot = static_cast<int>(out);
            _updateList[out++] = c;
        }
    _updateList.resize(out);
    _updateHoles = 0;
}

}  // namespace Engine
