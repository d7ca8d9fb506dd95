/*
 * Builds a scene one root per Update and swaps it in whole. Start reads the roots and hooks Step
 * into the loop; Step builds until _built is as long as _roots, then hands the objects to
 * ReplaceScene. Success and Fail both set _done, which makes the hook remove itself.
 */
#include "engine/scene/AsyncSceneLoad.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/templates/TemplateBuilder.h"

namespace Engine {

std::shared_ptr<AsyncSceneLoad> AsyncSceneLoad::Start(World& world, FrameLoop& loop, std::string name) {
    std::shared_ptr<AsyncSceneLoad> load(new AsyncSceneLoad(world, std::move(name)));
    try {
        load->_roots = SceneFile::ReadRoots(world.GetResources(), load->_name);
    } catch (const std::exception& e) {
        load->Fail(e.what());
        return load;
    }
    // The hook holds the load weakly and removes itself once the load is done or dropped.
    auto id = std::make_shared<FrameLoop::HookId>();
    *id = loop.AddHook(FramePhase::Update, [weak = std::weak_ptr<AsyncSceneLoad>(load), &loop, id] {
        auto load = weak.lock();
        if (!load || load->Step()) loop.RemoveHook(*id);
    });
    return load;
}

bool AsyncSceneLoad::Step() {
    if (_done) return true;
    if (_built.size() < _roots.size()) {
        try {
            _built.push_back(TemplateBuilder(_world, _world.GetResources()).Build(*_roots[_built.size()]));
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        return _done;
    }
    _world.ReplaceScene(_name, std::move(_built));
    _built.clear();
    _roots.clear();
    _done = true;
    return true;
}

void AsyncSceneLoad::Fail(const std::string& error) {
    // Failed() goes by the text, so an empty message would look like success.
    _error = error.empty() ? "unknown error" : error;
    _built.clear();
    _roots.clear();
    _done = true;
}

// With 3 roots this goes 0, 0.25, 0.5, 0.75, then 1 once replaced. The added one also keeps a
// scene without roots from dividing by zero.
float AsyncSceneLoad::Progress() const {
    if (_done) return 1;
    // The replacement itself is the last share of the work.
    return static_cast<float>(_built.size()) / static_cast<float>(_roots.size() + 1);
}

}  // namespace Engine
