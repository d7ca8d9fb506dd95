#pragma once
#include "engine/core/DataFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace App::Content {

// A game maker's product folder: "product.json" (id, name, executable, version, summary,
// maintainer, ...) beside "icon.svg", and any resource files that replace the default
// game's at the same path ("Balance/" replaces the whole level list). The build reads the
// same fields (cmake/Product.cmake) and lays the folder over the default resources the
// same way (cmake/ProductResources.cmake).
extern const char* const ProductFileName;  // "product.json"
extern const char* const ProductIconName;  // "icon.svg"

// Whether `dir` is a product folder: it holds product.json.
bool IsProductFolder(const std::filesystem::path& dir);

struct Findings {
    std::vector<std::string> errors;    // the build would refuse the product, or the game would not run it
    std::vector<std::string> warnings;  // it builds and runs, but not as the maker likely meant
};

// What is wrong with a product description (product.json's document); each finding
// starts with the field's JSON pointer ("/id: ...").
Findings JudgeProduct(const Engine::DataJson& product);

// The program name a product called `name` gets by default: "Night Lights!" -> "night-lights".
std::string ExecutableFor(std::string_view name);
// Its default id under the placeholder domain: "Night Lights" -> "org.example.NightLights".
std::string IdFor(std::string_view name);

// The program names of the sample game's own package, which a product cannot take.
bool IsSampleGameProgram(std::string_view executable);

// The files of a product folder as paths relative to it, hidden ones (the content tool's
// work folders) left out.
std::vector<std::filesystem::path> ProductFiles(const std::filesystem::path& dir);

// Lays `product` over `defaults` into the empty folder `into`, as links: every default
// file, except those the product replaces (all of Balance/ when the product has one).
// Hidden files, product.json and icon.svg stay out. Fails with std::filesystem::filesystem_error.
void LayOver(const std::filesystem::path& defaults, const std::filesystem::path& product,
             const std::filesystem::path& into);

}  // namespace App::Content
