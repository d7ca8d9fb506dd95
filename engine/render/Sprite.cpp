/*
 * Decodes an image file into an RGBA32 surface that the new Sprite then owns; the surface as
 * loaded is freed whether or not the conversion succeeds, and either failure throws an Error
 * naming the file.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Errors.h"

#include <SDL_image.h>
#include <fmt/format.h>

namespace Engine {

std::shared_ptr<Sprite> Sprite::LoadResource(Resources&, const std::string&, const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) throw Error(fmt::format("{}: not a readable PNG: {}", file.string(), IMG_GetError()));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw Error(fmt::format("{}: cannot convert pixels: {}", file.string(), SDL_GetError()));
    return std::make_shared<Sprite>(rgba);
}

}  // namespace Engine
