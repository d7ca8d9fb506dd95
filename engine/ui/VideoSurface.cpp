/*
 * Shows the current video frame inside a UI rectangle through a streaming YUV texture that it owns
 * and reuses. Drawing works out the crop and the target from the fit and the rotation, paints the
 * fill colour, then uploads the frame only if the texture does not hold it yet. With no frame, or
 * one without a size, just the fill is painted.
 */
#include "engine/ui/VideoSurface.h"

#include "engine/render/Painter.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>

namespace Engine {

// An SDL texture belongs to the renderer that made it, so this must run while that renderer still
// exists.
VideoSurface::~VideoSurface() {
    if (_texture) SDL_DestroyTexture(_texture);
}

void VideoSurface::SetFrame(std::shared_ptr<const VideoFrame> frame) { _frame = std::move(frame); }

bool VideoSurface::Upload(SDL_Renderer* renderer, const VideoFrame& frame) {
    // A texture's size is fixed, so a frame of another size needs a new one; frames of the same
    // size reuse it.
    if (!_texture || _textureWidth != frame.Width() || _textureHeight != frame.Height()) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, frame.Width(),
                                     frame.Height());
        _textureWidth = frame.Width();
        _textureHeight = frame.Height();
        if (!_texture) return false;
    }
    const VideoPlane &y = frame.Plane(0), &u = frame.Plane(1), &v = frame.Plane(2);
    // Each plane has its own stride, because its rows may be longer than the visible pixels.
    return SDL_UpdateYUVTexture(_texture, nullptr, y.data, y.stride, u.data, u.stride, v.data, v.stride) == 0;
}

void VideoSurface::Draw(Painter& painter, const UINode& node) {
    const Color color = DrawColor(node);
    // This shared pointer keeps the frame alive until the draw ends.
    const std::shared_ptr<const VideoFrame> frame = Frame();
    if (!frame || frame->Width() <= 0 || frame->Height() <= 0) {
        painter.FillRect(node.screen, color);
        return;
    }
    const RectF box = node.screen;
    const int width = frame->Width(), height = frame->Height();
    // A frame turned a quarter is laid out with its sides swapped, then drawn turned
    // inside that place.
    const bool quarter = frame->Rotation() % 180 != 0;
    // A 1920 x 1080 frame turned by 90 degrees is laid out as 1080 x 1920.
    const float shownW = static_cast<float>(quarter ? height : width);
    const float shownH = static_cast<float>(quarter ? width : height);
    SDL_Rect source{0, 0, width, height};
    RectF target = box;
    if (_fit == Fit::Contain) {
        target = box.CenteredFit({shownW, shownH});
    } else if (_fit == Fit::Cover) {
        // Crop the frame to the box's proportions.
        const float scale = std::max(box.w / shownW, box.h / shownH);
        // The crop is in frame pixels along the frame's unturned axes, hence the swapped box sides
        // for a quarter turn. A 1920 x 1080 frame in a 500 x 500 box has scale 500 / 1080, so the
        // crop is about 1080 square and starts near x 420.
        const int sw = static_cast<int>((quarter ? box.h : box.w) / scale);
        const int sh = static_cast<int>((quarter ? box.w : box.h) / scale);
        source = {(width - sw) / 2, (height - sh) / 2, sw, sh};
    }
    // A turned frame's edges are resampled, so the fill stays under it.
    if (frame->Rotation() != 0 || color.a < 1) painter.FillRect(box, color);
    else FillBars(painter, box, target, color);
    if (painter.Fingerprinting()) {
        // The texture is filled only for a picture that is drawn; another frame is another
        // picture. The uploaded frame is held, so a new frame never has its address.
        painter.NoteContent(reinterpret_cast<std::uintptr_t>(frame.get()));
    } else if (frame != _uploaded || !_texture) {
        // A failed upload leaves only the fill and does not mark the frame as uploaded, so the
        // next draw tries again.
        if (!Upload(painter.Native(), *frame)) return;
        _uploaded = frame;
    }
    if (quarter) {
        const float cx = target.x + target.w / 2, cy = target.y + target.h / 2;
        // The sides are swapped back around the same centre, so that the turn makes the picture
        // cover the place chosen above: a place of 300 x 400 is passed as 400 x 300.
        target = RectF{cx - target.h / 2, cy - target.w / 2, target.h, target.w};
    }
    // Only the colour's alpha applies to the video; its red, green and blue show in the fill
    // alone.
    painter.DrawTexture(_texture, &source, target, Color::White().WithAlpha(color.a), frame->Rotation());
}

// The top and bottom bars span the full width and the side bars only the frame's height, so no bar
// overlaps another. When the frame fills the box, all four have no area.
void VideoSurface::FillBars(Painter& painter, const RectF& box, const RectF& frame, Color color) {
    painter.FillRect({box.x, box.y, box.w, frame.y - box.y}, color);
    painter.FillRect({box.x, frame.y + frame.h, box.w, box.y + box.h - frame.y - frame.h}, color);
    painter.FillRect({box.x, frame.y, frame.x - box.x, frame.h}, color);
    painter.FillRect({frame.x + frame.w, frame.y, box.x + box.w - frame.x - frame.w, frame.h}, color);
}

void VideoSurface::Load(const TemplateFields& fields) {
    LoadGraphic(fields);
    if (SceneObject* object = fields.Object("source")) {
        _source = object->GetComponent<IVideoFrameSource>();
        if (!_source) fields.Fail("source", "object '" + object->Name() + "' has no video player");
    }
    // A missing "fit" means contain; an unknown word is reported, not replaced by the default.
    const std::string fit = fields.Get<std::string>("fit", "contain");
    if (fit == "contain") _fit = Fit::Contain;
    else if (fit == "cover") _fit = Fit::Cover;
    else if (fit == "stretch") _fit = Fit::Stretch;
    else fields.Fail("fit", "expected \"contain\", \"cover\" or \"stretch\"");
}

}  // namespace Engine
