/*
 * Plays effects and music through the installed audio service and checks the result in two ways:
 * by the state of its sounds and pool, and by the samples a recording mixer renders. The main
 * fixture builds a resource folder with its own audio data, starts the mixer, then runs the
 * installers in order and steps one frame. Time advances by Step() alone, so expected positions in
 * the output can be worked out in multiples of one step. The sound and music switches are shared
 * preferences, which tests flip before or during playback. A last test runs against the shipped
 * data instead.
 */
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AssetsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AudioInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/Audio/Sound.h"
#include "support/GameFixture.h"
#include "support/RenderedSound.h"

#include <fstream>

namespace {

using namespace Scripts::Infrastructure;
using Scripts::Data::Prefs;
using Services::Audio::AudioService;
using Services::Audio::IAudioService;
using Services::Audio::MusicType;
using Services::Audio::Sound;
using Services::Audio::SoundEffectType;

// Output frames rendered per step of 1/60 s: 48000 / 60 = 800.
constexpr int FramesPerStep = Engine::Mixer::LoopbackRate / 60;

// The shipped sounds and sound template, with audio data of the test's own: the click
// may be stopped, Win may not, and Lose has no entry.
struct AudioResources {
    AudioResources() {
        const std::filesystem::path shipped = VL_RESOURCES_DIR;
        // The nested folder must exist before the copies below, since copy_file does not create
        // missing parent folders.
        std::filesystem::create_directories(folder.Path() / "Services" / "Audio");
        std::filesystem::copy(shipped / "Sounds", folder.Path() / "Sounds");
        for (const char* file :
             {"Services/AssetsService.json", "Services/PoolService.json", "Services/Audio/Sound.json"})
            std::filesystem::copy_file(shipped / file, folder.Path() / file);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any installer can read it. The effect types are written once as a
        // number and once as a name; both forms are accepted. The click and the music leave out
        // "stopable", and StopAll still stops them.
        std::ofstream(folder.Path() / "Services" / "AudioService.json") << R"({
  "name": "AudioService",
  "components": [
    { "type": "AudioService", "soundTemplate": { "resource": "Services/Audio/Sound" } },
    { "type": "AudioData",
      "soundEffectClipData": [
        { "soundEffectType": 0, "soundEffectData": { "clip": { "resource": "Sounds/ButtonClick" } } },
        { "soundEffectType": "Win", "soundEffectData": { "clip": { "resource": "Sounds/Win" }, "stopable": false } } ],
      "musicClipData": [
        { "musicType": 0, "musicData": { "clip": { "resource": "Sounds/RoadNoise" }, "volume": 0.5 } } ] } ] })";
    }
    TestSupport::TempFolder folder;
};

// The order of the bases matters: AudioResources fills the folder before GameFixture is
// constructed on its path, and the folder is removed only after GameFixture has been destroyed.
class AudioServiceTest : public AudioResources, public TestSupport::GameFixture {
protected:
    AudioServiceTest() : GameFixture(folder.Path()) {
        // The recording mixer is started before the installers run, so rendering is captured from
        // the first step and output frame 0 is the start of the run.
        _mixer = &TestSupport::StartRecordingMixer(Runtime());
        using namespace Initialization::Installers;
        InstantiatorInstaller().InstallBindings();
        _root = World().CreateObject("Infrastructure");
        AssetsInstaller(_root).InstallBindings();
        PoolInstaller(_root).InstallBindings();
        PoolInstantiatorInstaller().InstallBindings();
        AudioInstaller(_root).InstallBindings();
        _audio = Services::DiContainer::Get<IAudioService>();
        _service = dynamic_cast<AudioService*>(_audio.Get());
        Step();  // sounds played now start at 1/60 s: output frame 800
    }

    TestSupport::RenderedSound Output() const { return TestSupport::RenderedSound(_mixer->Rendered()); }
    // Finds the pool by its path below _root and gives null if the object is missing. The set-up
    // test asserts that it exists; the others dereference it directly.
    Services::Pool::Pool* SoundPool() {
        Engine::SceneObject* object = _root->Find("PoolService/Sound Pool");
        return object ? object->GetComponent<Services::Pool::Pool>() : nullptr;
    }
    // Requires an AudioSource on the sound's own object; there is no null check.
    Engine::AudioSource& SourceOf(Sound* sound) { return *sound->Object().GetComponent<Engine::AudioSource>(); }

    Engine::Mixer* _mixer = nullptr;
    Engine::SceneObject* _root = nullptr;
    Scripts::Infrastructure::Services::ServiceHandle<IAudioService> _audio;
    AudioService* _service = nullptr;
};

