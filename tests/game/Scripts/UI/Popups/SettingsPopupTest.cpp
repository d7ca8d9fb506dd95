/*
 * Works the settings popup through its buttons, the back key and the service that closes all
 * windows, and checks tints, stored preferences, click sounds and the time scale. The Prefs values
 * link the parts: a click on a switch flips its value, and while the popup is open a changed value
 * retints its switch. The fixture's journal collects the click sounds together with notes a test
 * adds, so its order shows what came first. Tests that click let the opening animation finish
 * first, through OpenAndSettle.
 */
#include "support/GameScreensFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Popups/SwitchableButton.h"

namespace GameTests {
namespace {

using Scripts::Data::Prefs;
using Scripts::UI::Animator::StandardPopupAnimator;
using Scripts::UI::Popups::SettingsPopup;
using Scripts::UI::Popups::SwitchableButton;

class SettingsPopupTest : public GameScreensTest {
protected:
    SettingsPopup& Popup() { return Window<SettingsPopup>(); }
    // The name must be that of an object under Content/Panel that has an Image, since both lookups
    // are dereferenced directly.
    Engine::Color Tint(const char* button) {
        return Popup().Object().Find(std::string("Content/Panel/") + button)->GetComponent<Engine::Image>()->GetColor();
    }
    void OpenAndSettle() {
        Popup().Open();
        // The extra 0.05 seconds carry the clock past the end of the animation, so that rounding
        // to whole frames cannot leave it just short.
        Advance(StandardPopupAnimator::OpenDuration + 0.05);
    }
    // Ends this engine and starts another on the same preferences file, as a new run of
    // the program would.
    void Restart() {
        // Pointers and references into the old engine are no longer valid after this; Popup()
        // looks the window up anew on each call. The journal is emptied in between so that sounds
        // of the first run do not count in the second.
        UiGameTest::TearDown();
        journal.clear();
        GameScreensTest::SetUp();
    }
};

TEST_F(SettingsPopupTest, OpenedWithMusicOffAndSoundsOnItShowsGreyAndWhite) {
    // Set before Open, so the tints must come from reading the values on opening and not from a
    // change event.
    Prefs::MusicEnabled().SetValue(false);
    Prefs::SoundEffectsEnabled().SetValue(true);
    Popup().Open();
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(Tint("MusicButton"), grey);
    EXPECT_EQ(Tint("SoundsButton"), white);
    EXPECT_EQ(Tint("VibrationButton"), white);
}

TEST_F(SettingsPopupTest, ItOpensWithItsAnimatorFadingInAndGrowingThePanelWhileTimeIsStopped) {
    Popup().Open();
    auto* group = Popup().Object().GetComponent<Engine::AlphaGroup>();
    auto& panel = Popup().Object().Find("Content/Panel")->GetTransform();
    // Checked before any frame has passed: the start values have to be in place as soon as Open
    // returns, or the popup could show at full size and opacity for a frame.
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, StandardPopupAnimator::OpenStartScale);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    // The time scale is 0 here, so the fade can move on only if it runs on unscaled time.
    Advance(StandardPopupAnimator::OpenDuration / 2);
    // Wide bounds: halfway through, the alpha must be under way, but its exact value depends on
    // the easing and is left open.
    EXPECT_GT(group->Alpha(), 0.1f);
    EXPECT_LT(group->Alpha(), 0.99f);
    Advance(StandardPopupAnimator::OpenDuration / 2 + 0.05);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1);
}

TEST_F(SettingsPopupTest, OneClickOnVibrationFlipsItOncePlaysOneClickAndSurvivesARestart) {
    OpenAndSettle();
    ClickOn(Popup(), "Content/Panel/VibrationButton");
    EXPECT_FALSE(Prefs::VibrationEnabled().Value());
    EXPECT_EQ(Tint("VibrationButton"), SwitchableButton::DisabledColor);
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound}));
    EXPECT_TRUE(Prefs::MusicEnabled().Value());
    EXPECT_TRUE(Prefs::SoundEffectsEnabled().Value());
    Step();  // the store is written at the end of a frame that changed it

    Restart();
    EXPECT_FALSE(Prefs::VibrationEnabled().Value());
    OpenAndSettle();
    EXPECT_EQ(Tint("VibrationButton"), SwitchableButton::DisabledColor);
    // Clicking again after the restart shows that the new switch starts from the loaded value: off
    // goes to on, not to off again.
    ClickOn(Popup(), "Content/Panel/VibrationButton");
    EXPECT_TRUE(Prefs::VibrationEnabled().Value());
    EXPECT_EQ(Tint("VibrationButton"), SwitchableButton::EnabledColor);
}

