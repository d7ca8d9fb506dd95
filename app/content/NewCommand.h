#pragma once
#include "app/content/ContentOptions.h"

#include <cstdio>

namespace App::Content {

// Writes a product folder that builds as it is: product.json, an icon.svg to replace,
// project_settings.json titled with the name, config.json for `pull`, and an empty
// Balance folder; then says what to do next. Refuses a folder that already holds
// anything (nothing is overwritten). Returns 0, or 1 with the reason on `out`.
int RunNew(const NewOptions& options, std::FILE* out);

}  // namespace App::Content
