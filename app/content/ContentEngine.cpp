/*
 * Starts a headless engine with a coroutine runner in its world and steps its frames by hand.
 * Routines given to Start go to the runner made in the constructor, and RunUntil runs the frames
 * until the caller's condition holds.
 */
#include "app/content/ContentEngine.h"

#include "app/content/ContentOptions.h"
#include "engine/core/Log.h"

#include "engine/net/HttpClient.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

#include <algorithm>

namespace App::Content {
namespace {

using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::CoroutineRunner::CoroutineRunnerService;
using Scripts::Infrastructure::Services::CoroutineRunner::ICoroutineRunnerService;

Options HeadlessOn(const std::filesystem::path& resources) {
    Options options;
    options.headless = true;
    options.resources = resources;
    return options;
}

}  // namespace

ContentEngine::ContentEngine(const std::filesystem::path& resources)
    : _startup(HeadlessOn(resources), Startup::Facilities::ContentTool), _lastFrame(std::chrono::steady_clock::now()) {
    // The commands' own lines are their report; the engine's log lines (which the pull
    // reads through captures) would only interleave with it.
    Engine::Log::SetConsoleEnabled(false);
    _runner = Runtime().GetWorld().CreateObject("Infrastructure")->AddComponent<CoroutineRunnerService>();
    DiContainer::Register<ICoroutineRunnerService>(_runner);
    Engine::HttpClient::Of(Runtime());
}

std::filesystem::path GamePlaysFolder() { return Startup::ResourcesFolder({}); }

void ContentEngine::Start(Engine::Routine routine) { _runner->StartCoroutine(std::move(routine)); }

// `done` is asked before the first wait, so a condition that already holds runs no frame. There is
// no time limit: the condition must come true at some point.
void ContentEngine::RunUntil(const std::function<bool()>& done, double waitSeconds) {
    Engine::HttpClient& http = Engine::HttpClient::Of(Runtime());
    while (!done()) {
        http.WaitForActivity(waitSeconds);
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - _lastFrame).count();
        // Kept between calls, so the first frame of a later call also counts the time since the
        // last one.
        _lastFrame = now;
        // After a wait of 3 s the loop still moves on by only 0.1 s; the rest is dropped, not
        // caught up, because `_lastFrame` has already taken the full time.
        Runtime().Loop().RunFrame(static_cast<float>(std::min(elapsed, 0.1)));
    }
}

}  // namespace App::Content