TEST_F(AudioServiceTest, SetupMakesAPoolOfTwentySoundsUnderThePoolService) {
    ASSERT_NE(SoundPool(), nullptr);
    EXPECT_EQ(SoundPool()->FreeCount(), AudioService::PoolSize);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 0);
}

// ButtonClick lasts 90 ms: from 1/60 s it ends at 0.107 s, which the frame at 7/60 s renders.
TEST_F(AudioServiceTest, WithEffectsOffAClickPlaysMutedAndItsSoundReturnsToThePoolWhenTheClipEnds) {
    Prefs::SoundEffectsEnabled().SetValue(false);
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    ASSERT_EQ(_service->PlayingSounds().size(), 1u);
    Sound* sound = _service->PlayingSounds().front();
    EXPECT_EQ(sound->Object().Parent(), &_service->Object());
    EXPECT_TRUE(SourceOf(sound).IsPlaying());
    EXPECT_TRUE(SourceOf(sound).Mute());
    EXPECT_EQ(SoundPool()->FreeCount(), AudioService::PoolSize - 1);

    // Together with the step in the constructor this makes six, so 6/60 = 0.1 s has been rendered
    // and the clip still has about 7 ms to go. The next step passes its end.
    Step(5);
    EXPECT_EQ(_service->PlayingSounds().size(), 1u);
    Step();
    EXPECT_TRUE(_service->PlayingSounds().empty());
    EXPECT_EQ(SoundPool()->FreeCount(), AudioService::PoolSize);
    // The pointer is still usable here because a finished sound is switched off and kept by the
    // pool, not destroyed.
    EXPECT_FALSE(sound->Object().ActiveSelf());
    Step(3);
    // A muted sound takes its full time and gives exact silence, so the peak must be 0 and not
    // merely small.
    EXPECT_EQ(Output().Peak(0, Output().Frames()), 0);
}

TEST_F(AudioServiceTest, WithEffectsOnTheClickIsHeardFromItsFrame) {
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    Step(8);
    EXPECT_NEAR(Output().FirstLoud(), FramesPerStep, 200);  // the clip's 4 ms attack
    // 90 ms at 48000 frames per second is 4320 frames, so nothing may be loud from frame 800 +
    // 4320 = 5120 on.
    EXPECT_LT(Output().LastLoud(), FramesPerStep + 4320);
}

TEST_F(AudioServiceTest, SwitchingEffectsOnMidClipMakesTheRestAudibleAndOffMutesAtOnce) {
    Prefs::SoundEffectsEnabled().SetValue(false);
    _audio->PlayOnce(SoundEffectType::Win);
    Step(10);
    EXPECT_EQ(Output().Peak(0, Output().Frames()), 0);

    Prefs::SoundEffectsEnabled().SetValue(true);
    Step(10);
    // One step in the constructor plus ten here put the switch at frame 11 * 800 = 8800. The sound
    // comes in there, part way through the clip, without being played again.
    EXPECT_NEAR(Output().FirstLoud(), 11 * FramesPerStep, 64);

    // The mixer fades a gain change over the frame it renders next, so that it does not click.
    Prefs::SoundEffectsEnabled().SetValue(false);
    Step(10);
    // The fade out covers step 21, frames 16800 to 17599: still loud in its first 64 frames,
    // nearly gone in its last 16, and exactly 0 from 17600 on.
    EXPECT_GT(Output().Peak(21 * FramesPerStep, 21 * FramesPerStep + 64), 1000);
    EXPECT_LT(Output().Peak(22 * FramesPerStep - 16, 22 * FramesPerStep), 200);
    EXPECT_EQ(Output().Peak(22 * FramesPerStep, Output().Frames()), 0);
    EXPECT_EQ(_service->PlayingSounds().size(), 1u);  // muted, not stopped
}

TEST_F(AudioServiceTest, MusicLoopsAndFollowsOnlyTheMusicSwitch) {
    Prefs::MusicEnabled().SetValue(false);
    _audio->PlayMusic(MusicType::RoadNoise);
    // Turning effects on must not unmute the music, so the first second has to stay silent.
    Prefs::SoundEffectsEnabled().SetValue(true);
    Step(60);
    EXPECT_EQ(Output().Peak(0, Output().Frames()), 0);

    Prefs::MusicEnabled().SetValue(true);
    // With the earlier 61 steps this makes 361, about 6 s, so the clip must have started over. The
    // check on the last 4800 frames, 0.1 s, shows that it is still audible and not just flagged as
    // playing.
    Step(300);  // past the 4 s clip's end
    ASSERT_EQ(_service->PlayingSounds().size(), 1u);
    EXPECT_TRUE(SourceOf(_service->PlayingSounds().front()).IsPlaying());
    EXPECT_GT(Output().Peak(Output().Frames() - 4800, Output().Frames()), 500);
}

