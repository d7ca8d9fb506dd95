#pragma once
#include "app/content/ContentOptions.h"

#include <cstdio>

namespace App::Content {

// Checks a clip folder as the game will read it (see its --help); the report and its
// table go to `out`. Returns 0 when every clip can be played, 1 on any error.
int RunCheck(const CheckOptions& options, std::FILE* out);

}  // namespace App::Content
