#pragma once
#include "engine/core/DataFile.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

// The contents of a preferences file: { "ints": { "key": 1 }, "floats": { "key": 0.5 } }.
// A key lives in one section at a time. Non-finite floats are written as the texts
// "NaN", "Infinity" and "-Infinity" so that every saved file reads back.
struct PrefsDocument {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;

    std::string Serialize() const;
    // Fails with a DataError naming `name` and the place of what is wrong. With `badKeys`,
    // a key whose value does not read (wrong type, out of range, in both sections) is left
    // out and named there instead; the file as a whole must still be a JSON object of sections.
    static PrefsDocument Parse(const std::string& text, const std::string& name,
                               std::vector<std::string>* badKeys = nullptr);
};

}  // namespace Engine
