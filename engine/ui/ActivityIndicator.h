#pragma once
#include "engine/ui/UIGraphic.h"

namespace Engine {

// A ring of dots with a bright head that goes round, showing that something is busy.
// It turns on unscaled time, so it keeps going while game time is stopped.
// Template fields: "color", "dots", "dotRadius" (design pixels), "secondsPerTurn".
class ActivityIndicator : public UIGraphic {
public:
    ActivityIndicator() : UIGraphic(false) {}

    void Draw(Painter& painter, const UINode& node) override;
    void Load(const TemplateFields& fields) override;

    // The alpha of dot `index` at `seconds` of unscaled time: 1 at the head, fading behind it.
    float DotAlpha(int index, double seconds) const;

private:
    int _dots = 12;
    float _dotRadius = 14;
    float _secondsPerTurn = 1.2f;
};

}  // namespace Engine
