#include "engine/render/Renderer.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/QuietStderr.h"
#include "engine/platform/Display.h"
#include "engine/platform/EventPump.h"
#include "engine/render/Letterbox.h"
#include "engine/runtime/Runtime.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace Engine {
namespace {

// Looks for an X11 or Wayland display in the environment; a variable that is set but empty counts
// as absent.
bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

Renderer& Renderer::Start(Runtime& runtime, const RendererSettings& settings) {
    // The display is asked for before the renderer is attached, since each RenderPhase reports the
    // window size to it.
    Display::Of(runtime);
    return runtime.AttachNew<Renderer>(runtime, settings);
}

Renderer* Renderer::Find(Runtime& runtime) { return runtime.Find<Renderer>(); }

Renderer::Renderer(Runtime& runtime, const RendererSettings& settings)
    : _runtime(runtime), _designWidth(settings.designWidth), _designHeight(settings.designHeight) {
    // Smooth scaling of video frames, pictures and text into the window and in scaled UI.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (settings.headless || !DisplayAvailable() || !OpenWindow(settings)) OpenHeadless();
    _painter = std::make_unique<Painter>(_renderer);
    _hook = runtime.Loop().AddHook(FramePhase::Render, [this] { RenderPhase(); });
    // Made before this renderer is attached, so it is still there when the renderer goes.
    if (_window)
        EventPump::Of(runtime).RawEvent.Add(Delegate<void(const SDL_Event&)>::Bind<&Renderer::OnPlatformEvent>(this));
}

Renderer::~Renderer() {
    if (_window)
        if (EventPump* pump = _runtime.Find<EventPump>())
            pump->RawEvent.Remove(Delegate<void(const SDL_Event&)>::Bind<&Renderer::OnPlatformEvent>(this));
    _runtime.Loop().RemoveHook(_hook);
    _painter.reset();
    if (_canvas) SDL_DestroyTexture(_canvas);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_pixels) munmap(_pixels, _pixelBytes);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::OpenWindow(const RendererSettings& settings) {
    // The display libraries' own lines on a display that cannot be reached would repeat the
    // one warning below.
    auto quiet = std::make_unique<QuietStderr>();
    const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    quiet.reset();
    if (init != 0) {
        Log::Warning("no video: {}; running headless", SDL_GetError());
        return false;
    }
    _videoInit = true;
    // With a display that cannot be reached SDL falls back to a driver without a screen:
    // the window would open where nobody sees it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const char* display = std::getenv("DISPLAY");
        Log::Warning("cannot reach the display{}; running headless",
                     display && *display ? fmt::format(" {}", display) : std::string());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoInit = false;
        return false;
    }
    // A portrait window that fits the screen.
    int height = _designHeight / 2, width = _designWidth / 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        height = std::min(_designHeight, static_cast<int>(usable.h * 0.9));
        width = height * _designWidth / _designHeight;
    }
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer) {
        Log::Warning("cannot open a window: {}; running headless", SDL_GetError());
        if (_window) SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoInit = false;
        return false;
    }
    SDL_SetWindowMinimumSize(_window, _designWidth / 8, _designHeight / 8);
    if (!settings.icon.empty()) SetIcon(settings.icon);
    if (settings.fullScreen) SetFullScreen(true);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
        _runtime.GetClock().SetRefreshRate(mode.refresh_rate);
    return true;
}

