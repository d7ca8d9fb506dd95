#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace Scripts::Config {

// The packed settings document "config" (resources/config.json) of the current engine:
// outside addresses and limits that a maker sets per product. Read once per resource
// folder; a missing document or field gives the caller's default, a damaged one is
// reported on the error log once and gives the defaults.
namespace ConfigDocument {

std::string GetString(const char* key, const std::string& fallback);
double GetNumber(const char* key, double fallback);

// Through Scripts::ResetProcessState: forget what was read.
void ResetForTests();

}  // namespace ConfigDocument
}  // namespace Scripts::Config
