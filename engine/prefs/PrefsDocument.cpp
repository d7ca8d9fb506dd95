/*
 * Turns the two maps into JSON text and back, with FloatToJson and FloatFromJson as the pair that
 * carries non-finite values. Errors come at two levels: a fault in the shape of the file ends the
 * parse with PrefsFormatError, while a fault in one value goes through the read lambda, which
 * records the key when badKeys is given and carries on.
 */
#include "engine/prefs/PrefsDocument.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

nlohmann::json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Widening is exact, so the value comes back unchanged: 0.1f becomes the double
    // 0.10000000149011612 and casts back to the same float.
    return static_cast<double>(value);
}

float FloatFromJson(const std::string& key, const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    } else if (value.is_number()) {
        const double d = value.get<double>();
        // Checked before the cast, since converting a double beyond float's range is undefined:
        // 3.5e38 throws, while the integer 2 is accepted as 2.0.
        if (std::abs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
        throw PrefsFormatError(fmt::format("float '{}' is out of range", key));
    }
    throw PrefsFormatError(fmt::format("float '{}' is not a number", key));
}

int IntFromJson(const std::string& key, const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // range check uses its own type: 2147483648 fails the first, -2147483648 passes the
        // second.
        if (value.is_number_unsigned()) {
            if (value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return static_cast<int>(value.get<unsigned long long>());
        } else {
            const long long v = value.get<long long>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
        }
        throw PrefsFormatError(fmt::format("integer '{}' is out of range", key));
    }
    throw PrefsFormatError(fmt::format("integer '{}' is not an integer", key));
}

const nlohmann::json* Section(const nlohmann::json& root, const char* name) {
    auto it = root.find(name);
    if (it == root.end()) return nullptr;
    // Thrown outside the read lambda, so it ends the parse even with badKeys; a missing section
    // just counts as empty.
    if (!it->is_object()) throw PrefsFormatError(fmt::format("\"{}\" is not an object", name));
    return &*it;
}

}  // namespace

std::string PrefsDocument::Serialize() const {
    nlohmann::json root = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
    for (const auto& [key, value] : ints) root["ints"][key] = value;
    for (const auto& [key, value] : floats) root["floats"][key] = FloatToJson(value);
    return root.dump(2) + "\n";
}

PrefsDocument PrefsDocument::Parse(const std::string& text, std::vector<std::string>* badKeys) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw PrefsFormatError(fmt::format("not valid JSON at byte {}", e.byte));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what JSON numbers hold (1e400) ends the parse as well.
        throw PrefsFormatError(fmt::format("not readable as JSON ({})", e.what()));
    }
    if (!root.is_object()) throw PrefsFormatError("the top level is not an object");
    PrefsDocument document;
    // Reads one value; a bad one is named in badKeys or ends the parse.
    const auto read = [&](const std::string& key, auto&& readValue) {
        try {
            readValue();
        } catch (const PrefsFormatError&) {
            if (!badKeys) throw;
            badKeys->push_back(key);
        }
    };
    if (const auto* section = Section(root, "ints"))
        for (const auto& [key, value] : section->items())
            read(key, [&] { document.ints[key] = IntFromJson(key, value); });
    if (const auto* section = Section(root, "floats"))
        for (const auto& [key, value] : section->items())
            read(key, [&] {
                // The integer already stored is taken out before the throw, because with badKeys
                // the parse goes on and the document is still returned.
                if (document.ints.count(key)) {
                    document.ints.erase(key);
                    throw PrefsFormatError(fmt::format("key '{}' is both integer and float", key));
                }
                // The right side is evaluated first, so a value that throws leaves no zero entry
                // behind.
                document.floats[key] = FloatFromJson(key, value);
            });
    return document;
}

}  // namespace Engine
