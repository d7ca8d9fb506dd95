/*
 * Turns elapsed unscaled time into a uniform scale along a cosine wave, restarted on each
 * activation and advanced on each update.
 */
#include "game/Scripts/UI/Animator/PulseAnimator.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateFields.h"

#include <cmath>
#include <numbers>

namespace Scripts::UI::Animator {

void PulseAnimator::Load(const Engine::TemplateFields& fields) {
    _period = fields.Get<float>("period", _period);
    _minScale = fields.Get<float>("minScale", _minScale);
    _maxScale = fields.Get<float>("maxScale", _maxScale);
    // Written as a negation so that NaN fails too; Update and Show both divide by the period.
    if (!(_period > 0)) fields.Fail("period", "must be more than 0 seconds");
}

void PulseAnimator::OnEnable() {
    _elapsed = 0;
    Show();
}

void PulseAnimator::Update() {
    // Wrapped so that hours of play keep the float precise.
    _elapsed = std::fmod(_elapsed + Engine::Time::UnscaledDeltaTime(), _period);
    Show();
}

void PulseAnimator::Show() {
    // Goes from 0 to 1 at half a period and back. With the defaults, 0.3 s gives 0.5 and scale
    // 1.0; 0.6 s gives 1 and scale 1.06.
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * _elapsed / _period);
    const float scale = _minScale + (_maxScale - _minScale) * wave;
    GetTransform().SetLocalScale({scale, scale, scale});
}

}  // namespace Scripts::UI::Animator
