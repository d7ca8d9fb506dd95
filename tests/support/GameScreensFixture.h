#pragma once
#include "support/UiGameFixture.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/UISystemInstaller.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "game/Scripts/UI/WindowBase/Window.h"
#include "support/RecordingAudioService.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace GameTests {

using TestSupport::RecordingAudioService;

// The game's packed UI root, installed as the bootstrap state installs it, with the
// preferences in a temporary file and the sounds written into `journal`.
class GameScreensTest : public TestSupport::UiGameTest {
protected:
    static constexpr const char* ClickSound = "sound 0";

    void SetUp() override {
        TestSupport::UiGameTest::SetUp();
        Engine::Preferences::Open(Runtime(), PrefsFile());
        Scripts::Infrastructure::Services::DiContainer::Register<
            Scripts::Infrastructure::Services::Audio::IAudioService>(std::make_shared<RecordingAudioService>(journal));
        Scripts::Infrastructure::Initialization::Installers::UISystemInstaller(infrastructure).InstallBindings();
    }

    std::filesystem::path PrefsFile() const { return TempDir() / "prefs.json"; }

    template <typename TWindow>
    static TWindow& Window() {
        return *Scripts::UI::System::UISystem::Get<TWindow>();
    }
    static Engine::UIRect& RectOf(const Scripts::UI::WindowBase::Window& window, const std::string& path) {
        Engine::SceneObject* object = window.Object().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<Engine::UIRect>();
    }
    // A click on the control as it is laid out now, handled in the next frame.
    void ClickOn(const Scripts::UI::WindowBase::Window& window, const std::string& path) {
        pointer->Click(Engine::ScriptedPointer::CenterOf(RectOf(window, path)));
        Step();
    }

    std::vector<std::string> journal;
};

}  // namespace GameTests
