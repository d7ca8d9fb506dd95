#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Attribution {

// One tracked event as the outbox keeps it: one JSON object per line of the file.
// The app token is never stored; a sender adds it when it sends.
struct OutboxRecord {
    long long sequence = 0;  // 1, 2, ... across runs
    std::string eventToken;
    std::string callbackId;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::string environment;  // "sandbox" or "production"
    std::string createdAt;    // UTC, ISO 8601

    std::string ToLine() const;
    // False for a line that is not such an object.
    static bool FromLine(const std::string& line, OutboxRecord& record);
};

}  // namespace Sdk::Attribution
