#pragma once
#include "engine/core/Rect.h"
#include "engine/render/Color.h"
#include "engine/render/FontLibrary.h"

#include <SDL.h>

#include <cstdint>
#include <initializer_list>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Sprite;

enum class TextAlign {
    Left,
    Center,
    Right
};
enum class VerticalAlign {
    Top,
    Middle,
    Bottom
};

struct TextStyle {
    std::string family = FontLibrary::DefaultFamily;
    int size = 48;  // design pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    int wrapWidth = 0;  // design pixels; 0: break lines only at '\n'
};

// Draws on the design canvas in screen space (design pixels, y down). Every facility that
// shows something (UI, video frames, overlays) draws through the painter of the renderer,
// inside a draw layer (Renderer::AddLayer). Caches the textures of sprites, shapes and
// texts; text textures not drawn for a few seconds are freed.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // For facilities that make their own textures (video frames); they must free them
    // before the renderer goes, which the scene-before-facilities teardown ensures.
    SDL_Renderer* Native() const { return _renderer; }
    FontLibrary& Fonts() { return _fonts; }

    void FillRect(const RectF& rect, Color color);
    // A rectangle with round corners of `radius` design pixels, anti-aliased.
    void FillRoundedRect(const RectF& rect, float radius, Color color);
    // The band `thickness` design pixels wide just inside the edge of such a rectangle.
    void StrokeRoundedRect(const RectF& rect, float radius, float thickness, Color color);
    // A filled convex polygon (three points or more, in order round its edge).
    void FillPolygon(const std::vector<Vec2>& points, Color color);
    // Straight lines through the points, in order; `closed` joins the last to the first.
    void DrawPolyline(const std::vector<Vec2>& points, Color color, bool closed);
    // `degrees`: turned clockwise about the target's centre.
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const RectF& target, Color tint, double degrees = 0);
    void DrawSprite(const std::shared_ptr<Sprite>& sprite, const RectF& target, Color tint);

    // Size in design pixels of the text as drawn with that style.
    Vec2 MeasureText(const std::string& text, const TextStyle& style);
    // Draws the text block inside `box`, placed by the style's alignment and `vertical`.
    // `scale` shrinks or grows the block (a scaled parent); 1 draws it at its own size.
    void DrawText(const std::string& text, const TextStyle& style, const RectF& box, VerticalAlign vertical,
                  Color color, float scale = 1);

    // Called by the renderer around each picture.
    void BeginPicture();
    void EndPicture();

    // Between these, the drawing calls draw nothing: they mix what they would draw into a
    // fingerprint, so that the renderer can tell whether the picture changed without
    // drawing it. Two passes over the same layers give equal fingerprints exactly when
    // they would draw the same pixels, save for texture contents (see NoteContent).
    void BeginFingerprint();
    std::uint64_t EndFingerprint();
    bool Fingerprinting() const { return _fingerprinting; }
    // For a drawing whose texture is refilled behind the same arguments (video frames):
    // a value that names the content, mixed in while fingerprinting.
    void NoteContent(std::uint64_t value);

    // How many text textures were rendered since the painter was made (cache misses).
    long long TextRenders() const { return _textRenders; }

private:
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // null for empty text
        int width = 0, height = 0;
        long long lastPicture = 0;
    };
    struct SpriteEntry {
        std::weak_ptr<Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };

    TextEntry& Text(const std::string& text, const TextStyle& style);
    SDL_Texture* CircleTexture(int radius);
    static void ApplyTint(SDL_Texture* texture, Color tint);
    void SetDrawColor(Color color);
    void Mix(std::initializer_list<std::uint64_t> values);
    void MixPoints(std::uint64_t kind, const std::vector<Vec2>& points, Color color);
    static std::uint64_t Pack(const SDL_Rect& r);
    static std::uint64_t PackColor(Color c);

    SDL_Renderer* _renderer;  // not owned
    FontLibrary _fonts;
    std::unordered_map<std::string, TextEntry> _texts;
    std::map<const Sprite*, SpriteEntry> _sprites;
    std::map<int, SDL_Texture*> _circles;
    long long _picture = 0;
    bool _fingerprinting = false;
    std::uint64_t _fingerprint = 0;
    long long _textRenders = 0;
};

}  // namespace Engine