void Renderer::SetIcon(const std::filesystem::path& file) {
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (!icon) {
        Log::Warning("cannot read the window icon {}: {}", file.string(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

bool Renderer::SetFullScreen(bool on) {
    if (!_window || on == FullScreen()) return FullScreen();
    // The window is moved and sized to the screen first, and given its place back after:
    // without a window manager nothing else does, and some GL drivers draw at the old size
    // into a window that full screen alone resized.
    SDL_Rect screen;
    if (on) {
        SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
        SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &screen) == 0) {
            SDL_SetWindowPosition(_window, screen.x, screen.y);
            SDL_SetWindowSize(_window, screen.w, screen.h);
        }
    }
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("cannot {} full screen: {}", on ? "go" : "leave", SDL_GetError());
    if (!on && _windowed.w > 0) {
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
    _exposed = true;
    return FullScreen();
}

bool Renderer::FullScreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Renderer::OpenHeadless() {
    // Pages the system hands out only when a screenshot draws into them: a run without
    // screenshots never holds the picture's memory.
    const int pitch = _designWidth * 4;
    _pixelBytes = static_cast<size_t>(pitch) * static_cast<size_t>(_designHeight);
    void* pixels = mmap(nullptr, _pixelBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED) throw InvalidOperationError("cannot make the off-screen picture: out of memory");
    _pixels = pixels;
    _surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, _designWidth, _designHeight, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        const std::string why = SDL_GetError();
        if (_surface) SDL_FreeSurface(_surface);
        munmap(_pixels, _pixelBytes);
        throw InvalidOperationError(fmt::format("cannot make the off-screen renderer: {}", why));
    }
}

Renderer::LayerId Renderer::AddLayer(int order, std::function<void(Painter&)> draw) {
    const LayerId id = _nextLayer++;
    // Stable: layers of one order draw in the order they were added.
    auto at = std::upper_bound(_layers.begin(), _layers.end(), order,
                               [](int o, const Layer& layer) { return o < layer.order; });
    // The position found is after the last layer of equal order: adding order 10 to 0, 10, 20 puts
    // it just before 20.
    _layers.insert(at, Layer{id, order, std::move(draw)});
    return id;
}

void Renderer::RemoveLayer(LayerId id) {
    std::erase_if(_layers, [id](const Layer& layer) { return layer.id == id; });
}

// Measured in window units, which on a high-density display can differ from the pixels DrawWindow
// works with. Headless, the design size stands in, making the window and design mappings the
// identity.
Vec2 Renderer::WindowSize() const {
    if (!_window) return {static_cast<float>(_designWidth), static_cast<float>(_designHeight)};
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Letterbox Renderer::WindowLetterbox() const {
    return Letterbox::Fit(WindowSize(), {static_cast<float>(_designWidth), static_cast<float>(_designHeight)});
}

// With a 1080 by 1920 design in a 1000 by 960 window, the box is 540 wide and starts at x 230, so
// (500, 480) maps to (540, 960). Points in the bars map outside the canvas and are not clamped.
Vec2 Renderer::WindowToDesign(Vec2 window) const { return WindowLetterbox().ToCanvas(window); }

Vec2 Renderer::DesignToWindow(Vec2 design) const { return WindowLetterbox().ToArea(design); }

void Renderer::DrawLayers() {
    _painter->BeginPicture();
    // By index: a layer may add or remove layers; changes show from the next picture.
    const std::vector<Layer> layers = _layers;
    // The copy also keeps a layer's function alive while it runs, even if it removes its own
    // layer.
    for (const Layer& layer : layers) layer.draw(*_painter);
    _painter->EndPicture();
}

// DrawWindow leaves its viewport and scale set, so they are reset before the next picture. The
// opaque black also makes the bars beside the letterbox.
void Renderer::ClearAll() {
    SDL_RenderSetScale(_renderer, 1, 1);
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

// With a window, leaves the canvas as render target so that the caller can read it, and the caller
// must then set the target back. Headless, the layers land directly in the surface.
bool Renderer::DrawCanvas() {
    if (_window) {
        if (!_canvas)
            _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _designWidth,
                                        _designHeight);
        if (!_canvas || SDL_SetRenderTarget(_renderer, _canvas) != 0) return false;
    }
    ClearAll();
    DrawLayers();
    return true;
}

void Renderer::DrawWindow() {
    SDL_SetRenderTarget(_renderer, nullptr);
    ClearAll();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    const RectF box = Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)},
                                     {static_cast<float>(_designWidth), static_cast<float>(_designHeight)})
                          .box;
    // Every layer draws in design pixels straight into the letterbox, scaled there by the
    // renderer, so a video frame is scaled once from its own size to the window's. The
    // viewport is set at scale 1 so that it lands on whole pixels of the window, and it
    // clips what a layer draws beyond the canvas.
    const SDL_Rect area{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                        static_cast<int>(box.h)};
    if (area.w <= 0 || area.h <= 0) return;
    SDL_RenderSetViewport(_renderer, &area);
    SDL_RenderSetScale(_renderer, static_cast<float>(area.w) / _designWidth,
                       static_cast<float>(area.h) / _designHeight);
    DrawLayers();
}

// Runs the layers without drawing to compare their fingerprint with the last one. It stores the
// new fingerprint and clears the exposed flag, so a caller that gets true must go on to draw.
bool Renderer::PictureChanged() {
    _painter->BeginFingerprint();
    const std::vector<Layer> layers = _layers;
    try {
        for (const Layer& layer : layers) layer.draw(*_painter);
    } catch (...) {
        // Without this, the painter would stay in fingerprint mode after a layer throws, and later
        // drawing calls would draw nothing.
        _painter->EndFingerprint();
        throw;
    }
    std::uint64_t print = _painter->EndFingerprint();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // The output size is mixed in because the layers work in design pixels and would hash the same
    // after a resize.
    print ^= (static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h)) * 0x9e3779b97f4a7c15ull;
    const bool changed = !_presented || _exposed || print != _lastPrint;
    _lastPrint = print;
    _exposed = false;
    return changed;
}

