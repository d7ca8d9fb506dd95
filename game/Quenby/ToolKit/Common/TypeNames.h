#pragma once
#include <string>
#include <typeinfo>

namespace Quenby::ToolKit::TypeNames {

// The namespace-qualified name of a type, as the compiler spells it.
std::string Full(const std::type_info& type);
// The name without its namespaces (template arguments kept).
std::string Short(const std::type_info& type);

template <typename T>
std::string Full() {
    return Full(typeid(T));
}
template <typename T>
std::string Short() {
    return Short(typeid(T));
}

}  // namespace Quenby::ToolKit::TypeNames
