#pragma once
#include "sdk/Attribution/AttributionConfig.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Sdk::Attribution::SdkLog {

// The SDK's own lines, prefixed "[Attribution] " and filtered by the log level of the
// session started on the current runtime (Info before any start).
void Write(LogLevel level, std::string_view text);

template <typename... Args>
void Write(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    Write(level, std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// How an app token may appear in a line: its last four characters in the sandbox (and
// only when the token is long enough that they do not give it away), nothing otherwise.
std::string DescribeToken(const std::string& token, Environment environment);

}  // namespace Sdk::Attribution::SdkLog
