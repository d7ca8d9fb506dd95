/*
 * Formats a callback's key for leak reports: a blank name falls back to the function's address,
 * and a null pointer gives an empty string, not a printed null.
 */
#include "game/Quenby/ToolKit/Reactive/LeakReport.h"

#include <fmt/format.h>

namespace Quenby::ToolKit::LeakReport {

std::string Method(const Engine::DelegateKey& callback) {
    const char* name = callback.Name();
    if (*name) return name;
    return callback.function ? fmt::format("{}", fmt::ptr(callback.function)) : std::string();
}

std::string Target(const Engine::DelegateKey& callback) {
    return callback.target ? fmt::format("{}", fmt::ptr(callback.target)) : std::string();
}

}  // namespace Quenby::ToolKit::LeakReport
