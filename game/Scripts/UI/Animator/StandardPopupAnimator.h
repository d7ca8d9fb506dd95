#pragma once
#include "engine/render/Color.h"
#include "engine/tweens/Tweener.h"
#include "game/Scripts/UI/Animator/PopupAnimator.h"

namespace Engine {
class AlphaGroup;
}

namespace Scripts::UI::Animator {

// Fades the whole popup (the alpha group on its object) and scales its content panel, on
// unscaled time so that it plays while game time is stopped.
// Template field: "content" { "ref": path } (the content panel).
class StandardPopupAnimator : public PopupAnimator {
public:
    // The fog image's colour in the layouts.
    inline static const Engine::Color FogColor{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr float OpenDuration = 0.3f;  // seconds
    static constexpr float OpenStartScale = 0.6f;
    static constexpr float CloseDuration = 0.1f;  // seconds
    static constexpr float CloseEndScale = 1.0f;

    void Open(std::function<void()> onOpened) override;
    void Close(std::function<void()> onClosed) override;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    void Animate(float fromAlpha, float toAlpha, float fromScale, float duration, std::function<void()> onDone);

    Engine::AlphaGroup* _canvasGroup = nullptr;  // on this object
    Engine::Transform* _content = nullptr;       // under this object
    // The running animation: a new one replaces it, so a late completion of an
    // interrupted one never closes a popup that was opened again.
    Engine::TweenHandle _fade;
    Engine::TweenHandle _scale;
};

}  // namespace Scripts::UI::Animator
