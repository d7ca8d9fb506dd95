#pragma once
#include "engine/render/YuvImage.h"
#include "engine/ui/UIGraphic.h"

#include <SDL.h>

#include <memory>

namespace Engine {

// Shows video frames in its rectangle: the video player hands it each frame to show, and
// the surface uploads the newest one when the next picture is drawn (never headless
// unless a picture is taken). Black bars fill what the frame does not cover.
// Template fields: "fit" ("contain": whole frame inside; "cover": fill and crop;
// "stretch"), "color" (the bars), "pointerTarget" (default false).
class VideoSurface : public UIGraphic {
public:
    enum class Fit { Contain, Cover, Stretch };

    VideoSurface() : UIGraphic(false) { SetColor(Color::Black()); }
    ~VideoSurface() override;

    // The frame stays shared until a newer one replaces it.
    void SetFrame(std::shared_ptr<const YuvImage> frame);
    void ClearFrame();
    const std::shared_ptr<const YuvImage>& Frame() const { return _frame; }
    Fit GetFit() const { return _fit; }
    void SetFit(Fit fit) { _fit = fit; }

    void Draw(Painter& painter, const UINode& node) override;
    void Load(const TemplateFields& fields) override;

private:
    bool Upload(SDL_Renderer* renderer);

    std::shared_ptr<const YuvImage> _frame;
    bool _dirty = false;
    Fit _fit = Fit::Contain;
    SDL_Texture* _texture = nullptr;  // owned; made by the painter's renderer
    int _textureWidth = 0, _textureHeight = 0;
};

}  // namespace Engine
