#pragma once
#include "engine/core/Errors.h"

#include <map>
#include <string>

namespace Engine {

// The contents of a preferences file: { "ints": { "key": 1 }, "floats": { "key": 0.5 } }.
// A key lives in one section at a time. Non-finite floats are written as the texts
// "NaN", "Infinity" and "-Infinity" so that every saved file reads back.
struct PrefsDocument {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;

    std::string Serialize() const;
    // Fails with PrefsFormatError naming what is wrong.
    static PrefsDocument Parse(const std::string& text);
};

class PrefsFormatError : public Error {
public:
    using Error::Error;
};

}  // namespace Engine
