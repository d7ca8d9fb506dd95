#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// A type's full C++ name ("Scripts::UI::Screens::LoadingScreen"), or the compiler's
// mangled name where it cannot be read.
inline std::string TypeName(const char* mangledName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangledName;
    std::free(demangled);
    return name;
}
inline std::string TypeName(const std::type_info& type) { return TypeName(type.name()); }
inline std::string TypeName(std::type_index type) { return TypeName(type.name()); }

}  // namespace Engine
