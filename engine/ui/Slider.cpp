/*
 * Keeps a value inside its range and mirrors it in the anchors of the fill and the handle. Presses
 * and drags become a value and go through SetValue, the same path as calls from code, so listeners
 * hear of both. Load only stores the fields; the rectangles first move when Awake runs.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Engine {

// True only if the clamped value differs from the held one: at 1 in a range of 0 to 1, setting 5
// changes nothing and raises no event.
bool Slider::Set(float value) {
    value = std::clamp(value, _min, _max);
    if (value == _value) return false;
    _value = value;
    ShowValue();
    return true;
}

void Slider::SetValue(float value) {
    if (Set(value)) ValueChanged.Invoke(_value);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0; }

void Slider::ShowValue() {
    const float t = NormalizedValue();
    // Only the x anchors follow the value; the authored y anchors are kept.
    if (_fill) _fill->SetAnchors({0, _fill->AnchorMin().y}, {t, _fill->AnchorMax().y});
    if (_handle) _handle->SetAnchors({t, _handle->AnchorMin().y}, {t, _handle->AnchorMax().y});
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!_interactable || !AlphaGroup::InteractionAllowed(Object())) return;
    const auto* rect = Object().GetComponent<UIRect>();
    if (!rect) return;
    const RectF area = rect->ScreenRect();
    if (area.w <= 0) return;
    // With a range of 10 to 20 and an area 200 wide starting at x 100, a pointer at 150 gives 0.25
    // and so 12.5. A drag past either end gives that end's value.
    SetValue(_min + std::clamp((data.position.x - area.x) / area.w, 0.0f, 1.0f) * (_max - _min));
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data); }

void Slider::Load(const TemplateFields& fields) {
    _fill = fields.ComponentRef<UIRect>("fill");
    _handle = fields.ComponentRef<UIRect>("handle");
    _min = fields.Get<float>("min", _min);
    _max = fields.Get<float>("max", _max);
    if (_max < _min) fields.Fail("max", "must not be below min");
    _value = std::clamp(fields.Get<float>("value", _value), _min, _max);
    _interactable = fields.Get<bool>("interactable", _interactable);
}

}  // namespace Engine
