#pragma once
#include "engine/core/Delegate.h"

#include <string>

namespace Quenby::ToolKit::LeakReport {

// How callbacks read in leak reports: the function's name (its address when unknown) and
// the bound object's address (empty when there is none).
std::string Method(const Engine::DelegateKey& callback);
std::string Target(const Engine::DelegateKey& callback);

}  // namespace Quenby::ToolKit::LeakReport
