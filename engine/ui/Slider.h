#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class UIRect;

// A value between a minimum and a maximum, shown by a fill that grows from the left and
// an optional handle; the pointer sets it by pressing or dragging along it when it is
// interactable. ValueChanged is raised with the new value whenever it changes.
// Template fields: "fill" and "handle" { "ref": path } (UI rectangles under the slider),
// "min", "max", "value", "interactable".
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> ValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    void Load(const TemplateFields& fields) override;

protected:
    void Awake() override { ShowValue(); }

private:
    bool Set(float value);
    void SetFromPointer(const PointerEventData& data);
    void ShowValue();

    UIRect* _fill = nullptr;    // under this object
    UIRect* _handle = nullptr;  // under this object
    float _min = 0, _max = 1, _value = 0;
    bool _interactable = true;
};

}  // namespace Engine
