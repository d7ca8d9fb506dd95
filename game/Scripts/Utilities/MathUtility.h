#pragma once
#include "engine/core/Errors.h"

#include <cmath>
#include <concepts>
#include <type_traits>

namespace Scripts::Utilities {

struct MathUtility {
    MathUtility() = delete;

    // Integers wrap as two's-complement arithmetic does (46341 squared is -2147479015), like
    // Div and Mod at their edge, never undefined.
    template <typename T>
    static constexpr T Sqr(T value) {
        if constexpr (std::integral<T>) {
            using Wide = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, std::make_unsigned_t<T>>;
            return static_cast<T>(static_cast<Wide>(value) * static_cast<Wide>(value));
        } else {
            return value * value;
        }
    }

    // a / b truncated toward zero; an ArgumentError for an integer division by zero.
    static int Div(int a, int b) {
        if (b == 0) throw Engine::ArgumentError("Attempted to divide by zero.", "b");
        if (b == -1) return static_cast<int>(-static_cast<long long>(a));  // INT_MIN / -1 would trap
        return a / b;
    }
    static float Div(float a, float b) { return std::trunc(a / b); }

    // a - Div(a, b) * b: the remainder with the sign of a.
    static int Mod(int a, int b) { return static_cast<int>(a - static_cast<long long>(Div(a, b)) * b); }
    static float Mod(float a, float b) { return a - Div(a, b) * b; }
};

}  // namespace Scripts::Utilities
