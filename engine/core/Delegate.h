#pragma once
#include "engine/core/TypeName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Engine {

namespace DelegateNames {
// Readable names for diagnostics (leak reports), made on first use.
template <typename F>
const char* OfCallable() {
    static const std::string name = TypeName(typeid(F));
    return name.c_str();
}
template <auto Member>
const char* OfMember() {
    // "... [with auto Member = &Type::Function; ...]" (GCC) or "[..., Member = &Type::Function]" (Clang)
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    static const std::string name = [text = signature] {
        const std::string_view marker = "Member = ";
        auto begin = text.find(marker);
        if (begin == std::string_view::npos) return std::string(text);
        begin += marker.size();
        auto end = text.find_first_of(";]", begin);
        return std::string(text.substr(begin, end - begin));
    }();
    return name.c_str();
}
}  // namespace DelegateNames

// What tells delegates apart: two delegates with equal keys are equal. A key does not
// keep anything alive, so it can stand for a delegate that owns its target.
struct DelegateKey {
    const void* function = nullptr;
    const void* target = nullptr;
    const char* (*name)() = nullptr;  // diagnostics only; not part of the identity

    friend bool operator==(const DelegateKey& a, const DelegateKey& b) {
        return a.function == b.function && a.target == b.target;
    }
    // The function's readable name, or empty when unknown (plain function pointers).
    const char* Name() const { return name ? name() : ""; }
};

template <typename Signature>
class Delegate;

// A callback that compares equal to its copies and to any other delegate bound to the
// same function and the same object. A delegate bound to an object does not own it:
// remove it from every event before the object dies.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A free function: equal to every delegate of the same function.
    Delegate(R (*function)(Args...)) : _call(function), _function(reinterpret_cast<const void*>(function)) {}

    // A member function bound to an object: equal to every delegate of the same pair.
    template <auto Member, typename T>
    static Delegate Bind(T* target) {
        return Bound<Member>(target,
                             [target](Args... args) -> R { return (target->*Member)(std::forward<Args>(args)...); });
    }

    // The same, also holding `keep` (say, an owning pointer to the target) for as long as
    // this delegate or a copy of it lives. Equal to Bind<Member>(target).
    template <auto Member, typename T, typename Keep>
    static Delegate Bind(T* target, Keep keep) {
        return Bound<Member>(target, [target, keep = std::move(keep)](Args... args) -> R {
            return (target->*Member)(std::forward<Args>(args)...);
        });
    }

    // Any callable; equal only to copies of this delegate.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable)
        : _call(std::forward<F>(callable)),
          _function(NextUniqueKey()),
          _name(&DelegateNames::OfCallable<std::decay_t<F>>) {}

    explicit operator bool() const { return static_cast<bool>(_call); }

    R operator()(Args... args) const { return _call(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._function == b._function && a._target == b._target;
    }
    friend bool operator==(const Delegate& a, const DelegateKey& b) { return a.Key() == b; }

    DelegateKey Key() const { return {_function, _target, _name}; }
    // The same callback under a key of its own: equal only to its copies.
    Delegate Distinct() && {
        Delegate d = std::move(*this);
        d._function = NextUniqueKey();
        d._target = nullptr;
        return d;
    }
    // The bound object, or null for free functions and callables.
    const void* Target() const { return _target; }

private:
    template <auto Member, typename F>
    static Delegate Bound(const void* target, F&& call) {
        Delegate d;
        d._call = std::forward<F>(call);
        d._function = MemberKey<Member>();
        d._target = target;
        d._name = &DelegateNames::OfMember<Member>;
        return d;
    }
    template <auto Member>
    static const void* MemberKey() {
        static const char key = 0;
        return &key;
    }
    static const void* NextUniqueKey() {
        static std::uintptr_t counter = 0;
        // Odd values never collide with real (aligned) function or key addresses.
        return reinterpret_cast<const void*>((++counter << 1) | 1u);
    }

    std::function<R(Args...)> _call;
    const void* _function = nullptr;
    const void* _target = nullptr;
    const char* (*_name)() = nullptr;
};

}  // namespace Engine
