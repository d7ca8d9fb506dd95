#pragma once
#include "engine/scene/Component.h"

namespace Scripts::UI::Animator {

// Gently grows and shrinks its object around its pivot while it is active, on unscaled
// time, to draw the eye to a hint. Each activation starts from the smallest scale.
// Template fields: "period" (seconds of one grow-and-shrink, default 1.2), "minScale"
// (default 0.94), "maxScale" (default 1.06).
class PulseAnimator : public Engine::Component {
public:
    float Period() const { return _period; }

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float _period = 1.2f;  // seconds
    float _minScale = 0.94f;
    float _maxScale = 1.06f;
    float _elapsed = 0;  // seconds since the activation, unscaled
};

}  // namespace Scripts::UI::Animator
