#include "engine/ui/VideoSurface.h"

#include "engine/render/Painter.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>

namespace Engine {

VideoSurface::~VideoSurface() {
    if (_texture) SDL_DestroyTexture(_texture);
}

void VideoSurface::SetFrame(std::shared_ptr<const YuvImage> frame) {
    _frame = std::move(frame);
    _dirty = true;
}

void VideoSurface::ClearFrame() {
    _frame.reset();
    _dirty = false;
}

bool VideoSurface::Upload(SDL_Renderer* renderer) {
    if (!_texture || _textureWidth != _frame->width || _textureHeight != _frame->height) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, _frame->width,
                                     _frame->height);
        _textureWidth = _frame->width;
        _textureHeight = _frame->height;
        if (!_texture) return false;
    }
    return SDL_UpdateYUVTexture(_texture, nullptr, _frame->y.data(), _frame->yPitch, _frame->u.data(), _frame->uPitch,
                                _frame->v.data(), _frame->vPitch) == 0;
}

void VideoSurface::Draw(Painter& painter, const UINode& node) {
    const Color color = DrawColor(node);
    painter.FillRect(node.screen, color);
    if (!_frame || _frame->width <= 0 || _frame->height <= 0) return;
    if (_dirty) {
        if (!Upload(painter.Native())) return;
        _dirty = false;
    }
    const RectF box = node.screen;
    const float fw = static_cast<float>(_frame->width), fh = static_cast<float>(_frame->height);
    SDL_Rect source{0, 0, _frame->width, _frame->height};
    RectF target = box;
    if (_fit == Fit::Contain) {
        const float scale = std::min(box.w / fw, box.h / fh);
        target = {box.x + (box.w - fw * scale) / 2, box.y + (box.h - fh * scale) / 2, fw * scale, fh * scale};
    } else if (_fit == Fit::Cover) {
        // Crop the frame to the box's proportions.
        const float scale = std::max(box.w / fw, box.h / fh);
        const int sw = static_cast<int>(box.w / scale), sh = static_cast<int>(box.h / scale);
        source = {(_frame->width - sw) / 2, (_frame->height - sh) / 2, sw, sh};
    }
    painter.DrawTexture(_texture, &source, target, Color::White().WithAlpha(color.a));
}

void VideoSurface::Load(const TemplateFields& fields) {
    LoadGraphic(fields);
    const std::string fit = fields.Get<std::string>("fit", "contain");
    if (fit == "contain") _fit = Fit::Contain;
    else if (fit == "cover") _fit = Fit::Cover;
    else if (fit == "stretch") _fit = Fit::Stretch;
    else fields.Fail("fit", "expected \"contain\", \"cover\" or \"stretch\"");
}

}  // namespace Engine
