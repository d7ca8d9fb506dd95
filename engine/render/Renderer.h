#pragma once
#include "engine/core/Rect.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Painter.h"

#include <SDL.h>

#include <cstdint>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

struct RendererSettings {
    bool headless = false;   // never open a window, even with a display
    int designWidth = 1080;  // the canvas everything is laid out on, portrait
    int designHeight = 1920;
    std::string title = "Video Levels";
    std::filesystem::path icon{};  // a picture for the window's icon; none when empty
    bool fullScreen = false;       // open full screen on the desktop's own mode
};

// Draws the picture of each frame, laid out on a design-size canvas, in the render phase:
// straight into a resizable window, scaled and letterboxed there, when a display is
// available, or off-screen at design size otherwise. Captures and screenshots are always
// drawn at design size, with the same SDL renderer calls through one Painter, so they are
// the same picture windowed and headless.
//
// What is drawn comes from draw layers, in ascending order (the scene's UI is layer 0,
// see UIModule); a facility adds a layer to show something above or below it.
// Headless, a picture is only drawn when a screenshot needs it.
class Renderer {
public:
    using LayerId = int;
    using Picture = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

    // Makes the renderer of the runtime and attaches it (with its Display).
    static Renderer& Start(Runtime& runtime, const RendererSettings& settings = {});
    // Null when none was started.
    static Renderer* Find(Runtime& runtime);

    Renderer(Runtime& runtime, const RendererSettings& settings);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Windowed() const { return _window != nullptr; }
    SDL_Window* Window() const { return _window; }
    int DesignWidth() const { return _designWidth; }
    int DesignHeight() const { return _designHeight; }
    Painter& GetPainter() { return *_painter; }

    // Windowed: the window covers its display at the desktop's own mode (true) or is a
    // window again (false); the letterbox and pointer mapping follow its new size. Returns
    // whether the window is in that state afterwards; headless it never is.
    bool SetFullScreen(bool on);
    bool FullScreen() const;

    // The draw callback must be removed before what it uses dies.
    LayerId AddLayer(int order, std::function<void(Painter&)> draw);
    void RemoveLayer(LayerId id);

    // Window coordinates (what SDL reports for the mouse; the canvas itself when headless)
    // to design pixels and back, through the letterbox.
    Vec2 WindowToDesign(Vec2 window) const;
    Vec2 DesignToWindow(Vec2 design) const;
    Vec2 WindowSize() const;
    // Where the canvas sits inside the window, in window coordinates.
    Letterbox WindowLetterbox() const;

    // Draws the current picture and returns a copy of it (RGBA32, design size).
    Picture Capture();
    // Windowed: draws the current picture into the window as the window shows it and
    // returns a copy (RGBA32, the window's size in pixels), without putting it on screen.
    // Fails with InvalidOperationError without a window, Engine::Error when it cannot be read.
    Picture CaptureWindow();
    // Draws the current picture and writes it as PNG. Fails with Engine::Error.
    void SaveScreenshot(const std::filesystem::path& file);
    // From now on, a PNG into `folder` every `everySeconds` of unscaled time
    // ("screenshot_0001.png", ...). A write that fails is logged and the game goes on.
    void ScheduleScreenshots(std::filesystem::path folder, double everySeconds);
    int ScreenshotsTaken() const { return _shotsTaken; }
    // Pictures put into the window so far; a frame whose picture did not change adds none.
    long long PicturesPresented() const { return _presented; }

private:
    struct Layer {
        LayerId id;
        int order;
        std::function<void(Painter&)> draw;
    };

    bool OpenWindow(const RendererSettings& settings);
    void OpenHeadless();
    void SetIcon(const std::filesystem::path& file);
    void DrawLayers();
    void ClearAll();           // the whole current target, black, at scale 1
    bool DrawCanvas();         // the picture at design size, left as the target; false when the canvas cannot be made
    void DrawWindow();         // the picture letterboxed into the window, not yet presented
    Picture CapturePicture();  // null when it fails
    void RenderPhase();
    bool PictureChanged();
    void OnPlatformEvent(const SDL_Event& event);
    void TakeScheduledScreenshot();

    Runtime& _runtime;
    int _designWidth;
    int _designHeight;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _canvas = nullptr;   // windowed: the design-size picture for captures, made at the first one
    SDL_Surface* _surface = nullptr;  // headless: the design-size picture, in _pixels
    void* _pixels = nullptr;
    size_t _pixelBytes = 0;
    bool _videoInit = false;
    std::unique_ptr<Painter> _painter;
    std::vector<Layer> _layers;
    LayerId _nextLayer = 1;
    FrameLoop::HookId _hook = 0;
    std::uint64_t _lastPrint = 0;  // fingerprint of the picture last presented
    long long _presented = 0;
    bool _exposed = false;  // the window system needs the picture again
    SDL_Rect _windowed{};   // where the window was before it went full screen

    std::filesystem::path _shotFolder;
    double _shotEvery = 0;
    double _nextShot = 0;
    int _shotsTaken = 0;
    bool _shotFailureLogged = false;
};

}  // namespace Engine
