/*
 * Copies the progress reports of a PlayerLevelProgress to a slider. Awake finds the slider and
 * Load the image, Setup subscribes to the source, and Cleanup unsubscribes; a missing slider or
 * image is simply skipped.
 */
#include "game/Scripts/Game/Player/PlayerLevelProgressView.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Game/Player/PlayerLevelProgress.h"

namespace Scripts::Game::Player {
namespace {
using Self = PlayerLevelProgressView;
}

void PlayerLevelProgressView::Load(const Engine::TemplateFields& fields) {
    _playerImage = fields.ComponentRef<Engine::Image>("playerImage");
}

void PlayerLevelProgressView::Awake() { _slider = Object().GetComponent<Engine::Slider>(); }

void PlayerLevelProgressView::Setup(PlayerLevelProgress& playerLevelProgress, Engine::Color color) {
    _playerLevelProgress = &playerLevelProgress;
    // The source waits a frame before its first report, so the slider is put at the start by hand.
    if (_slider) _slider->SetValue(0);
    if (_playerImage) _playerImage->SetColor(color);
    _playerLevelProgress->ProgressChanged.Add(
        Engine::Delegate<void(float)>::Bind<&Self::PlayerLevelProgress_OnProgressChanged>(this));
}

void PlayerLevelProgressView::Cleanup() {
    // Cleanup without an earlier Setup has no source to leave.
    if (!_playerLevelProgress) return;
    _playerLevelProgress->ProgressChanged.Remove(
        Engine::Delegate<void(float)>::Bind<&Self::PlayerLevelProgress_OnProgressChanged>(this));
}

void PlayerLevelProgressView::PlayerLevelProgress_OnProgressChanged(float progress) {
    // The value arrives unclamped; on passing the target a report above 1 may come first, but the
    // closing report of 1 follows in the same frame.
    if (_slider) _slider->SetValue(progress);
}

}  // namespace Scripts::Game::Player
