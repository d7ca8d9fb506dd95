#pragma once
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

// For the tests that need a real window. Without a display they are skipped, unless
// VL_REQUIRE_DISPLAY is set (tools/test.sh sets it and runs them under a virtual display):
// then a missing display or window is a failure, so that they never go quietly unrun.
#define VL_REQUIRE_DISPLAY_OR_SKIP()                                                 \
    do {                                                                             \
        const char* display = std::getenv("DISPLAY");                                \
        if (!display || !*display) {                                                 \
            if (std::getenv("VL_REQUIRE_DISPLAY")) FAIL() << "no display to run on"; \
            GTEST_SKIP() << "no display";                                            \
        }                                                                            \
    } while (false)

#define VL_REQUIRE_WINDOW_OR_SKIP(renderer)                                               \
    do {                                                                                  \
        if (!(renderer).Windowed()) {                                                     \
            if (std::getenv("VL_REQUIRE_DISPLAY")) FAIL() << "no window could be opened"; \
            GTEST_SKIP() << "no window could be opened";                                  \
        }                                                                                 \
    } while (false)
