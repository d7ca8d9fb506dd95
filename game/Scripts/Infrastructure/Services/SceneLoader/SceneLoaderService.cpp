/*
 * Starts each load as a routine on the coroutine runner and reports back through callbacks.
 * LoadInOneFrame loads in a single call, while LoadAcrossFrames polls an asynchronous load once
 * per frame. Both wait one more frame between a finished load and onComplete, and both log a
 * failed load and end without calling it.
 */
#include "game/Scripts/Infrastructure/Services/SceneLoader/SceneLoaderService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/AsyncSceneLoad.h"
#include "engine/templates/Template.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

namespace Scripts::Infrastructure::Services::SceneLoader {
namespace {

void ReportFailure(const std::string& sceneName, const std::string& error) {
    Engine::Log::Error("scene '{}' was not loaded: {}", sceneName, error);
}

}  // namespace

SceneLoaderService::SceneLoaderService()
    : _coroutineRunner(DiContainer::Get<CoroutineRunner::ICoroutineRunnerService>()) {}

void SceneLoaderService::LoadSceneInOneFrame(const std::string& sceneName, std::function<void()> onComplete) {
    _coroutineRunner->StartCoroutine(LoadInOneFrame(sceneName, std::move(onComplete)));
}

void SceneLoaderService::LoadScene(const std::string& sceneName, std::function<void()> onComplete) {
    // The nullptr becomes an empty function, which the loading routine checks for before reporting
    // progress.
    LoadScene(sceneName, nullptr, std::move(onComplete));
}

void SceneLoaderService::LoadScene(const std::string& sceneName, std::function<void(float)> onProgressChanged,
                                   std::function<void()> onComplete) {
    _coroutineRunner->StartCoroutine(LoadAcrossFrames(sceneName, std::move(onProgressChanged), std::move(onComplete)));
}

// Parameters are taken by value so that the coroutine keeps its own copies; a reference to the
// caller's string could dangle after the first suspension.
Engine::Routine SceneLoaderService::LoadInOneFrame(std::string sceneName, std::function<void()> onComplete) {
    try {
        Engine::Runtime::Current().GetWorld().LoadScene(sceneName);
    } catch (const Engine::TemplateError& e) {
        ReportFailure(sceneName, e.what());
        co_return;
    }
    co_await Engine::NextFrame{};
    if (onComplete) onComplete();
}

Engine::Routine SceneLoaderService::LoadAcrossFrames(std::string sceneName,
                                                     std::function<void(float)> onProgressChanged,
                                                     std::function<void()> onComplete) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    auto load = Engine::AsyncSceneLoad::Start(runtime.GetWorld(), runtime.Loop(), sceneName);
    // Progress is reported only while the load is unfinished: if the polls see 0.3, 0.7 and then
    // done, the callback gets 0.3 and 0.7 but no final 1. A load already done at the first check
    // reports nothing.
    while (!load->IsDone()) {
        if (onProgressChanged) onProgressChanged(load->Progress());
        co_await Engine::NextFrame{};
    }
    // Checked after the loop, since a load that is done may have ended in failure.
    if (load->Failed()) {
        ReportFailure(sceneName, load->Error());
        co_return;
    }
    co_await Engine::NextFrame{};
    if (onComplete) onComplete();
}

}  // namespace Scripts::Infrastructure::Services::SceneLoader
