/*
 * Draws shapes, sprites and text through an SDL renderer, or, between BeginFingerprint and
 * EndFingerprint, folds the same calls into a 64-bit hash instead, so that two pictures can be
 * compared without drawing them. Draw methods drop invisible calls first and then branch on the
 * mode, so a dropped call leaves the hash unchanged. Textures for circles, sprites and text are
 * made on demand and cached; circles and text are white and get their colour when drawn.
 * BeginPicture advances the counter that marks text as used, and EndPicture frees text by it.
 */
#include "engine/render/Painter.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// Text not drawn in this many pictures is freed.
constexpr long long TextKeepPictures = 300;

SDL_Rect Snap(const RectF& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The colour is left out on purpose: one white texture serves a text in every colour. Whatever
// changes the rendered pixels has to be part of the key.
std::string TextKey(const std::string& text, const TextStyle& style) {
    return fmt::format("{}|{}|{}|{}|{}|{}", style.family, style.bold, style.size, style.wrapWidth,
                       static_cast<int>(style.align), text);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer) {}

// The renderer must still exist here, because destroying it frees its textures as well.
Painter::~Painter() {
    for (auto& [key, entry] : _texts)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : _sprites) SDL_DestroyTexture(entry.texture);
    for (auto& [radius, texture] : _circles) SDL_DestroyTexture(texture);
}

void Painter::SetDrawColor(Color c) {
    // Opaque fills need no blending, which the software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(_renderer, Color::ToByte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
}

void Painter::ApplyTint(SDL_Texture* texture, Color tint) {
    // An opaque texture drawn opaque (a video frame) is copied without blending, which
    // would read back every pixel under it for nothing.
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    // Both conditions are needed: a texture with an alpha channel has to blend even under an
    // opaque tint, or its transparent pixels would overwrite the background.
    const bool opaque = Color::ToByte(tint.a) == 255 && !SDL_ISPIXELFORMAT_ALPHA(format);
    // These settings stay on the texture, and cached textures are shared between draws of
    // different colours, so all of them are set every time.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Color::ToByte(tint.r), Color::ToByte(tint.g), Color::ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, Color::ToByte(tint.a));
}

void Painter::FillRect(const RectF& rect, Color color) {
    if (color.a <= 0) return;
    SDL_Rect r = Snap(rect);
    if (r.w <= 0 || r.h <= 0) return;
    // The first number tells the kinds of call apart, so a new kind of drawing needs a number not
    // used elsewhere in this file.
    if (_fingerprinting) return Mix({1, Pack(r), PackColor(color)});
    SetDrawColor(color);
    SDL_RenderFillRect(_renderer, &r);
}

