#pragma once
#include "engine/core/NameHash.h"
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

namespace Scripts::Extensions {

// The toolkit's lenient parsers, and the engine's hash of an animation parameter name.
struct StringExtensions : private Quenby::ToolKit::StringExtensions {
    using Base = Quenby::ToolKit::StringExtensions;
    using Base::ConvertToBool;
    using Base::ConvertToInt;
    using Base::RemoveSpacesAndDots;

    static int ToAnimatorHash(std::string_view name) { return Engine::NameHash(name); }
};

}  // namespace Scripts::Extensions
