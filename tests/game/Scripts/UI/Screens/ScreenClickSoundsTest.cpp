#include "support/GameFlowFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UIRect.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Infrastructure/Services/Audio/AudioService.h"
#include "game/Scripts/Infrastructure/Services/Audio/Sound.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/LevelScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

namespace GameTests {
namespace {

using Scripts::Infrastructure::Services::Audio::AudioService;
using Scripts::Infrastructure::Services::Audio::IAudioService;
using Scripts::UI::Popups::SettingsPopup;
using Scripts::UI::Screens::LevelScreen;
using Scripts::UI::System::UISystem;

// The screens' clicks in the game as the program runs it, through the audio service the
// bootstrap installs.
class ScreenClickSoundsTest : public TestSupport::GameFlowFixture {
protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(StepUntil([this] { return Count("ready") == 1; }, 10));
        pointer.emplace(Runtime());
        audio = dynamic_cast<AudioService*>(Scripts::Infrastructure::Services::DiContainer::Get<IAudioService>().Get());
        ASSERT_NE(audio, nullptr);
    }
    void ClickOn(Scripts::UI::WindowBase::Window& window, const char* path) {
        pointer->Click(Engine::ScriptedPointer::CenterOf(*window.Object().Find(path)->GetComponent<Engine::UIRect>()));
        Step();
    }
    // The sources of the sounds playing now, with whether each is heard.
    std::vector<bool> Heard() const {
        std::vector<bool> heard;
        for (auto* sound : audio->PlayingSounds()) {
            auto* source = sound->Object().GetComponent<Engine::AudioSource>();
            if (source && source->IsPlaying()) heard.push_back(!source->Mute());
        }
        return heard;
    }

    std::optional<Engine::ScriptedPointer> pointer;
    AudioService* audio = nullptr;
};

TEST_F(ScreenClickSoundsTest, TheRestartButtonPlaysTheClickSound) {
    auto* level = UISystem::Get<LevelScreen>();
    level->Open(1);
    level->EnableRestartButton();
    Step();
    ASSERT_TRUE(Heard().empty());
    ClickOn(*level, "Content/RestartButton");
    EXPECT_EQ(Heard(), (std::vector<bool>{true}));
}

TEST_F(ScreenClickSoundsTest, SwitchingSoundEffectsOffMutesTheClickThatStartedIt) {
    auto* level = UISystem::Get<LevelScreen>();
    level->Open(1);
    Step();
    ClickOn(*level, "Content/SettingsButton");
    auto* settings = UISystem::Get<SettingsPopup>();
    ASSERT_TRUE(settings->Object().ActiveSelf());
    // Time is stopped while the popup is open: wait for the animation on unscaled frames.
    Step(static_cast<int>(Scripts::UI::Animator::StandardPopupAnimator::OpenDuration / FrameSeconds) + 3);
    ClickOn(*settings, "Content/Panel/SoundsButton");
    EXPECT_FALSE(Scripts::Data::Prefs::SoundEffectsEnabled().Value());
    const std::vector<bool> heard = Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_FALSE(heard.back());  // the switch's own click, muted as the switch went off
}

}  // namespace
}  // namespace GameTests
