#include "app/content/ContentEngine.h"

#include "engine/net/HttpClient.h"
#include "engine/runtime/Runtime.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

#include <algorithm>

namespace App::Content {

using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::CoroutineRunner::CoroutineRunnerService;
using Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService;

ContentEngine::ContentEngine(const std::filesystem::path& resources)
    : _runtime(std::make_unique<Engine::Runtime>(resources)), _lastFrame(std::chrono::steady_clock::now()) {
    _runner = _runtime->GetWorld().CreateObject("Infrastructure")->AddComponent<CoroutineRunnerService>();
    DiContainer::Register<ICoroutineRunnerService>(static_cast<ICoroutineRunnerService*>(_runner));
    Engine::HttpClient::Of(*_runtime);
}

ContentEngine::~ContentEngine() {
    if (DiContainer::IsRegistered<ICoroutineRunnerService>()) DiContainer::Unregister<ICoroutineRunnerService>();
    _runtime.reset();
}

void ContentEngine::Start(Engine::Routine routine) { _runner->StartCoroutine(std::move(routine)); }

void ContentEngine::RunUntil(const std::function<bool()>& done, double waitSeconds) {
    Engine::HttpClient& http = Engine::HttpClient::Of(*_runtime);
    while (!done()) {
        http.WaitForActivity(waitSeconds);
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - _lastFrame).count();
        _lastFrame = now;
        _runtime->Loop().RunFrame(static_cast<float>(std::min(elapsed, 0.1)));
    }
}

}  // namespace App::Content