TEST_F(AudioServiceTest, StopAllStopsMusicAndStopableEffectsAndLeavesTheOthers) {
    _audio->PlayMusic(MusicType::RoadNoise);
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    _audio->PlayOnce(SoundEffectType::Win);
    // A copy, in the order of the plays: music, click, Win. It keeps the pointers at hand after
    // the service has dropped the stopped sounds from its own list.
    const std::vector<Sound*> sounds = _service->PlayingSounds();
    ASSERT_EQ(sounds.size(), 3u);

    _audio->StopAll();
    // The sources stop inside StopAll itself, while the service's list is updated one frame later.
    EXPECT_FALSE(SourceOf(sounds[0]).IsPlaying());
    EXPECT_FALSE(SourceOf(sounds[1]).IsPlaying());
    EXPECT_TRUE(SourceOf(sounds[2]).IsPlaying());
    Step();  // the stopped ones notice in their next frame
    EXPECT_EQ(_service->PlayingSounds(), std::vector<Sound*>{sounds[2]});
    Step(20);
    EXPECT_TRUE(SourceOf(sounds[2]).IsPlaying());
}

TEST_F(AudioServiceTest, TwentyOnePlaysWithinOneClipGrowThePoolByOneWithItsWarning) {
    // All the plays happen without a step in between, so no sound can return to the pool and the
    // 21st finds its 20 sounds taken.
    for (int i = 0; i < 21; ++i) _audio->PlayOnce(SoundEffectType::ButtonClick);
    EXPECT_EQ(_service->PlayingSounds().size(), 21u);
    EXPECT_EQ(Log().Count("There are too few Sound objects in the pool"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1);
    Step(8);
    EXPECT_TRUE(_service->PlayingSounds().empty());
    // The extra sound is kept once it has finished, so the pool stays at 21 rather than shrinking
    // back to 20.
    EXPECT_EQ(SoundPool()->FreeCount(), 21);
}

TEST_F(AudioServiceTest, ATypeWithoutAnEntryFailsWithTheKeyNotFoundErrorAndTakesNoSound) {
    try {
        _audio->PlayOnce(SoundEffectType::Lose);
        FAIL() << "played";
    } catch (const Engine::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "The given key 'Lose' was not present in the dictionary.");
    }
    // The value 1 matches neither effect entry in the test's data, so a bare number fails in the
    // same way as a named type.
    EXPECT_THROW(_audio->PlayOnce(static_cast<SoundEffectType>(1)), Engine::KeyNotFoundError);
    EXPECT_TRUE(_service->PlayingSounds().empty());
    // The lookup must fail before a sound is taken, or each failed play would leave the pool one
    // short.
    EXPECT_EQ(SoundPool()->FreeCount(), AudioService::PoolSize);
}

TEST_F(AudioServiceTest, ASoundGoneWithItsEngineNoLongerFollowsTheSwitch) {
    _audio->PlayMusic(MusicType::RoadNoise);
    // Other followers may exist besides the music sound, so the count is compared with its own
    // earlier value and not with 0.
    const int followers = Prefs::MusicEnabled().Changed.Count();
    EXPECT_GE(followers, 1);
    // The fixture's handle is let go before the engine ends, so it does not outlast the service it
    // refers to. The preference itself lives on after the engine, which is why a sound has to
    // remove its own follower.
    _audio.Reset();
    EndEngine();
    EXPECT_EQ(Prefs::MusicEnabled().Changed.Count(), followers - 1);
}

// The audio data of the shipped template.
class ShippedAudioDataTest : public TestSupport::GameFixture {};

// Uses the default resources and so catches an entry or clip missing from the shipped data, which
// the main fixture's own data would hide. The four plays also have to pass without a warning.
TEST_F(ShippedAudioDataTest, HasAnEntryForEverySoundTheGamePlays) {
    using namespace Initialization::Installers;
    InstantiatorInstaller().InstallBindings();
    Engine::SceneObject* root = World().CreateObject("Infrastructure");
    AssetsInstaller(root).InstallBindings();
    PoolInstaller(root).InstallBindings();
    PoolInstantiatorInstaller().InstallBindings();
    AudioInstaller(root).InstallBindings();
    auto audio = Services::DiContainer::Get<IAudioService>();
    for (auto type : {SoundEffectType::ButtonClick, SoundEffectType::Win, SoundEffectType::Lose})
        EXPECT_NO_THROW(audio->PlayOnce(type));
    EXPECT_NO_THROW(audio->PlayMusic(MusicType::RoadNoise));
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 0);
}

}  // namespace