void Painter::FillRoundedRect(const RectF& rect, float radius, Color color) {
    if (color.a <= 0) return;
    SDL_Rect r = Snap(rect);
    if (r.w <= 0 || r.h <= 0) return;
    // Corners may not overlap, so the radius stops at half the shorter side. A 100 by 20 box with
    // radius 30 gets 10; the middle band is then 80 by 20, and the side bands have height 0 and
    // are skipped.
    const int rad = std::min({static_cast<int>(std::lround(radius)), r.w / 2, r.h / 2});
    // A radius below 1 is left to FillRect, which mixes it as a plain rectangle, just as it would
    // be drawn.
    if (_fingerprinting && rad >= 1) return Mix({2, Pack(r), PackColor(color), static_cast<std::uint64_t>(rad)});
    if (rad < 1) {
        FillRect(rect, color);
        return;
    }
    // Four quarter circles at the corners and three rectangles that do not overlap them,
    // so that no pixel is blended twice.
    SDL_Texture* circle = CircleTexture(rad);
    ApplyTint(circle, color);
    // The circle texture is twice the radius wide and high, so each quarter is copied at its own
    // size, without scaling.
    const SDL_Rect quarters[4] = {{0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
    const SDL_Rect corners[4] = {{r.x, r.y, rad, rad},
                                 {r.x + r.w - rad, r.y, rad, rad},
                                 {r.x, r.y + r.h - rad, rad, rad},
                                 {r.x + r.w - rad, r.y + r.h - rad, rad, rad}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(_renderer, circle, &quarters[i], &corners[i]);
    SetDrawColor(color);
    const SDL_Rect bands[3] = {{r.x + rad, r.y, r.w - 2 * rad, r.h},
                               {r.x, r.y + rad, rad, r.h - 2 * rad},
                               {r.x + r.w - rad, r.y + rad, rad, r.h - 2 * rad}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(_renderer, &band);
}

void Painter::StrokeRoundedRect(const RectF& rect, float radius, float thickness, Color color) {
    if (color.a <= 0 || thickness <= 0 || rect.w <= 0 || rect.h <= 0) return;
    // The early return guarantees positive sides, which keeps the upper bound of the clamp from
    // falling below 0.
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    const float t = std::min(thickness, std::min(rect.w, rect.h) / 2);
    // The outer and the inner edge, point for point round the same corner centres.
    constexpr int Steps = 16;  // per corner
    const Vec2 centres[4] = {{rect.x + rect.w - r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + r}};
    std::vector<Vec2> outer, inner;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= Steps; ++i) {
            // With y pointing down, corner 0 runs from -90 to 0 degrees, from the top to the
            // right. The centres therefore have to be listed clockwise from the top right, or the
            // outline would cross itself.
            const double angle = (corner - 1 + static_cast<double>(i) / Steps) * M_PI / 2;
            const Vec2 d{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
            // With a radius smaller than the band the inner edge keeps square corners.
            const Vec2 innerOffset = r > t ? d * (r - t)
                                           : Vec2{d.x > 0.5f    ? r - t
                                                  : d.x < -0.5f ? t - r
                                                                : 0,
                                                  d.y > 0.5f    ? r - t
                                                  : d.y < -0.5f ? t - r
                                                                : 0};
            outer.push_back(centres[corner] + d * r);
            inner.push_back(centres[corner] + innerOffset);
        }
    if (_fingerprinting) {
        // Radius and thickness need no values of their own, since they show in the positions of
        // the two edges.
        MixPoints(8, outer, color);
        return MixPoints(8, inner, color);
    }
    const SDL_Color c{Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)};
    std::vector<SDL_Vertex> vertices;
    // Four corners of 17 points give 68 points on each edge, and each step along the ring takes
    // two triangles: 408 vertices.
    vertices.reserve(outer.size() * 6);
    for (size_t i = 0; i < outer.size(); ++i) {
        // The index wraps round, so the last point joins the first and closes the ring. The
        // straight sides are simply the steps from one corner's last point to the next corner's
        // first.
        const size_t j = (i + 1) % outer.size();
        for (const Vec2& p : {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]})
            vertices.push_back({{p.x, p.y}, c, {0, 0}});
    }
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Painter::FillPolygon(const std::vector<Vec2>& points, Color color) {
    if (color.a <= 0 || points.size() < 3) return;
    if (_fingerprinting) return MixPoints(5, points, color);
    const SDL_Color c{Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), Color::ToByte(color.a)};
    // A fan from the first point: enough for a convex polygon.
    std::vector<SDL_Vertex> vertices;
    // The size check above keeps this subtraction from wrapping round. Five points make three
    // triangles, so nine vertices.
    vertices.reserve((points.size() - 2) * 3);
    for (size_t i = 1; i + 1 < points.size(); ++i)
        for (const Vec2& p : {points[0], points[i], points[i + 1]}) vertices.push_back({{p.x, p.y}, c, {0, 0}});
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Painter::DrawPolyline(const std::vector<Vec2>& points, Color color, bool closed) {
    if (color.a <= 0 || points.size() < 2) return;
    if (_fingerprinting) return MixPoints(closed ? 7 : 6, points, color);
    // Lines are drawn one pixel of the target wide: at the target's own scale, since a
    // scaled-down line would be a chain of dots smaller than a pixel, with gaps.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(_renderer, &sx, &sy);
    std::vector<SDL_FPoint> line;
    line.reserve(points.size() + 1);
    // The points are scaled here because the renderer's own scale is switched off for the call: at
    // scale 2 the point (10, 5) becomes (20, 10).
    for (const Vec2& p : points) line.push_back({p.x * sx, p.y * sy});
    if (closed) line.push_back(line.front());
    SetDrawColor(color);
    SDL_RenderSetScale(_renderer, 1, 1);
    SDL_RenderDrawLinesF(_renderer, line.data(), static_cast<int>(line.size()));
    // Later drawing relies on the caller's scale, so it has to be put back.
    SDL_RenderSetScale(_renderer, sx, sy);
}

// Makes a white disc whose alpha holds the shape, with a smooth edge, so that ApplyTint can give
// it any colour. One texture per radius is kept until the painter is destroyed.
SDL_Texture* Painter::CircleTexture(int radius) {
    if (auto it = _circles.find(radius); it != _circles.end()) return it->second;
    const int size = radius * 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    for (int y = 0; y < size; ++y) {
        // Rows are found through the pitch, which may be larger than four bytes per pixel times
        // the width.
        auto* row = reinterpret_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            // Coverage falls from 1 to 0 over one pixel around the edge. For radius 4, pixel (1,
            // 0) lies about 4.3 from the centre and gets about 0.2, while pixel (0, 0) at about
            // 4.95 is clamped to 0.
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = Color::ToByte(coverage);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    _circles[radius] = texture;
    return texture;
}

void Painter::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const RectF& target, Color tint,
                          double degrees) {
    if (!texture || tint.a <= 0) return;
    SDL_Rect r = Snap(target);
    if (r.w <= 0 || r.h <= 0) return;
    if (_fingerprinting) {
        // Stands for a null source, meaning the whole texture, so that it hashes differently from
        // an ordinary part of it.
        const SDL_Rect whole{-1, -1, -1, -1};
        std::uint64_t turn = 0;
        // The exact bits of the angle are hashed, so even a tiny turn counts as a change.
        std::memcpy(&turn, &degrees, sizeof turn);
        // The texture counts by its address only; new pixels in the same texture do not change the
        // hash unless a value is passed to NoteContent.
        return Mix({3, reinterpret_cast<std::uintptr_t>(texture), Pack(source ? *source : whole), Pack(r),
                    PackColor(tint), turn});
    }
    ApplyTint(texture, tint);
    if (degrees == 0) SDL_RenderCopy(_renderer, texture, source, &r);
    else SDL_RenderCopyEx(_renderer, texture, source, &r, degrees, nullptr, SDL_FLIP_NONE);
}

void Painter::DrawSprite(const std::shared_ptr<Sprite>& sprite, const RectF& target, Color tint) {
    if (!sprite) return;
    // The key is a bare address, which a new sprite can reuse after the old one is gone. The weak
    // pointer beside it detects that without keeping the sprite alive, and a new entry starts out
    // expired, so it takes the same path.
    SpriteEntry& entry = _sprites[sprite.get()];
    if (entry.sprite.expired() || entry.sprite.lock() != sprite) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.sprite = sprite;
        entry.texture = SDL_CreateTextureFromSurface(_renderer, sprite->Pixels());
    }
    DrawTexture(entry.texture, nullptr, target, tint);
}

// Returns the cached entry, rendering it on first use, also while fingerprinting. An entry without
// a texture means empty or failed text, so callers must check for it. EndPicture may erase
// entries, so the reference must not be kept past it.
Painter::TextEntry& Painter::Text(const std::string& text, const TextStyle& style) {
    TextEntry& entry = _texts[TextKey(text, style)];
    entry.lastPicture = _picture;
    if (entry.texture || entry.width > 0 || text.empty()) return entry;
    TTF_Font* font = _fonts.Get(style.family, style.bold, style.size);
    // The font is shared by styles that differ only in alignment, so this is set before every
    // rendering.
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, std::max(0, style.wrapWidth));
    ++_textRenders;
    if (!surface) {
        Log::Warning("cannot render text '{}': {}", text, TTF_GetError());
        entry.width = 1;  // remembered as failed, not retried every picture
        return entry;
    }
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    return entry;
}

// Gives the size before any DrawText scale, and zero for empty or failed text. Measuring renders
// and caches the text, so drawing it afterwards costs no second rendering.
Vec2 Painter::MeasureText(const std::string& text, const TextStyle& style) {
    const TextEntry& entry = Text(text, style);
    return entry.texture ? Vec2{static_cast<float>(entry.width), static_cast<float>(entry.height)} : Vec2{};
}

void Painter::DrawText(const std::string& text, const TextStyle& style, const RectF& box, VerticalAlign vertical,
                       Color color, float scale) {
    if (text.empty() || color.a <= 0) return;
    const TextEntry& entry = Text(text, style);
    if (!entry.texture) return;
    // The scale applies before alignment: a 40 wide text at scale 1.5 is 60 wide and starts 20
    // into a box of 100 when centred. Text larger than the box sticks out, as nothing is clipped
    // here.
    const float w = entry.width * scale, h = entry.height * scale;
    float x = box.x, y = box.y;
    switch (style.align) {
        case TextAlign::Left: break;
        case TextAlign::Center: x += (box.w - w) / 2; break;
        case TextAlign::Right: x += box.w - w; break;
    }
    switch (vertical) {
        case VerticalAlign::Top: break;
        case VerticalAlign::Middle: y += (box.h - h) / 2; break;
        case VerticalAlign::Bottom: y += box.h - h; break;
    }
    DrawTexture(entry.texture, nullptr, {x, y, w, h}, color);
}

void Painter::BeginPicture() { ++_picture; }

void Painter::BeginFingerprint() {
    _fingerprinting = true;
    // Every fingerprint starts from the same value, so equal calls in equal order give equal
    // results.
    _fingerprint = 0xcbf29ce484222325ull;
}

std::uint64_t Painter::EndFingerprint() {
    _fingerprinting = false;
    return _fingerprint;
}

void Painter::NoteContent(std::uint64_t value) {
    if (_fingerprinting) Mix({4, value});
}

void Painter::Mix(std::initializer_list<std::uint64_t> values) {
    for (std::uint64_t v : values) {
        // Each value is combined with the hash so far, so the order of calls matters as well as
        // their content.
        _fingerprint = (_fingerprint ^ v) * 0x100000001b3ull;
        // Multiplication carries changes only towards the high bits; this brings them back down to
        // the low ones.
        _fingerprint ^= _fingerprint >> 29;
    }
}

void Painter::MixPoints(std::uint64_t kind, const std::vector<Vec2>& points, Color color) {
    // The count goes in first, so the points of one list cannot be taken for part of the next
    // call.
    Mix({kind, PackColor(color), points.size()});
    for (const Vec2& p : points) {
        std::uint32_t x = 0, y = 0;
        std::memcpy(&x, &p.x, sizeof x);
        std::memcpy(&y, &p.y, sizeof y);
        Mix({static_cast<std::uint64_t>(x) << 32 | y});
    }
}

std::uint64_t Painter::Pack(const SDL_Rect& r) {
    // The step through 16 bits stops a negative number from filling the other fields with ones: -1
    // becomes 0xFFFF and stays in its own quarter.
    auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    return part(r.x) | part(r.y) << 16 | part(r.w) << 32 | part(r.h) << 48;
}

// Colours are packed as the bytes they are drawn with, so differences too small to show do not
// change the hash. Opaque red gives 0xFF0000FF.
std::uint64_t Painter::PackColor(Color c) {
    return static_cast<std::uint64_t>(Color::ToByte(c.r)) | static_cast<std::uint64_t>(Color::ToByte(c.g)) << 8 |
           static_cast<std::uint64_t>(Color::ToByte(c.b)) << 16 | static_cast<std::uint64_t>(Color::ToByte(c.a)) << 24;
}

void Painter::EndPicture() {
    // The sweep runs only on every 60th picture. Text last used in picture 100 survives the sweep
    // at 360, being 260 old, and is freed at 420; if it is needed again, Text renders it anew.
    if (_picture % 60 != 0) return;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_picture - it->second.lastPicture > TextKeepPictures) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
