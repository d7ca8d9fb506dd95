/*
 * Converts an event record to one line of JSON and back. The keys ToLine writes are the ones
 * FromLine requires, so the two must change together.
 */
#include "sdk/Attribution/OutboxRecord.h"

#include "engine/core/DataFile.h"

#include <nlohmann/json.hpp>

namespace Sdk::Attribution {

// Dumping without an indent gives no line breaks, and one inside a string is escaped as \n. The
// outbox relies on this when it splits its file at newlines.
std::string OutboxRecord::ToLine() const {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : callbackParameters) parameters[key] = value;
    nlohmann::ordered_json json = {
        {"sequence", sequence},          {"event_token", eventToken},  {"callback_id", callbackId},
        {"callback_params", parameters}, {"environment", environment}, {"created_at", createdAt},
    };
    return json.dump();
}

bool OutboxRecord::FromLine(const std::string& line, OutboxRecord& record) {
    try {
        const Engine::DataFile file = Engine::DataFile::Parse(line, "outbox line");
        const Engine::DataValue json = file.Root();
        // Filled as a local first, so the caller's record stays unchanged when a later field is
        // missing or has the wrong type.
        OutboxRecord parsed;
        parsed.sequence = json.Require<long long>("sequence");
        parsed.eventToken = json.Require<std::string>("event_token");
        parsed.callbackId = json.Require<std::string>("callback_id");
        parsed.environment = json.Require<std::string>("environment");
        parsed.createdAt = json.Require<std::string>("created_at");
        for (const auto& [key, value] : json.Field("callback_params").Members())
            parsed.callbackParameters.emplace_back(key, value.As<std::string>());
        record = std::move(parsed);
        return true;
    } catch (const Engine::DataError&) {  // not a record: the caller counts it as damaged
        return false;
    }
}

}  // namespace Sdk::Attribution
