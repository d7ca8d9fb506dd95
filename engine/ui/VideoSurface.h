#pragma once
#include "engine/ui/UIGraphic.h"
#include "engine/video/IVideoFrameSource.h"
#include "engine/video/VideoFrame.h"

#include <SDL.h>

#include <memory>

namespace Engine {

// Shows video frames in its rectangle: the frame a source (a video player) shows now, or
// one handed to it. The newest frame's planes are uploaded as they are, without a colour
// conversion, when the next picture is drawn (never headless unless a picture is taken).
// Black bars fill what the frame does not cover.
// Template fields: "source" ({ "ref": path } of an object with a video player), "fit"
// ("contain": whole frame inside; "cover": fill and crop; "stretch"), "color" (the bars),
// "pointerTarget" (default false).
class VideoSurface : public UIGraphic {
public:
    enum class Fit {
        Contain,
        Cover,
        Stretch
    };

    VideoSurface() : UIGraphic(false) { SetColor(Color::Black()); }
    ~VideoSurface() override;

    // Frames come from the source at each picture; it must outlive this surface or be reset.
    void SetSource(const IVideoFrameSource* source) { _source = source; }
    // A frame to show without a source; it stays shared until a newer one replaces it.
    void SetFrame(std::shared_ptr<const VideoFrame> frame);
    // The frame the next picture shows.
    std::shared_ptr<const VideoFrame> Frame() const { return _source ? _source->ShownFrame() : _frame; }
    Fit GetFit() const { return _fit; }
    void SetFit(Fit fit) { _fit = fit; }

    void Draw(Painter& painter, const UINode& node) override;
    void Load(const TemplateFields& fields) override;

private:
    bool Upload(SDL_Renderer* renderer, const VideoFrame& frame);
    // Fills `box` with the bars' colour where `frame` (inside it) does not cover it: under
    // an opaque, upright frame the fill would only be painted over. A see-through (fading)
    // frame shows the whole fill through it.
    static void FillBars(Painter& painter, const RectF& box, const RectF& frame, Color color);

    const IVideoFrameSource* _source = nullptr;
    std::shared_ptr<const VideoFrame> _frame;
    std::shared_ptr<const VideoFrame> _uploaded;  // what the texture holds; kept so its address stays unique
    Fit _fit = Fit::Contain;
    SDL_Texture* _texture = nullptr;  // owned; made by the painter's renderer
    int _textureWidth = 0, _textureHeight = 0;
};

}  // namespace Engine
