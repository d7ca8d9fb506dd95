#pragma once
#include <filesystem>
#include <string>

namespace Scripts::Config {

// The packed settings document "config" (resources/config.json) of the current engine:
// outside addresses and limits that a maker sets per product. Read once per resource
// folder; a missing document or field gives the caller's default. A document that does
// not read (not JSON, a field of the wrong type, "ListTimeoutSeconds" outside 0.1 to 3600,
// a FIFO or a device in its place) gives the defaults too, and Problem() says what is
// wrong: the game's start-up and the content tool stop there.
namespace ConfigDocument {

std::string GetString(const char* key, const std::string& fallback);
double GetNumber(const char* key, double fallback);

// Why the document in use could not be read, as one line naming the file and the place
// ("resources/config.json: /ConfigUrl: expected a text, not 42"); empty when it read
// well, or when the resource folder has none.
std::string Problem();

// Reads `file` instead of the resource folder's document from now on (a maker's own
// settings for the content tool); empty: the resource folder's again.
void UseFile(std::filesystem::path file);

// Through Scripts::ResetProcessState: forget what was read and the file set.
void ResetForTests();

}  // namespace ConfigDocument
}  // namespace Scripts::Config
