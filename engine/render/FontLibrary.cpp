/*
 * Turns a family name, weight and size into an open SDL_ttf font. A request goes through two
 * caches, first the open fonts and then the file found for a family and weight, before fontconfig
 * is asked. Failures throw before anything is stored under the request, so a later one tries
 * again.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>

namespace Engine {

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) throw InvalidOperationError(std::string("text rendering unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still initialised, so TTF_Quit comes last.
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    TTF_Quit();
}

std::string FontLibrary::FindFile(const std::string& family, bool bold) {
    // A configuration of our own, freed after the lookup: the library's process-wide one
    // would stay allocated to the end. Lookups are few (one per family and weight).
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // fontconfig needs both substitutions applied to the pattern before it is matched.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            FcChar8* matchedFamily = nullptr;
            // fontconfig always answers with something; only accept the family asked for.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
                file = reinterpret_cast<const char*>(path);
            // The path belongs to the match, so it had to be copied into file before this.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

std::string FontLibrary::FileFor(const std::string& family, bool bold) {
    auto key = std::make_pair(family, bold);
    if (auto it = _files.find(key); it != _files.end()) return it->second;
    std::string file = FindFile(family, bold);
    if (file.empty() && family != DefaultFamily) {
        Log::Warning("font '{}' not found, using {}", family, DefaultFamily);
        // The recursion is one step deep, since the default family cannot enter this branch. The
        // result is also stored below under the requested family, so the warning comes once per
        // family and weight.
        file = FileFor(DefaultFamily, bold);
    }
    if (file.empty())
        throw InvalidOperationError(fmt::format("no font found for '{}' (is fonts-dejavu-core installed?)", family));
    _files[key] = file;
    return file;
}

TTF_Font* FontLibrary::Get(const std::string& family, bool bold, int size) {
    // Clamped before the key is built, so sizes 0 and -5 share the entry of size 1.
    if (size < 1) size = 1;
    auto key = std::make_tuple(family, bold, size);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    const std::string file = FileFor(family, bold);
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) throw InvalidOperationError(fmt::format("cannot open font {}: {}", file, TTF_GetError()));
    _fonts[key] = font;
    return font;
}

}  // namespace Engine