void Renderer::RenderPhase() {
    const Vec2 size = WindowSize();
    Display::Of(_runtime).SetPlatformSize({static_cast<int>(size.x), static_cast<int>(size.y)});
    // An interval of 0 means that no screenshots are scheduled.
    const bool shotDue = _shotEvery > 0 && _runtime.GetClock().UnscaledTimeSinceStart() >= _nextShot;
    // Without a window nobody sees the picture, so the layers run only when a screenshot needs
    // them.
    if (!_window && !shotDue) return;
    // A window keeps what it shows: a picture like the last one is neither drawn nor
    // scaled into the window again.
    if (_window && !shotDue && !PictureChanged()) return;
    // The screenshot draws the layers once at design size, and DrawWindow then draws them again
    // for the window.
    if (shotDue) TakeScheduledScreenshot();
    if (_window) {
        DrawWindow();
        SDL_RenderPresent(_renderer);
        ++_presented;
    }
}

void Renderer::OnPlatformEvent(const SDL_Event& event) {
    // The window system asks for the picture again: uncovered, shown, resized, restored.
    if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED) _exposed = true;
}

// Returns null on failure instead of throwing, so that a scheduled screenshot can log the failure
// and let the frame go on.
Renderer::Picture Renderer::CapturePicture() {
    Picture copy(SDL_CreateRGBSurfaceWithFormat(0, _designWidth, _designHeight, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
    // The order matters: pixels are read from the current target, which DrawCanvas has just
    // selected and filled.
    const bool read = copy && DrawCanvas() &&
                      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) == 0;
    // Done on failure too, so that later drawing goes to the window and not to the canvas.
    if (_window) SDL_SetRenderTarget(_renderer, nullptr);
    if (!read) copy.reset();
    return copy;
}

Renderer::Picture Renderer::Capture() {
    Picture picture = CapturePicture();
    if (!picture) throw Error(fmt::format("cannot read the picture: {}", SDL_GetError()));
    return picture;
}

Renderer::Picture Renderer::CaptureWindow() {
    if (!_window) throw InvalidOperationError("there is no window to capture");
    // Drawn anew because the back buffer's contents cannot be relied on after a present. The
    // result is read but not presented.
    DrawWindow();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    Picture copy(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    // The whole window, not only the letterbox the picture was drawn in.
    SDL_RenderSetScale(_renderer, 1, 1);
    // SDL takes a null rectangle in the read below to mean the current viewport, hence the reset.
    SDL_RenderSetViewport(_renderer, nullptr);
    if (!copy || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) != 0)
        throw Error(fmt::format("cannot read the window's picture: {}", SDL_GetError()));
    return copy;
}

void Renderer::SaveScreenshot(const std::filesystem::path& file) {
    auto picture = Capture();
    if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0)
        throw Error(fmt::format("cannot write screenshot {}: {}", file.string(), IMG_GetError()));
}

void Renderer::ScheduleScreenshots(std::filesystem::path folder, double everySeconds) {
    // Zero or less would also keep the loop in TakeScheduledScreenshot from ever ending.
    if (everySeconds <= 0) throw ArgumentOutOfRangeError("everySeconds", std::to_string(everySeconds));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw Error(fmt::format("cannot make screenshot folder {}: {}", folder.string(), ec.message()));
    // Stored only once the folder exists, so a failed call leaves an earlier schedule as it was.
    // The first shot comes one full interval from now.
    _shotFolder = std::move(folder);
    _shotEvery = everySeconds;
    _nextShot = _runtime.GetClock().UnscaledTimeSinceStart() + everySeconds;
}

void Renderer::TakeScheduledScreenshot() {
    // Counted from the schedule, so a slow frame does not shift every later shot.
    while (_nextShot <= _runtime.GetClock().UnscaledTimeSinceStart()) _nextShot += _shotEvery;
    // The number advances only after a successful save, so a failed shot leaves no gap. Shots
    // missed in a slow frame are not made up: with an interval of 10, a shot due at 20 and the
    // time at 43, one is taken and the next is due at 50.
    const auto file = _shotFolder / fmt::format("screenshot_{:04}.png", _shotsTaken + 1);
    Picture picture = CapturePicture();
    if (picture && IMG_SavePNG(picture.get(), file.string().c_str()) == 0) {
        ++_shotsTaken;
        _shotFailureLogged = false;
    } else if (!_shotFailureLogged) {
        // Logged once per run of failures; a successful shot arms the message again.
        Log::Error("cannot write screenshot {}: {}", file.string(), SDL_GetError());
        _shotFailureLogged = true;
    }
}

}  // namespace Engine
