#pragma once
#include <concepts>
#include <string>
#include <utility>

namespace Quenby::ToolKit::Entries {

// Items of the helpers' lists are entries themselves or point to them (raw or smart
// pointers); these read through either.
template <typename T>
decltype(auto) Deref(T&& item) {
    if constexpr (requires { *item; }) return *item;
    else return std::forward<T>(item);
}

// The entry interfaces as concepts: any type with the operation serves, whether or not it
// derives from IIDContainer, IKeyContainer or INameContainer.
template <typename T>
concept HasID = requires(const T& item) {
    { Deref(item).GetID() } -> std::convertible_to<int>;
};
template <typename T>
concept HasKey = requires(const T& item) {
    { Deref(item).GetKey() } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasName = requires(const T& item) {
    { Deref(item).GetName() } -> std::convertible_to<std::string>;
};
template <typename T>
concept Disposable = requires(T& item) {
    Deref(item).Dispose();
};

template <HasID T>
int IdOf(const T& item) {
    return Deref(item).GetID();
}
template <HasKey T>
std::string KeyOf(const T& item) {
    return Deref(item).GetKey();
}
template <HasName T>
std::string NameOf(const T& item) {
    return Deref(item).GetName();
}

}  // namespace Quenby::ToolKit::Entries
