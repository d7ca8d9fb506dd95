/*
 * Compares the display with the values stored at the last Refresh on each update, and sets the
 * anchors again only when the pixel size or the safe area has changed.
 */
#include "game/Scripts/UI/Utilities/SafeArea.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace Scripts::UI::Utilities {
namespace {
Engine::Display& CurrentDisplay() { return Engine::Display::Of(Engine::Runtime::Current()); }
}  // namespace

void SafeArea::Awake() {
    _rect = Object().GetComponent<Engine::UIRect>();
    Refresh();
}

void SafeArea::Update() {
    const Engine::Display& display = CurrentDisplay();
    const Engine::Display::Size size = display.PixelSize();
    if (size.width != _screenWidth || size.height != _screenHeight || !(display.SafeArea() == _safeArea)) Refresh();
}

void SafeArea::Refresh() {
    const Engine::Display& display = CurrentDisplay();
    const Engine::Display::Size size = display.PixelSize();
    _screenWidth = size.width;
    _screenHeight = size.height;
    _safeArea = display.SafeArea();
    // The new values are stored before this exit, so a missing rectangle does not cause a Refresh
    // every frame; the size test also prevents a division by zero.
    if (!_rect || _screenWidth <= 0 || _screenHeight <= 0) return;
    const float w = static_cast<float>(_screenWidth), h = static_cast<float>(_screenHeight);
    // Anchors are fractions of the display: on 1000 by 2000 pixels, a safe area at (0, 100) that
    // is 1000 wide and 1800 high gives (0, 0.05) and (1, 0.95).
    _rect->SetAnchors({_safeArea.x / w, _safeArea.y / h},
                      {(_safeArea.x + _safeArea.w) / w, (_safeArea.y + _safeArea.h) / h});
}

}  // namespace Scripts::UI::Utilities
