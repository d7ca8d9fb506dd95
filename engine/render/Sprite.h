#pragma once
#include "engine/resources/Resources.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A PNG picture packed with the game ("UI/Icons/Retry" is resources/UI/Icons/Retry.png).
// Holds the decoded pixels; Painter makes the texture when it is first drawn.
class Sprite {
public:
    static constexpr const char* Extension = ".png";
    static std::shared_ptr<Sprite> LoadResource(Resources& resources, const std::string& path,
                                                const std::filesystem::path& file);

    explicit Sprite(SDL_Surface* pixels) : _pixels(pixels) {}
    ~Sprite() { SDL_FreeSurface(_pixels); }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    int Width() const { return _pixels->w; }
    int Height() const { return _pixels->h; }
    SDL_Surface* Pixels() const { return _pixels; }

private:
    SDL_Surface* _pixels;  // owned
};

}  // namespace Engine
