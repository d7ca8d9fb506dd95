#pragma once
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace Engine {

// Opens fonts by family name through fontconfig, one TTF_Font per family, weight and
// size, kept until the library is destroyed. Sizes are pixels of the target (design pixels).
class FontLibrary {
public:
    static constexpr const char* DefaultFamily = "DejaVu Sans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Never null: an unknown family falls back to the default one, with a warning once.
    // Fails with InvalidOperationError when no font at all can be found.
    TTF_Font* Get(const std::string& family, bool bold, int size);

    // The file fontconfig picks for the family and weight; empty when none.
    static std::string FindFile(const std::string& family, bool bold);

private:
    std::string FileFor(const std::string& family, bool bold);

    std::map<std::pair<std::string, bool>, std::string> _files;
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> _fonts;
};

}  // namespace Engine
