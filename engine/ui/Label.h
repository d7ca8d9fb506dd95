#pragma once
#include "engine/render/Painter.h"
#include "engine/ui/UIGraphic.h"

#include <string>

namespace Engine {

// A text in its rectangle. The rendered text is cached by the painter, so an unchanged
// label costs one texture copy per picture.
// Template fields: "text", "fontSize" (design pixels), "bold", "font" (a family name for
// fontconfig), "align" ("left", "center", "right"), "verticalAlign" ("top", "middle",
// "bottom"), "wrap" (break lines at the rectangle's width), "color", "pointerTarget"
// (default false).
class Label : public UIGraphic {
public:
    Label() : UIGraphic(false) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const TextStyle& Style() const { return _style; }
    void SetFontSize(int size) { _style.size = size; }
    void SetBold(bool bold) { _style.bold = bold; }
    void SetAlign(TextAlign align) { _style.align = align; }
    void SetVerticalAlign(VerticalAlign align) { _vertical = align; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    void Draw(Painter& painter, const UINode& node) override;
    void Load(const TemplateFields& fields) override;

private:
    std::string _text;
    TextStyle _style;
    VerticalAlign _vertical = VerticalAlign::Middle;
    bool _wrap = false;
};

}  // namespace Engine
