/*
 * Turns a tracked event into one line of JSON and back. Both directions use ordered_json, so
 * callback parameters keep their order through a save and a load. FromLine checks that each field
 * is there and has the right type before reading it, so a bad line gives false instead of an
 * exception.
 */
#include "sdk/Attribution/OutboxRecord.h"

#include <nlohmann/json.hpp>

namespace Sdk::Attribution {

std::string OutboxRecord::ToLine() const {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : callbackParameters) parameters[key] = value;
    nlohmann::ordered_json json = {
        {"sequence", sequence},       {"event_token", eventToken},   {"callback_id", callbackId},
        {"callback_params", parameters}, {"environment", environment}, {"created_at", createdAt},
    };
    // Without an indent dump() puts no line breaks between fields, and it escapes those inside
    // strings, so a record stays on one line.
    return json.dump();
}

bool OutboxRecord::FromLine(const std::string& line, OutboxRecord& record) {
    // With exceptions off, a syntax error gives a discarded value, which is_object() refuses.
    const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!json.is_object()) return false;
    auto text = [&](const char* key, std::string& out) {
        if (!json.contains(key) || !json.at(key).is_string()) return false;
        out = json.at(key).get<std::string>();
        return true;
    };
    OutboxRecord parsed;
    if (!json.contains("sequence") || !json.at("sequence").is_number_integer()) return false;
    parsed.sequence = json.at("sequence").get<long long>();
    if (!text("event_token", parsed.eventToken) || !text("callback_id", parsed.callbackId) ||
        !text("environment", parsed.environment) || !text("created_at", parsed.createdAt))
        return false;
    if (!json.contains("callback_params") || !json.at("callback_params").is_object()) return false;
    for (const auto& [key, value] : json.at("callback_params").items()) {
        if (!value.is_string()) return false;
        parsed.callbackParameters.emplace_back(key, value.get<std::string>());
    }
    // Assigned only here, so a refused line leaves the caller's record as it was.
    record = std::move(parsed);
    return true;
}

}  // namespace Sdk::Attribution
