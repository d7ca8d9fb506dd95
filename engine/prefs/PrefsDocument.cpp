/*
 * Converts the stored integers and floats to JSON text and back. Two helpers handle the non-finite
 * floats, one for each direction, and must agree on the same three texts. Parsing fills the
 * integers before the floats, because the check for a key in both sections looks at the integers
 * already read.
 */
#include "engine/prefs/PrefsDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

nlohmann::json FloatToJson(float value) {
    // JSON has no NaN or infinity, and the library would write them as null, which loses the
    // value.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);
}

float FloatFrom(const DataValue& value) {
    if (value.Json().is_string()) {
        const auto& text = value.Json().get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
        value.Fail("expected a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " + value.Dump());
    }
    return value.As<float>();
}

}  // namespace

std::string PrefsDocument::Serialize() const {
    // Both sections exist from the start, so an empty store still writes two empty objects.
    nlohmann::json root = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
    for (const auto& [key, value] : ints) root["ints"][key] = value;
    for (const auto& [key, value] : floats) root["floats"][key] = FloatToJson(value);
    return root.dump(2) + "\n";
}

PrefsDocument PrefsDocument::Parse(const std::string& text, const std::string& name,
                                   std::vector<std::string>* badKeys) {
    const DataFile file = DataFile::Parse(text, name);
    const DataValue root = file.Root();
    root.ExpectObject("an object of sections");
    PrefsDocument document;
    // Reads one value; a bad one is named in badKeys or ends the parse.
    const auto read = [&](const std::string& key, auto&& readValue) {
        try {
            readValue();
        } catch (const DataError&) {
            if (!badKeys) throw;
            badKeys->push_back(key);
        }
    };
    const auto section = [&](const char* name) {
        auto found = root.Find(name);
        // This runs outside the per-key catch, so a section of the wrong type ends the parse even
        // with badKeys. A missing section just stays empty.
        if (found) found->ExpectObject();
        return found;
    };
    if (const auto ints = section("ints"))
        for (const auto& [key, value] : ints->Members())
            read(key, [&, &key = key, &value = value] { document.ints[key] = value.As<int>(); });
    if (const auto floats = section("floats"))
        for (const auto& [key, value] : floats->Members())
            read(key, [&, &key = key, &value = value] {
                if (document.ints.count(key)) {
                    // Fail throws, so the integer is removed first; with badKeys, a key given as 1
                    // and as 0.5 then ends up in neither section.
                    document.ints.erase(key);
                    value.Fail("is an integer too; a key lives in one section");
                }
                document.floats[key] = FloatFrom(value);
            });
    return document;
}

}  // namespace Engine
