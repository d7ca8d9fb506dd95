#pragma once
#include <cstdio>
#include <filesystem>

namespace App::Content {

// Checks a whole product folder as its build and its game will read it: product.json's
// fields, the icon, every JSON file, the window title against the product's name, and
// the clips (the clip check) of the folder laid over the default resources. The report
// goes to `out`; returns 0 when the product can be built and played, 1 on any error.
int RunProductCheck(const std::filesystem::path& dir, std::FILE* out);

}  // namespace App::Content
