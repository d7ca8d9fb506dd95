#pragma once
#include "engine/core/Ref.h"

namespace Quenby::ToolKit {

// A shared holder of one value, held through Engine::Ref: as Field<Action<...>> it lets an
// event source and the objects that unsubscribe from it edit the same callback list.
template <typename T>
class Field : public Engine::RefCounted {
public:
    T field{};
};

}  // namespace Quenby::ToolKit
