#pragma once
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

namespace Scripts::Utilities::Extensions {

// The toolkit's text conversions, without its lenient parsers (those are in
// Scripts::Extensions::StringExtensions).
struct StringExtensions : private Quenby::ToolKit::StringExtensions {
    using Base = Quenby::ToolKit::StringExtensions;
    using Base::RemoveDigits;
    using Base::ToAbsolutePath;
    using Base::ToFolderPath;
    using Base::ToHash;
    using Base::ToMD5Hash;
    using Base::ToPascalCase;
    using Base::ToRelativePath;
    using Base::ToSHA256Hash;
    using Base::ToSnakeCase;
    using Base::ToSpacedCase;
    using Base::ToSpacedDashCase;
    using Base::ToTitleCase;
    using Base::ToVersion;
    using Base::ToWords;
};

}  // namespace Scripts::Utilities::Extensions
