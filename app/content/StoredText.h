#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace App::Content {

// Text fields of the pull's own files that may hold any bytes (a server's ETag, a link
// from the list): UTF-8 is stored as it is under `key`, anything else in Base64 under
// `key` + "Base64", so that every value comes back byte for byte and writing never throws.
void PutText(nlohmann::json& object, const std::string& key, const std::string& value);
// The value stored under `key` either way; empty when absent or of the wrong type.
std::string GetText(const nlohmann::json& object, const std::string& key);

bool IsUtf8(const std::string& text);

}  // namespace App::Content
