#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace Scripts::Config {

// The packed settings document "config" (resources/config.json) of the current engine:
// outside addresses and limits that a maker sets per product. Read once per resource
// folder; a missing document or field gives the caller's default. A damaged one gives the
// defaults too, and Problem() says what is wrong: a caller that must not go on with them
// (the online level list, the content tool) stops there.
namespace ConfigDocument {

std::string GetString(const char* key, const std::string& fallback);
double GetNumber(const char* key, double fallback);

// Why the document in use could not be read (the file and the fault); empty when it
// read well, or when the resource folder has none.
std::string Problem();

// Reads `file` instead of the resource folder's document from now on (a maker's own
// settings for the content tool); empty: the resource folder's again.
void UseFile(std::filesystem::path file);

// Through Scripts::ResetProcessState: forget what was read and the file set.
void ResetForTests();

}  // namespace ConfigDocument
}  // namespace Scripts::Config
