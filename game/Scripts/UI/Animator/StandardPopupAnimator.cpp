/*
 * Opening and closing share one routine, which starts a fade and a scale tween of equal length.
 * The scale tween carries the caller's callback, so the end is reported from there alone. Awake
 * and Load must have found the alpha group and the content before either runs.
 */
#include "game/Scripts/UI/Animator/StandardPopupAnimator.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/AlphaGroup.h"

namespace Scripts::UI::Animator {

void StandardPopupAnimator::Awake() { _canvasGroup = Object().GetComponent<Engine::AlphaGroup>(); }

void StandardPopupAnimator::Load(const Engine::TemplateFields& fields) {
    // Without a content object the pointer stays null, and the first animation throws.
    if (Engine::SceneObject* content = fields.Object("content")) _content = &content->GetTransform();
}

void StandardPopupAnimator::Open(std::function<void()> onOpened) {
    Animate(0, 1, OpenStartScale, OpenDuration, std::move(onOpened));
}

void StandardPopupAnimator::Close(std::function<void()> onClosed) {
    // CloseEndScale goes in as the starting scale and the tween ends at 1, so at 1.0 the panel
    // keeps its size while it fades.
    Animate(1, 0, CloseEndScale, CloseDuration, std::move(onClosed));
}

void StandardPopupAnimator::Animate(float fromAlpha, float toAlpha, float fromScale, float duration,
                                    std::function<void()> onDone) {
    if (!_canvasGroup) throw Engine::NullReferenceError("'" + Object().Name() + "' has no AlphaGroup for its animator");
    if (!_content) throw Engine::NullReferenceError("'" + Object().Name() + "' has no content for its animator");
    // Both old tweens stop before the new start values are set; left running, they would go on
    // writing the same alpha and scale.
    _fade.Kill();
    _scale.Kill();
    _canvasGroup->SetAlpha(fromAlpha);
    _fade = Engine::Tweens::Fade(*_canvasGroup, toAlpha, duration);
    _content->SetLocalScale({fromScale, fromScale, fromScale});
    _scale = Engine::Tweens::Scale(*_content, {1, 1, 1}, duration).OnComplete([onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

}  // namespace Scripts::UI::Animator