TEST_F(SettingsPopupTest, TheClickSoundStartsBeforeTheSoundSwitchFlips) {
    // Kept in a variable because the same delegate is needed again for Remove. It holds this
    // test's this pointer, so it must not stay subscribed after the test.
    Engine::Delegate<void(bool)> note([this](bool on) { journal.push_back(on ? "sounds on" : "sounds off"); });
    Prefs::SoundEffectsEnabled().Changed.Add(note);
    OpenAndSettle();
    ClickOn(Popup(), "Content/Panel/SoundsButton");
    ClickOn(Popup(), "Content/Panel/SoundsButton");
    // Each note is written at the moment the value changes, so a switch that flipped first would
    // put "sounds off" before its click.
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound, "sounds off", ClickSound, "sounds on"}));
    Prefs::SoundEffectsEnabled().Changed.Remove(note);
}

TEST_F(SettingsPopupTest, ASettingChangedElsewhereRetintsItsSwitchOnlyWhileOpen) {
    OpenAndSettle();
    Prefs::MusicEnabled().SetValue(false);
    EXPECT_EQ(Tint("MusicButton"), SwitchableButton::DisabledColor);
    Popup().Close();
    Advance(StandardPopupAnimator::CloseDuration + 0.05);
    ASSERT_FALSE(Popup().Object().ActiveSelf());
    Prefs::MusicEnabled().SetValue(true);
    // The value is on again but the closed popup keeps the old tint; the new value is picked up at
    // the next opening.
    EXPECT_EQ(Tint("MusicButton"), SwitchableButton::DisabledColor);
    EXPECT_EQ(Prefs::MusicEnabled().Changed.Count(), 0);

    // Closed at once by the game's end: the switches let go all the same.
    OpenAndSettle();
    // Unlike Close, this hides the popup with no closing animation, so letting go of the settings
    // must not depend on that animation ending.
    Scripts::Infrastructure::Services::DiContainer::Get<Scripts::UI::System::ICloseableUIService>()->CloseAll();
    EXPECT_FALSE(Popup().Object().ActiveSelf());
    Prefs::VibrationEnabled().SetValue(false);
    EXPECT_EQ(Tint("VibrationButton"), SwitchableButton::EnabledColor);
}

TEST_F(SettingsPopupTest, AfterClosingItsSwitchesNoLongerFlipTheSettings) {
    OpenAndSettle();
    auto* music = Popup().Object().Find("Content/Panel/MusicButton")->GetComponent<Engine::Button>();
    Scripts::Infrastructure::Services::DiContainer::Get<Scripts::UI::System::ICloseableUIService>()->CloseAll();
    // Raised on the event itself, past the pointer and the hidden popup, so only a removed handler
    // keeps the setting unchanged. The button can still be used because closing deactivates the
    // popup and does not destroy it.
    music->Clicked.Invoke();  // as if a click could still reach it
    EXPECT_TRUE(Prefs::MusicEnabled().Value());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SettingsPopupTest, TheBackKeyClosesItWithTheClickAndGivesBackTheEarlierTimeScale) {
    // Half speed rather than 1, so that giving back the earlier scale can be told from a plain
    // reset to 1.
    Engine::Time::SetTimeScale(0.5f);
    OpenAndSettle();
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    PressBackKey();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound}));
    EXPECT_TRUE(Popup().Object().ActiveSelf());  // closing animation
    // Time stays stopped through the closing animation and returns only when the popup is gone.
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    Advance(StandardPopupAnimator::CloseDuration + 0.05);
    EXPECT_FALSE(Popup().Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    PressBackKey();  // closed: nothing more
    Step();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(SettingsPopupTest, TheCloseButtonClosesItWithTheClick) {
    OpenAndSettle();
    ClickOn(Popup(), "Content/Panel/CloseButton");
    Advance(StandardPopupAnimator::CloseDuration + 0.05);
    EXPECT_FALSE(Popup().Object().ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{ClickSound}));
    EXPECT_EQ(time->returns, 1);
}

}  // namespace
}  // namespace GameTests
